// Racing a level: the speedrun clock and its text, its splits at the checkpoints, the
// quick restart by key, gamepad and touch, and the result screen's and the level select's
// times, against a small stand-in for the runs the app keeps. Above all, a level plays
// the same with all of it shown as without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "game/frame/Vocabulary.h"
#include "game/runs/CheckpointSplits.h"
#include "game/runs/GhostRunner.h"
#include "game/runs/LevelRuns.h"
#include "game/runs/RaceOverlay.h"
#include "game/runs/RunResultLine.h"
#include "game/runs/SpeedrunClock.h"
#include "game/runs/SplitText.h"
#include "runtime/content/SceneManager.h"
#include "runtime/host/Dump.h"
#include "runtime/host/StateDigest.h"
#include "runtime/store/Store.h"
#include "Play.h"

using testing_support::Play;

namespace {

// The runs of the app, as the screens see them: fixed answers, installed for one test.
class FakeRuns : public LevelRuns {
public:
    FakeRuns() { LevelRuns::install(this); }
    ~FakeRuns() override { LevelRuns::install(nullptr); }

    int bestSteps(int level) const override {
        auto it = std::find_if(best.begin(), best.end(), [&](auto& b) { return b.first == level; });
        return it == best.end() ? -1 : it->second;
    }
    const GhostPath* ghost(int) const override { return ghostReady ? &path : nullptr; }
    std::optional<LevelTime> lastRun() const override { return last; }
    bool shareLastRun(std::string& message) override {
        ++shared;
        message = "saved as Game3-0.run";
        return true;
    }

    std::vector<std::pair<int, int>> best;
    GhostPath path;
    bool ghostReady = true;
    std::optional<LevelTime> last;
    int shared = 0;
};

// A ghost of `frames` frames, one physics step each, whose two parts move right by
// `perStep` a step from x0.
GhostPath straightGhost(int frames, float x0, float perStep) {
    GhostPath g;
    g.sprites = {"hero/pelvis", "hero/torso"};
    for (int f = 0; f < frames; ++f) {
        g.frames.push_back({f, static_cast<int>(g.parts.size()), 2});
        const float x = x0 + perStep * static_cast<float>(f);
        g.parts.push_back({0, x, 1, 0, 1, 1, 20});
        g.parts.push_back({1, x, 1.1f, 5, -1, 1, 22});
    }
    return g;
}

rt::GameObject* anyNamed(rt::World& world, const std::string& name) {
    for (rt::GameObject* o : world.objects())
        if (!o->destroyed() && o->name() == name) return o;
    return nullptr;
}

template <class T>
T* first(rt::World& world) {
    for (rt::GameObject* o : world.objects())
        if (!o->destroyed())
            if (T* c = o->getComponent<T>().get()) return c;
    return nullptr;
}

}  // namespace

TEST(RaceClock, ShowsStepsAsMinutesSecondsAndHundredths) {
    struct Case {
        int steps;
        const char* clock;
    } cases[] = {
        {0, "0:00.00"},      {1, "0:00.02"},        {50, "0:01.00"},        {2999, "0:59.98"},
        {3000, "1:00.00"},   {3117, "1:02.34"},     {180000, "60:00.00"},   {180049, "60:00.98"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatSteps(c.steps, 0.02f), c.clock) << c.steps;
    // 59.99 s at a step that divides it.
    EXPECT_EQ(formatSteps(5999, 0.01f), "0:59.99");
}

TEST(RaceClock, SplitsAreSignedAndShortUnderAMinute) {
    struct Case {
        int behind;
        const char* split;
    } cases[] = {
        {-62, "-1.24"}, {25, "+0.50"}, {0, "+0.00"}, {-1, "-0.02"}, {600, "+12.00"}, {3100, "+1:02.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatSplit(c.behind, 0.02f), c.split) << c.behind;
}

TEST(RaceClock, TheResultLineTellsTimeBestAndDifference) {
    struct Case {
        LevelTime run;
        const char* line;
    } cases[] = {
        {{3, true, 3117, 3050, false}, "RUN 1:02.34  BEST 1:01.00  +1.34"},
        {{3, true, 2950, 3050, true}, "RUN 0:59.00  NEW BEST  -2.00"},
        {{3, true, 2950, -1, true}, "RUN 0:59.00  NEW BEST"},
    };
    for (const Case& c : cases) EXPECT_EQ(runResultText(c.run, 0.02f), c.line);
}

TEST(RaceGhost, FollowsTheLiveFrameAndStepsAndEnds) {
    GhostPath g;
    // Frames 0 to 5 with steps 0 1 1 2 3 3: two frames share a step now and then.
    for (int s : {0, 1, 1, 2, 3, 3}) g.frames.push_back({s, 0, 0});
    struct Case {
        int frame, steps, shown;
    } cases[] = {
        {2, 1, 2},   // in step: the same frame
        {1, 1, 1},
        {9, 1, 2},   // the live run paused: the last frame at its steps
        {0, 2, 3},   // the path was paused in its run
        {5, 3, 5},
        {6, 4, -1},  // past its end
    };
    for (const Case& c : cases) EXPECT_EQ(GhostRunner::frameAt(g, c.frame, c.steps), c.shown) << c.frame << "/" << c.steps;
    EXPECT_EQ(GhostRunner::frameAt(GhostPath{}, 0, 0), -1);
}

// The key test: level 1 played by the bot with everything shown (the clock on, splits,
// the ghost, late by a few frames as a path being made is) gives the very states, frame
// by frame, and the same dump as without; and the overlay did work the while.
TEST(RaceOverlay, ALevelPlaysTheSameWithItAsWithout) {
    constexpr int kFrames = 900;
    auto play = [&](bool overlay, std::vector<uint64_t>& digests, std::string& dump) {
        FakeRuns runs;
        runs.path = straightGhost(kFrames, -3, 0.1f);
        runs.ghostReady = false;
        Play p;
        p.store().setFloat(key::speedrunClock, 1);
        p.start("Game1");
        if (overlay) addRaceOverlay(p.world(), 1);
        int f = 0;
        p.autoplay([&] {
            runs.ghostReady = f >= 5;
            digests.push_back(rt::stateDigest(p.world()));
            return ++f > kFrames;
        }, kFrames + 1);
        dump = rt::dumpState(p.world(), p.world().scenes()).dump();
        if (!overlay) return;
        SpeedrunClock* clock = first<SpeedrunClock>(p.world());
        ASSERT_TRUE(clock);
        EXPECT_EQ(clock->steps(), p.world().stepCount()) << "every step of the level, counted";
        EXPECT_EQ(anyNamed(p.world(), "Speedrun Clock Time")->getComponent<rt::Text>()->text(),
                  formatSteps(clock->steps(), 0.02f));
        EXPECT_EQ(first<GhostRunner>(p.world())->partsShown(), 2) << "the ghost is drawn";
        EXPECT_TRUE(anyNamed(p.world(), "Quick Restart Button")->activeSelf());
    };
    std::vector<uint64_t> plain, raced;
    std::string plainDump, racedDump;
    play(false, plain, plainDump);
    play(true, raced, racedDump);
    ASSERT_EQ(plain.size(), raced.size());
    for (size_t i = 0; i < plain.size(); ++i) ASSERT_EQ(plain[i], raced[i]) << "the states part at frame " << i;
    EXPECT_EQ(plainDump, racedDump);
}

// Off by default: nothing of it shows and the level's own clock reads as ever.
TEST(RaceOverlay, TheClockIsOffByDefault) {
    FakeRuns runs;
    Play plain;
    plain.start("Game1");
    plain.frames(120);
    Play p;
    p.start("Game1");
    addRaceOverlay(p.world(), 1);
    p.frames(120);
    for (const char* name : {"Speedrun Clock Plate", "Speedrun Split", "Quick Restart Button"}) {
        rt::GameObject* o = anyNamed(p.world(), name);
        ASSERT_TRUE(o) << name;
        EXPECT_FALSE(o->activeSelf()) << name;
    }
    EXPECT_EQ(p.named("Clock")->getComponent<rt::Text>()->text(), plain.named("Clock")->getComponent<rt::Text>()->text());
    EXPECT_EQ(first<SpeedrunClock>(p.world())->steps(), p.world().stepCount()) << "it counts all the same";
}

// The ghost's hero reaches the checkpoint at step 100; the live one is put past it at
// the step of each case (the frame that finds him there may run one step more).
TEST(RaceOverlay, SplitsAtACheckpointAgainstTheGhost) {
    struct Case {
        int liveStep;
        bool ghost;
        rt::Color color;
    } cases[] = {
        {38, true, CheckpointSplits::kAhead},
        {125, true, CheckpointSplits::kBehind},
        {125, false, CheckpointSplits::kNoBest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.liveStep);
        FakeRuns runs;
        runs.ghostReady = c.ghost;
        Play p;
        p.store().setFloat(key::speedrunClock, 1);
        p.start("Game1");
        addRaceOverlay(p.world(), 1);
        p.frames(1);
        auto& splits = *first<CheckpointSplits>(p.world());
        rt::GameObject& hero = *p.named("PlayerObject");
        std::vector<rt::ObjectRef> markers;
        p.world().findAllWithTag(tag::edgeR, markers);
        ASSERT_FALSE(markers.empty());
        float markerX = markers[0]->position().x;
        for (const auto& m : markers) markerX = std::min(markerX, m->position().x);
        runs.path = straightGhost(400, markerX - 10, 0.1f);  // there at step 100
        rt::Text& shown = *anyNamed(p.world(), "Speedrun Split")->getComponent<rt::Text>();
        const SpeedrunClock& clock = *splits.clock;
        while (clock.steps() < c.liveStep) {
            EXPECT_EQ(shown.text(), "");
            p.frames(1);
        }
        hero.setPosition({markerX + 0.5f, hero.position().y + 0.5f, 0});
        p.frames(1);
        const int splitAt = clock.steps();
        EXPECT_LE(splitAt - c.liveStep, 1);
        EXPECT_EQ(shown.text(), c.ghost ? formatSplit(splitAt - 100, 0.02f) : formatSteps(splitAt, 0.02f));
        EXPECT_EQ(shown.color, c.color);
        while (clock.steps() < splitAt + CheckpointSplits::kShownSteps) p.frames(1);
        EXPECT_EQ(shown.text(), "") << "gone after two seconds of play";
    }
}

// R, a gamepad's Back and the button beside the pause button start the level afresh,
// not at the checkpoint a continue would give; with the clock off, R does nothing.
TEST(RaceOverlay, QuickRestartStartsTheLevelAfresh) {
    struct Case {
        const char* how;
        bool clockOn;
        bool restarts;
    } cases[] = {{"R", true, true}, {"Pad Back", true, true}, {"touch", true, true}, {"R", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        FakeRuns runs;
        Play p;
        p.store().setFloat(key::speedrunClock, c.clockOn ? 1.0f : 0.0f);
        p.start("Game1");
        addRaceOverlay(p.world(), 1);
        const float startX = p.named("PlayerObject")->position().x;
        p.autoplay([&] { return p.named("PlayerObject")->position().x > startX + 8; }, 600);
        p.store().setFloat(key::adson, 1);  // as if a continue were due
        p.store().setFloat(key::xposition, startX + 6);
        if (std::string(c.how) == "touch") {
            p.click("Quick Restart Button");
        } else {
            for (bool down : {true, false}) {
                SDL_Event e;
                ASSERT_TRUE(rt::Devices::eventOf(c.how, down, e));
                p.keys()(e);
            }
            p.frames(2);
        }
        const bool fresh = first<SpeedrunClock>(p.world()) == nullptr;  // a new scene has no overlay
        EXPECT_EQ(fresh, c.restarts);
        EXPECT_EQ(p.scene(), "Game1");
        if (!c.restarts) continue;
        EXPECT_NEAR(p.named("PlayerObject")->position().x, startX, 0.5f) << "at the start, not the checkpoint";
        EXPECT_FLOAT_EQ(p.store().getFloat(key::adson), 0);
    }
}

TEST(RaceScreens, TheResultScreenTellsTheRunAndShares) {
    FakeRuns runs;
    runs.last = LevelTime{3, true, 3117, 3050, false};
    Play p;
    p.store().setString(key::CurLevel, "Game3");
    p.start("GameWin");
    p.frames(2);
    ASSERT_TRUE(p.named("Run Time"));
    EXPECT_EQ(p.named("Run Time")->getComponent<rt::Text>()->text(), "RUN 1:02.34  BEST 1:01.00  +1.34");
    p.click("Share");
    EXPECT_EQ(runs.shared, 1);
    EXPECT_EQ(p.named("Share Message")->getComponent<rt::Text>()->text(), "saved as Game3-0.run");
}

TEST(RaceScreens, WithoutRunsTheScreensStayAsTheyWere) {
    for (const char* scene : {"GameWin", "Credit_Scene"}) {
        Play p;
        p.start(scene);
        p.frames(2);
        EXPECT_FALSE(p.named("Run Time")) << scene;
        EXPECT_FALSE(p.named("Share")) << scene;
    }
    Play p;
    p.start("LevelSelect");
    p.frames(2);
    EXPECT_EQ(anyNamed(p.world(), "Level 1 Best Time")->getComponent<rt::Text>()->text(), "");
}

TEST(RaceScreens, TheCreditsTellTheLastLevelsRun) {
    FakeRuns runs;
    runs.last = LevelTime{14, true, 2950, -1, true};
    Play p;
    p.start("Credit_Scene");
    p.frames(2);
    ASSERT_TRUE(p.named("Run Time"));
    EXPECT_EQ(p.named("Run Time")->getComponent<rt::Text>()->text(), "RUN 0:59.00  NEW BEST");
}

TEST(RaceScreens, TheLevelSelectShowsBestTimesUnderTheButtons) {
    FakeRuns runs;
    runs.best = {{1, 3117}, {3, 180000}};
    Play p;
    p.start("LevelSelect");
    p.frames(2);
    auto best = [&](int n) {
        return anyNamed(p.world(), "Level " + std::to_string(n) + " Best Time")->getComponent<rt::Text>()->text();
    };
    EXPECT_EQ(best(1), "BEST 1:02.34");
    EXPECT_EQ(best(2), "") << "nothing when the level has no best";
    EXPECT_EQ(best(3), "BEST 60:00.00");
}
