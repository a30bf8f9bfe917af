// Sound through the mixer on SDL's dummy audio driver: real channels and volumes, no
// speakers. Clips are a few seconds of silence, so nothing ends while a test looks.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/MixerBackend.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;
using testing_support::writeFile;

// Mono 16-bit PCM at 8000 Hz; the mixer converts it on load.
std::string silentWav(int seconds) {
    const uint32_t rate = 8000, dataBytes = rate * 2 * static_cast<uint32_t>(seconds);
    std::string w;
    auto u32 = [&w](uint32_t v) { for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xff); };
    auto u16 = [&w](uint16_t v) { w += static_cast<char>(v & 0xff); w += static_cast<char>(v >> 8); };
    w += "RIFF"; u32(36 + dataBytes); w += "WAVEfmt ";
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    w += "data"; u32(dataBytes);
    w.append(dataBytes, '\0');
    return w;
}

int warningsMentioning(rt::World& world, const std::string& text) {
    return static_cast<int>(std::count_if(world.log().lines().begin(), world.log().lines().end(), [&](const auto& l) {
        return l.level == rt::Log::Level::Warning && l.text.find(text) != std::string::npos;
    }));
}

class MixerTest : public ::testing::Test {
protected:
    MixerTest() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        tw.world().setContent(&tw.content());
        writeFile(tw.dir() / "sounds" / "A_01.wav", silentWav(5));
        backend = std::make_unique<rt::MixerBackend>(tw.world());
        tw.world().audio().setBackend(backend.get());
    }
    ~MixerTest() override {
        backend.reset();
        SDL_Quit();
    }

    // The mixer volume of every busy channel, lowest first.
    static std::vector<int> busyChannelVolumes() {
        std::vector<int> v;
        for (int c = 0; c < rt::MixerBackend::kChannels; ++c)
            if (Mix_Playing(c)) v.push_back(Mix_Volume(c, -1));
        std::sort(v.begin(), v.end());
        return v;
    }

    rt::SoundPlayer& player(const std::string& object) { return *tw.named(object).getComponent<rt::SoundPlayer>(); }

    TestWorld tw{[](rt::Registry&) {}, "mixer"};
    std::unique_ptr<rt::MixerBackend> backend;
};

TEST_F(MixerTest, OneShotsOverlapEachAtItsOwnVolume) {
    ASSERT_TRUE(backend->ready());
    backend->playOneShot("A_01", 1.0f);
    backend->playOneShot("A_01", 0.5f);
    EXPECT_EQ(busyChannelVolumes(), (std::vector<int>{MIX_MAX_VOLUME / 2, MIX_MAX_VOLUME}));
}

TEST_F(MixerTest, APlayerRestartsAndStopsOnlyItsOwnVoice) {
    tw.build(R"({"objects": [
      {"id": "a", "name": "Engine", "components": [{"class": "SoundPlayer", "clip": "A_01", "volume": 0.25}]},
      {"id": "b", "name": "Siren", "components": [{"class": "SoundPlayer", "clip": "A_01", "loop": true}]}
    ]})");
    player("Engine").play();
    player("Engine").play();
    EXPECT_EQ(busyChannelVolumes(), std::vector<int>{MIX_MAX_VOLUME / 4}) << "a second play restarts, not adds";
    player("Siren").play();
    player("Engine").playOneShot({"A_01"}, 2.0f);
    EXPECT_EQ(Mix_Playing(-1), 3);
    player("Engine").stop();
    EXPECT_EQ(busyChannelVolumes(), (std::vector<int>{MIX_MAX_VOLUME / 2, MIX_MAX_VOLUME}))
        << "the siren and the engine's one-shot play on";
}

TEST_F(MixerTest, TheRecordListsWhatWasPlayedAndADisabledPlayerIsSilent) {
    tw.build(R"({"objects": [
      {"id": "a", "name": "Hero", "components": [{"class": "SoundPlayer", "clip": "A_01", "volume": 0.5}]},
      {"id": "m", "name": "Muted", "components": [{"class": "SoundPlayer", "clip": "A_01", "enabled": false}]}
    ]})");
    tw.frames(3);
    player("Hero").playOneShot({"A_01"}, 0.5f, "AudioManager", "jump");
    player("Hero").play();
    player("Muted").playOneShot({"A_01"});
    player("Muted").play();

    const auto& played = tw.world().audio().played();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[0].frame, 3);
    EXPECT_EQ(played[0].bank, "AudioManager");
    EXPECT_EQ(played[0].sound, "jump");
    EXPECT_EQ(played[0].clip, "A_01");
    EXPECT_FLOAT_EQ(played[0].volume, 0.25f);
    EXPECT_EQ(played[1].bank, "");
    EXPECT_FLOAT_EQ(played[1].volume, 0.5f);
    EXPECT_EQ(busyChannelVolumes(), (std::vector<int>{MIX_MAX_VOLUME / 4, MIX_MAX_VOLUME / 2}))
        << "the device plays what the record says, and nothing of the muted player";
}

TEST_F(MixerTest, AClipThatCannotBeLoadedWarnsOnceNamingItsFile) {
    writeFile(tw.dir() / "sounds" / "Bad.wav", "not a sound");
    struct Case {
        const char* clip;
        const char* file;
    };
    for (const Case& c : {Case{"Nope", "content/sounds/Nope.wav"}, Case{"Bad", "content/sounds/Bad.wav"}}) {
        SCOPED_TRACE(c.clip);
        backend->playOneShot(c.clip, 1.0f);
        backend->play(7, c.clip, 1.0f, true);
        EXPECT_EQ(warningsMentioning(tw.world(), c.file), 1);
    }
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerTest, MusicStreamsOnTheMusicVoice) {
    // The mixer reads the format from the bytes, so a WAV stands in for an Ogg track.
    writeFile(tw.dir() / "music" / "Theme.ogg", silentWav(5));
    backend->play(7, "Theme", 0.5f, true);
    EXPECT_TRUE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Mix_Playing(-1), 0) << "no sound channel is used";
    backend->stop(8);
    EXPECT_TRUE(Mix_PlayingMusic()) << "another player's stop leaves the track alone";
    backend->stop(7);
    EXPECT_FALSE(Mix_PlayingMusic());
}

TEST_F(MixerTest, CallsBeforeALateOpenWaitAndPlayInOrderWhenItOpens) {
    backend.reset();
    backend = std::make_unique<rt::MixerBackend>(tw.world(), false);
    EXPECT_FALSE(backend->ready());
    backend->play(7, "A_01", 0.5f, true);
    backend->playOneShot("A_01", 1.0f);
    backend->play(8, "A_01", 0.25f, false);
    backend->stop(8);
    EXPECT_FALSE(backend->ready()) << "nothing plays before the device opens";
    backend->open();
    ASSERT_TRUE(backend->ready());
    EXPECT_EQ(busyChannelVolumes(), (std::vector<int>{64, 128})) << "the stopped player's sound does not start";
    backend->open();
    EXPECT_EQ(busyChannelVolumes(), (std::vector<int>{64, 128})) << "opened once; nothing plays twice";
}

TEST(MixerWithoutDevice, SaysSoOnceAndStaysSilent) {
    TestWorld tw{[](rt::Registry&) {}, "mixer-none"};
    tw.world().setContent(&tw.content());
    writeFile(tw.dir() / "sounds" / "A_01.wav", silentWav(1));
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    {
        rt::MixerBackend backend(tw.world());
        EXPECT_FALSE(backend.ready());
        backend.playOneShot("A_01", 1.0f);
        backend.play(7, "A_01", 1.0f, false);
        backend.stop(7);
    }
    SDL_Quit();
    ASSERT_EQ(tw.world().log().lines().size(), 1u);
    EXPECT_NE(tw.world().log().lines()[0].text.find("plays silently"), std::string::npos);
}

}  // namespace
