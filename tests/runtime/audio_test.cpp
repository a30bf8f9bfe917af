// Sound through the mixer on SDL's dummy audio driver: real channels and volumes, no
// speakers. Clips are a few seconds of silence, so nothing ends while a test looks.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/Limiter.h"
#include "runtime/audio/MixerBackend.h"
#include "support/TestWorld.h"

namespace {

using testing_support::TestWorld;
using testing_support::writeFile;

// A mono 16-bit PCM WAV file of these samples at this rate.
std::string monoWav(uint32_t rate, const std::vector<int16_t>& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size()) * 2;
    std::string w;
    auto u32 = [&w](uint32_t v) { for (int i = 0; i < 4; ++i) w += static_cast<char>((v >> (8 * i)) & 0xff); };
    auto u16 = [&w](uint16_t v) { w += static_cast<char>(v & 0xff); w += static_cast<char>(v >> 8); };
    w += "RIFF"; u32(36 + dataBytes); w += "WAVEfmt ";
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    w += "data"; u32(dataBytes);
    for (int16_t v : samples) u16(static_cast<uint16_t>(v));
    return w;
}

// Silence at 8000 Hz; the mixer converts it on load.
std::string silentWav(int seconds) { return monoWav(8000, std::vector<int16_t>(8000 * static_cast<size_t>(seconds), 0)); }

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
    // A header that promises a minute of samples the file does not hold; and a track at
    // one sample a second, which would swell 44100 times on conversion.
    std::string liar = silentWav(1);
    liar.replace(40, 4, std::string("\x00\x00\x80\x00", 4));
    writeFile(tw.dir() / "sounds" / "Liar.wav", liar);
    writeFile(tw.dir() / "music" / "Slow.ogg", monoWav(1, std::vector<int16_t>(100, 0)));
    struct Case {
        const char* clip;
        const char* file;
        const char* reason;
    };
    for (const Case& c : {Case{"Nope", "content/sounds/Nope.wav", "missing file"},
                          Case{"Bad", "content/sounds/Bad.wav", "neither a WAV nor an Ogg Vorbis file"},
                          Case{"Liar", "content/sounds/Liar.wav", "data chunk says 8388608 bytes"},
                          Case{"Slow", "content/music/Slow.ogg", "a rate of 1 samples a second"}}) {
        SCOPED_TRACE(c.clip);
        backend->playOneShot(c.clip, 1.0f);
        backend->play(7, c.clip, 1.0f, true);
        EXPECT_EQ(warningsMentioning(tw.world(), c.file), 1);
        EXPECT_EQ(warningsMentioning(tw.world(), c.reason), 1);
    }
    EXPECT_FALSE(Mix_PlayingMusic());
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

// The player's two volumes scale what plays now and what starts later, each on its
// own group: the streamed track for music, every channel for effects.
TEST_F(MixerTest, TheMusicAndEffectsVolumesScaleTheirOwnVoicesAtOnce) {
    writeFile(tw.dir() / "music" / "Theme.ogg", silentWav(5));
    rt::Audio& audio = tw.world().audio();
    backend->play(7, "Theme", 0.5f, true);
    backend->playOneShot("A_01", 1.0f);
    backend->play(9, "A_01", 0.5f, true);

    audio.setGains(0.5f, 0.25f);
    EXPECT_EQ(busyChannelVolumes(), (std::vector<int>{MIX_MAX_VOLUME / 4, MIX_MAX_VOLUME / 2}));
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 8);
    backend->playOneShot("A_01", 0.5f);
    EXPECT_EQ(busyChannelVolumes(), (std::vector<int>{MIX_MAX_VOLUME / 4, MIX_MAX_VOLUME / 4, MIX_MAX_VOLUME / 2}))
        << "a sound started later is scaled too";

    audio.setGains(2.0f, -1.0f);  // held to 0 to 1
    EXPECT_FLOAT_EQ(audio.effectsGain(), 1);
    EXPECT_FLOAT_EQ(audio.musicGain(), 0);
    EXPECT_EQ(busyChannelVolumes(), (std::vector<int>{MIX_MAX_VOLUME / 2, MIX_MAX_VOLUME / 2, MIX_MAX_VOLUME}))
        << "back to the volumes the game gave";
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);

    // A backend set later starts at the volumes already chosen.
    tw.world().audio().setBackend(nullptr);
    backend.reset();
    audio.setGains(0.5f, 1.0f);
    backend = std::make_unique<rt::MixerBackend>(tw.world());
    audio.setBackend(backend.get());
    backend->playOneShot("A_01", 1.0f);
    EXPECT_EQ(busyChannelVolumes(), std::vector<int>{MIX_MAX_VOLUME / 2});
}

// The balance of a panned sound: the near ear keeps it whole, the far one falls off to
// 40 % at the screen's edge, and an unpanned sound is as loud as ever in both.
TEST(MixerPanning, TheFarEarFallsOffToFortyPercentAtTheEdge) {
    struct Case {
        float pan, left, right;
    } cases[] = {{0, 1, 1}, {1, 0.4f, 1}, {-1, 1, 0.4f}, {0.5f, 0.7f, 1}, {-0.25f, 1, 0.85f}, {3, 0.4f, 1}};
    for (const Case& c : cases) {
        rt::MixerBackend::Gains g = rt::MixerBackend::panGains(c.pan);
        EXPECT_NEAR(g.left, c.left, 1e-6) << c.pan;
        EXPECT_NEAR(g.right, c.right, 1e-6) << c.pan;
    }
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

// --- headroom ---

// The limiter on generated signals: what passes unchanged, what is held under the
// ceiling, and how the gain comes back.
TEST(Limiter, HoldsPeaksUnderTheCeilingAndLeavesQuietSoundAlone) {
    constexpr int kRate = 1000;
    struct Case {
        const char* what;
        float headroom;
        float level;    // the input's peak
        float highest;  // the output's peak at most
        bool unchanged;
    };
    const Case cases[] = {
        {"quiet passes as it is", 1.0f, 0.5f, 0.5f, true},
        {"just under the ceiling", 1.0f, 0.89f, 0.89f, true},
        {"a stack of four", 1.0f, 3.3f, 0.9f, false},
        {"headroom first", 0.5f, 1.6f, 0.8f, false},
        {"far over", 1.0f, 1000.0f, 0.9f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::Limiter limiter(c.headroom, 0.9f, 0.05f, kRate);
        std::vector<float> in(2 * kRate), out;
        for (size_t f = 0; f < kRate; ++f) {
            float v = c.level * std::sin(static_cast<float>(f) * 0.3f);
            in[2 * f] = v;
            in[2 * f + 1] = -0.5f * v;  // both channels by one gain: the stereo picture stays
        }
        out = in;
        limiter.process(out.data(), kRate, 2);
        float peak = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            peak = std::max(peak, std::fabs(out[i]));
            if (c.unchanged) {
                ASSERT_EQ(out[i], in[i] * c.headroom) << "sample " << i;
            }
        }
        EXPECT_LE(peak, c.highest + 1e-6f);
        for (size_t f = 0; f < kRate; ++f)
            if (out[2 * f] != 0) {
                ASSERT_NEAR(out[2 * f + 1] / out[2 * f], -0.5f, 1e-5f) << "frame " << f;
            }
    }

    // After a burst the gain rises back: two thirds of the way in the release time, all
    // the way (to a float's precision) after many.
    rt::Limiter limiter(1.0f, 0.9f, 0.05f, kRate);
    float burst[2] = {9.0f, 9.0f};
    limiter.process(burst, 1, 2);
    EXPECT_NEAR(limiter.gain(), 0.1f, 1e-6f);
    std::vector<float> silence(2 * kRate, 0.0f);
    limiter.process(silence.data(), 50, 2);
    EXPECT_NEAR(limiter.gain(), 1.0f - 0.9f / std::exp(1.0f), 1e-3f);
    limiter.process(silence.data(), kRate, 2);
    EXPECT_EQ(limiter.gain(), 1.0f);
}

// A tone at `peak` of full scale, at 44100 Hz.
std::string toneWav(double seconds, double hertz, double peak) {
    const uint32_t rate = 44100, frames = static_cast<uint32_t>(seconds * rate);
    std::vector<int16_t> samples(frames);
    for (uint32_t i = 0; i < frames; ++i)
        samples[i] = static_cast<int16_t>(std::lround(peak * 32767 * std::sin(2 * M_PI * hertz * i / rate)));
    return monoWav(rate, samples);
}

// The whole mixer, offline: SDL's disk driver writes what the device would play to a
// file. Five effects at their loudest (-3 dB of full scale, as the game's are) start
// together over the music (-6 dB), a stack a burst of shots, coins and hits makes. Not
// one sample of the output may reach full scale, and the sound must still be loud.
TEST(MixerOffline, StackedSoundsNeverReachFullScale) {
    TestWorld tw{[](rt::Registry&) {}, "mixer-offline"};
    tw.world().setContent(&tw.content());
    const char* effects[] = {"A_01", "A_02", "A_03", "A_04", "A_05"};
    double hertz = 220;
    for (const char* e : effects) writeFile(tw.dir() / "sounds" / (std::string(e) + ".wav"), toneWav(0.5, hertz *= 1.25, 0.708));
    writeFile(tw.dir() / "music" / "Theme.ogg", toneWav(2, 110, 0.5));
    const std::string out = (tw.dir() / "mix.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);  // ms per buffer: faster than real time
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    {
        rt::MixerBackend backend(tw.world());
        ASSERT_TRUE(backend.ready());
        Mix_QuerySpec(&frequency, &format, &channels);
        backend.play(1, "Theme", 1.0f, true);
        SDL_LockAudio();
        for (const char* e : effects) backend.playOneShot(e, 1.0f);
        SDL_UnlockAudio();
        SDL_Delay(400);
    }
    SDL_Quit();
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::ifstream in(out, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t fullScale = 0, samples = 0;
    double peak = 0;
    if (format == AUDIO_F32SYS) {
        samples = bytes.size() / sizeof(float);
        for (size_t i = 0; i < samples; ++i) {
            float v;
            std::memcpy(&v, bytes.data() + i * sizeof v, sizeof v);
            fullScale += std::fabs(v) >= 1.0f;
            peak = std::max(peak, static_cast<double>(std::fabs(v)));
        }
    } else {
        ASSERT_EQ(format, AUDIO_S16SYS);
        samples = bytes.size() / sizeof(int16_t);
        for (size_t i = 0; i < samples; ++i) {
            int16_t v;
            std::memcpy(&v, bytes.data() + i * sizeof v, sizeof v);
            fullScale += v >= 32767 || v <= -32767;
            peak = std::max(peak, std::fabs(v / 32768.0));
        }
    }
    ASSERT_GT(samples, static_cast<size_t>(frequency * channels)) << "at least a second was mixed";
    EXPECT_EQ(fullScale, 0u) << "of " << samples << " samples";
    EXPECT_GT(peak, 0.5) << "the stack is still loud";
}

// Panning through the whole mixer, offline: a tone from the left edge of the screen
// comes out of the left channel whole and of the right at 40 %.
TEST(MixerOffline, ASoundFromTheLeftEdgeIsLouderOnTheLeft) {
    TestWorld tw{[](rt::Registry&) {}, "mixer-pan"};
    tw.world().setContent(&tw.content());
    writeFile(tw.dir() / "sounds" / "A_01.wav", toneWav(1, 440, 0.5));
    const std::string out = (tw.dir() / "pan.raw").string();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    Uint16 format = 0;
    {
        rt::MixerBackend backend(tw.world());
        ASSERT_TRUE(backend.ready());
        int frequency = 0, channels = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        ASSERT_EQ(channels, 2);
        backend.playOneShot("A_01", 1.0f, -1.0f);
        SDL_Delay(300);
    }
    SDL_Quit();
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::ifstream in(out, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    double energy[2] = {0, 0};
    auto sample = [&](size_t i) -> double {
        if (format == AUDIO_F32SYS) {
            float v;
            std::memcpy(&v, bytes.data() + i * sizeof v, sizeof v);
            return v;
        }
        int16_t v;
        std::memcpy(&v, bytes.data() + i * sizeof v, sizeof v);
        return v / 32768.0;
    };
    const size_t size = format == AUDIO_F32SYS ? sizeof(float) : sizeof(int16_t);
    ASSERT_TRUE(format == AUDIO_F32SYS || format == AUDIO_S16SYS);
    for (size_t i = 0; i + 1 < bytes.size() / size; i += 2) {
        energy[0] += sample(i) * sample(i);
        energy[1] += sample(i + 1) * sample(i + 1);
    }
    ASSERT_GT(energy[0], 0);
    EXPECT_NEAR(std::sqrt(energy[1] / energy[0]), 0.4, 0.02) << "the right channel's level against the left's";
}

}  // namespace
