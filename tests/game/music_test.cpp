// Music and the sound setting: the switch and "Mute", the watcher that silences or
// restores every sound player, the sounds panel, the click sounds and the two music
// players' timers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/EnemySoundBank.h"
#include "game/audio/LevelMusic.h"
#include "game/audio/MenuMusic.h"
#include "game/audio/PlayerSoundBank.h"
#include "game/audio/SoundControls.h"
#include "runtime/audio/Audio.h"
#include "runtime/ui/Widgets.h"
#include "support/GameWorld.h"

using testing_support::field;
using testing_support::GameWorld;

namespace {

// The banks, a watcher, the settings controls and a switch wired to them.
std::string settingsScene(bool switchOn, bool withPanel = true) {
    return std::string(R"({"objects": [)") + testing_support::kBanks + R"(,
      {"name": "Watcher", "components": [{"class": "MuteSounds"}]},
      {"id": "settings", "name": "Settings", "components": [{"class": "SoundButton"}]},
      {"name": "Switch", "tag": "toggle", "components": [{"class": "Toggle", "isOn": )" +
           (switchOn ? "true" : "false") + R"(,
        "onChanged": {"target": "settings", "call": "SoundButton.Togglefct", "passValue": true}}]})" +
           (withPanel ? R"(, {"name": "SoundsPanel", "components": [{"class": "Animator"}]})" : "") + "]}";
}

std::vector<bool> playersEnabled(GameWorld& w) {
    std::vector<bool> out;
    for (rt::GameObject* o : w.world().objects())
        if (auto p = o->getComponent<rt::SoundPlayer>()) out.push_back(p->enabled());
    return out;
}

TEST(SoundSetting, AFirstRunShowsTheSwitchOnAndSilencesEveryPlayer) {
    GameWorld w;
    w.build(settingsScene(false));
    w.frames(1);
    EXPECT_TRUE(w.the<rt::Toggle>("Switch").isOn());
    EXPECT_EQ(playersEnabled(w), std::vector<bool>(3, false));
    w.the<SoundControls>("Settings").playButtonSound();
    EXPECT_TRUE(w.sounds().empty()) << "the bank's player is disabled";
}

TEST(SoundSetting, SwitchingOffStoresOneAndRestoresEveryPlayerFromTheNextFrame) {
    GameWorld w;
    w.build(settingsScene(true));
    w.frames(1);
    w.the<rt::Toggle>("Switch").flip();
    EXPECT_EQ(w.store().getFloat("Mute"), 1.0f);
    EXPECT_EQ(playersEnabled(w), std::vector<bool>(3, false)) << "not before the next frame";
    w.frames(1);
    EXPECT_EQ(playersEnabled(w), std::vector<bool>(3, true));
    w.the<SoundControls>("Settings").playButtonSound();
    w.the<SoundControls>("Settings").playDoorSound();
    EXPECT_EQ(w.sounds(), (std::vector<std::string>{"AudioManager.button@1.00", "AudioManager.Door@1.00"}));
    w.the<rt::Toggle>("Switch").flip();
    EXPECT_EQ(w.store().getFloat("Mute"), 0.0f);
}

TEST(SoundSetting, TheWatcherKeepsEveryPlayerToTheStoredStateEachFrame) {
    struct Case {
        float mute;
        bool enabledBefore, enabledAfter;
    };
    for (Case c : {Case{0, true, false}, Case{1, false, true}, Case{0.5f, true, true}, Case{0.5f, false, false}}) {
        GameWorld w;
        w.store().setFloat("Mute", c.mute);
        w.build(std::string(R"({"objects": [)") + testing_support::kBanks +
                R"(, {"name": "Watcher", "components": [{"class": "MuteSounds"}]}]})");
        w.frames(1);
        for (rt::GameObject* o : w.world().objects())
            if (auto p = o->getComponent<rt::SoundPlayer>()) p->setEnabled(c.enabledBefore);
        w.frames(1);
        EXPECT_EQ(playersEnabled(w), std::vector<bool>(3, c.enabledAfter)) << c.mute;
    }
}

TEST(SoundSetting, TheSwitchShowsTheStoredSettingAtBegin) {
    struct Case {
        float mute;
        bool switchBefore, switchAfter;
    };
    for (Case c : {Case{0, false, true}, Case{0, true, true}, Case{1, true, false}, Case{1, false, false},
                   Case{0.5f, true, true}, Case{0.5f, false, false}}) {
        GameWorld w;
        w.store().setFloat("Mute", c.mute);
        w.build(settingsScene(c.switchBefore));
        w.frames(1);
        EXPECT_EQ(w.the<rt::Toggle>("Switch").isOn(), c.switchAfter) << c.mute << " " << c.switchBefore;
    }
}

TEST(SoundsPanel, SlidesOutAndBackAndNeedsThePanel) {
    for (bool withPanel : {true, false}) {
        GameWorld w;
        w.build(settingsScene(true, withPanel));
        w.frames(1);
        SoundControls& settings = w.the<SoundControls>("Settings");
        settings.toggleSoundPanel();
        EXPECT_EQ(field<bool>(settings, "active"), withPanel);
        settings.toggleSoundPanel();
        EXPECT_FALSE(field<bool>(settings, "active"));
    }
}

// One music player over frames of 1/20 s: the frames (the first is 1) after which its
// timer had just restarted, and how often it sounded.
struct MusicRun {
    std::vector<int> restarts;
    size_t played = 0;
};
constexpr double kFrame = 0.05;

template <class T>
MusicRun runMusic(const char* cls, bool enabled, int frames, int enableAfterFrame = 0) {
    GameWorld w;
    w.build(std::string(R"({"objects": [{"id": "music", "name": "Music", "components": [
        {"class": "SoundPlayer", "enabled": )") + (enabled ? "true" : "false") + R"(},
        {"class": ")" + cls + R"(", "MusicClip": "LevelTheme", "MusicSource": "music"}]}]})");
    MusicRun run;
    for (int f = 1; f <= frames; ++f) {
        w.frames(1, kFrame);
        if (field<float>(w.the<T>("Music"), "time") == 0.0f) run.restarts.push_back(f);
        if (f == enableAfterFrame) w.the<rt::SoundPlayer>("Music").setEnabled(true);
    }
    for (const rt::SoundRecord& r : w.world().audio().played()) run.played += r.clip == "LevelTheme";
    return run;
}

// The timer fires on the first frame at or past its mark, so each restart comes that
// many seconds after the one before (the first: after the music player began) or at most
// one frame later (the frame that fires counts).
void expectIntervals(const std::vector<int>& restarts, const std::vector<double>& seconds, const char* what) {
    ASSERT_EQ(restarts.size(), seconds.size()) << what;
    int previous = 0;
    for (size_t i = 0; i < seconds.size(); ++i) {
        const double interval = (restarts[i] - previous) * kFrame;
        EXPECT_GE(interval, seconds[i] - 1e-3) << what << " " << i;
        EXPECT_LE(interval, seconds[i] + kFrame + 1e-3) << what << " " << i;
        previous = restarts[i];
    }
}

TEST(Music, AudioScriptStartsOnItsFirstFrameAndEvery77Seconds) {
    MusicRun run = runMusic<MenuMusic>("AudioScript", true, 1560);  // 78 s
    ASSERT_FALSE(run.restarts.empty());
    EXPECT_EQ(run.restarts[0], 1);
    expectIntervals(run.restarts, {0, 77}, "AudioScript");
    EXPECT_EQ(run.played, 2u);
}

TEST(Music, AudioScriptWaitsForItsPlayerAndThenRestartsItsTimer) {
    // Disabled from the start, past the 77 s mark, enabled after 80 s.
    MusicRun run = runMusic<MenuMusic>("AudioScript", false, 1700, 1600);
    EXPECT_EQ(run.restarts, std::vector<int>{1601}) << "the first frame after it is enabled";
    EXPECT_EQ(run.played, 1u);
}

TEST(Music, Audio01RestartsOnTimeWhateverItsPlayersState) {
    for (bool enabled : {true, false}) {
        MusicRun run = runMusic<LevelMusic>("Audio_01", enabled, 1240);  // 62 s
        expectIntervals(run.restarts, {0.6, 30.6, 30.6}, enabled ? "enabled" : "disabled");
        EXPECT_EQ(run.played, enabled ? 3u : 0u);
    }
}

}  // namespace

// Effects pan by where their source is across the camera's view (16:9: 10 units high,
// 17.8 wide), held at the edges; sounds with no source, the interface's, stay in the
// middle, and the pan follows the camera as it moves.
TEST(SoundPanning, EffectsPanByTheirSourceOnTheScreen) {
    GameWorld w;
    const float half = 5.0f * 1920 / 1080;
    w.build(std::string(R"({"objects": [
      {"name": "Camera", "position": [10, 3, -10], "components": [{"class": "Camera", "viewHeight": 10}]},
      {"name": "At Left Edge", "position": [)") + std::to_string(10 - half) + R"(, 0]},
      {"name": "In The Middle", "position": [10, 7]},
      {"name": "Half Right", "position": [)" + std::to_string(10 + half / 2) + R"(, 0]},
      {"name": "Far Off", "position": [200, 0]},)" + testing_support::kBanks + "]}");
    w.frames(1);
    auto panOf = [&](const char* source) {
        w.world().audio().clearRecord();
        if (source) EnemySoundBank::PlaySoundAt(w.world(), "soso", w.named(source));
        else PlayerSoundBank::PlaySound(w.world(), "button");
        return w.world().audio().played().at(0).pan;
    };
    EXPECT_NEAR(panOf("At Left Edge"), -1, 1e-4);
    EXPECT_NEAR(panOf("In The Middle"), 0, 1e-4) << "height does not matter";
    EXPECT_NEAR(panOf("Half Right"), 0.5f, 1e-4);
    EXPECT_EQ(panOf("Far Off"), 1) << "held at the edge";
    EXPECT_EQ(panOf(nullptr), 0) << "no source: the middle";
    w.named("Camera").setPosition({10 + half / 2, 3, -10});
    EXPECT_NEAR(panOf("Half Right"), 0, 1e-4);
}
