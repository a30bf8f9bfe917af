// The race as a player meets it, through the real screens and the app's real runs
// (app/PlayRuns.h) in a window run: level 1 finished with the speedrun clock on, its run
// checked and kept, the result screen's NEW BEST, the level select's BEST, then the level
// played again a little slower against the ghost of the best: the ghost drawn where the
// best run's hero was, a split behind at the first checkpoint, the result's difference.
// And the quick restart by key, gamepad and touch, each starting the level afresh.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Runs.h"
#include "game/frame/Vocabulary.h"
#include "game/runs/CheckpointSplits.h"
#include "game/runs/GhostRunner.h"
#include "game/runs/LevelBestTime.h"
#include "game/runs/SpeedrunClock.h"
#include "game/runs/SplitText.h"
#include "runtime/host/Devices.h"
#include "runtime/ui/UiSystem.h"
#include "support/RecordedRuns.h"
#include "support/SdlEvents.h"
#include "support/WindowRun.h"

namespace {

namespace fs = std::filesystem;
using testing_support::level1Waiting;
using testing_support::WindowRun;

constexpr float kStep = 0.02f;  // level 1's physics step, as the clock counts it
constexpr int kSlower = 20;     // frames the second run waits before playing the same input

template <class T>
T* first(rt::World& world) {
    for (rt::GameObject* o : world.objects())
        if (!o->destroyed() && o->activeInHierarchy())
            if (T* c = o->getComponent<T>().get()) return c;
    return nullptr;
}

std::string textOf(rt::World& world, const std::string& name) {
    rt::GameObject* o = world.findByName(name).get();
    rt::Text* t = o ? o->getComponent<rt::Text>().get() : nullptr;
    return t ? t->text() : "<no text " + name + ">";
}

// The hero's first sprite part drawn, in the order the ghost's path takes them.
float heroX(rt::World& world) {
    std::vector<const rt::GameObject*> todo;
    if (rt::ObjectRef hero = world.findByName(objname::PlayerObject)) todo.push_back(hero.get());
    while (!todo.empty()) {
        const rt::GameObject* o = todo.back();
        todo.pop_back();
        const auto* r = o->getComponent<rt::SpriteRenderer>().get();
        if (r && o->activeInHierarchy() && r->visible() && !r->sprite().empty()) return o->position().x;
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) todo.push_back(*it);
    }
    return NAN;
}

// Where the ghost's parts are drawn; none while it is not.
std::vector<float> ghostXs(rt::World& world) {
    std::vector<float> xs;
    GhostRunner* ghost = first<GhostRunner>(world);
    if (!ghost || ghost->partsShown() == 0) return xs;
    for (rt::GameObject* o : world.objects())
        if (!o->destroyed() && o->parent() == &ghost->object())
            if (auto* r = o->getComponent<rt::SpriteRenderer>().get(); r && r->visible()) xs.push_back(o->position().x);
    return xs;
}

// How far the ghost's nearest part is from x; infinite while it is not drawn.
float ghostOff(const std::vector<float>& ghost, float x) {
    float off = INFINITY;
    for (float g : ghost) off = std::min(off, std::fabs(g - x));
    return off;
}

// Runs frames until a level's run is about to start (at once when it is), at most a
// loading's worth.
bool startsNow(WindowRun& w) {
    return w.runs()->runStarting() || w.playUntil([&] { return w.runs()->runStarting(); }, 1200);
}

// A level run as the window played it: per frame of the run the hero's x and the ghost's,
// the clock at the flag, and the first split shown.
struct Played {
    std::vector<float> hero;
    std::vector<std::vector<float>> ghost;
    int clock = -1;
    int clockShown = 0, clockWrong = 0;  // frames
    std::string split;
    rt::Color splitColor;
};

class RacePath : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "race_path_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::unique_ptr<WindowRun> open(const std::string& scene) {
        auto window = std::make_unique<WindowRun>(scene, 1280, 720, (dir_ / "progress").string(), true);
        window->world().store().setFloat(key::speedrunClock, 1);
        return window;
    }

    // Waits for level 1's run to start, plays `script` from its first frame to the result
    // screen and lets the run's check finish.
    Played playLevel1(WindowRun& w, const std::string& script) {
        Played p;
        EXPECT_TRUE(startsNow(w)) << "level 1 starts, in " << w.scene();
        w.setScript(script, w.driver().frames());
        const bool left = w.playUntil(
            [&] {
                if (w.scene() != scene::level(1)) return true;
                rt::World& world = w.world();
                if (const SpeedrunClock* clock = first<SpeedrunClock>(world)) {
                    p.clock = clock->steps();
                    // The level's HUD, the clock with it, goes as the flag is reached.
                    if (world.findByName("Speedrun Clock Time")) {
                        ++p.clockShown;
                        if (textOf(world, "Speedrun Clock Time") != formatSteps(p.clock, kStep)) ++p.clockWrong;
                    }
                }
                p.hero.push_back(heroX(world));
                p.ghost.push_back(ghostXs(world));
                if (rt::GameObject* split = world.findByName("Speedrun Split").get(); split && p.split.empty()) {
                    p.split = split->getComponent<rt::Text>()->text();
                    p.splitColor = split->getComponent<rt::Text>()->color;
                }
                return false;
            },
            30000);
        EXPECT_TRUE(left) << "the level is left";
        EXPECT_TRUE(w.playUntil([&] { return w.scene() == scene::GameWin; }, 1200)) << "the result screen, not " << w.scene();
        w.settle();
        w.playUntil([] { return false; }, 2);
        return p;
    }

    // A mouse click on a button once it has come to rest on the screen (the result
    // screen's buttons slide in).
    void click(WindowRun& w, const std::string& name) {
        rt::RectF was{};
        const bool still = w.playUntil(
            [&] {
                rt::GameObject* o = w.world().findByName(name).get();
                if (!o) return false;
                const rt::RectF now = w.world().system<rt::UiSystem>().rectOf(*o);
                const bool rest = now.x == was.x && now.y == was.y && now.w > 0 && now.x >= 0 && now.x + now.w <= 1280;
                was = now;
                return rest;
            },
            1200);
        ASSERT_TRUE(still) << name << " in " << w.scene();
        w.send(testing_support::mouse(was, true));
        w.playUntil([] { return false; }, 1);
        w.send(testing_support::mouse(was, false));
        w.playUntil([] { return false; }, 1);
    }

    int keptSteps() {
        rt::Run run;
        std::string error;
        if (!mirage::readRun((dir_ / "runs" / "Game1.run").string(), run, error)) return -1;
        return mirage::stepsOf(run);
    }
    void expectKeptVerifies() {
        std::string message;
        EXPECT_EQ(mirage::verifyRun(WindowRun("Menu", 8, 8).registry(), MIRAGE_TEST_CONTENT_DIR,
                                    (dir_ / "runs" / "Game1.run").string(), message),
                  0)
            << message;
    }
    std::string levelSelectBest(WindowRun& w) {
        for (rt::GameObject* o : w.world().objects())
            if (LevelBestTime* best = o->getComponent<LevelBestTime>().get(); best && best->level == 1)
                return best->label->text();
        return "<no best time on the card>";
    }

    fs::path dir_;
};

TEST_F(RacePath, ABestKeptShownRacedAndNotBeatenBySlowerRun) {
    std::unique_ptr<WindowRun> w = open(std::string(scene::level(1)));
    const Played best = playLevel1(*w, level1Waiting(0));
    ASSERT_EQ(w->scene(), scene::GameWin);
    EXPECT_GT(best.clockShown, 4000) << "the clock on the screen in play";
    EXPECT_EQ(best.clockWrong, 0) << "frames whose clock showed other steps than it counted";
    EXPECT_EQ(best.clock, 4119) << "the recorded run's own time";
    EXPECT_EQ(textOf(w->world(), "Run Time"), "RUN " + formatSteps(best.clock, kStep) + "  NEW BEST");
    EXPECT_EQ(keptSteps(), best.clock);
    expectKeptVerifies();
    EXPECT_EQ(best.splitColor, CheckpointSplits::kNoBest) << "no ghost yet: the time alone, " << best.split;

    click(*w, "Next");
    ASSERT_TRUE(w->playUntil([&] { return w->scene() == "LevelSelect"; }, 1200)) << w->scene();
    w->playUntil([] { return false; }, 2);
    EXPECT_EQ(levelSelectBest(*w), "BEST " + formatSteps(best.clock, kStep));
    click(*w, "Level 1");

    // The first run's script left the hero's axis held right: let go of it at the start.
    const Played slower = playLevel1(*w, "0 axis Horizontal 0\n" + level1Waiting(kSlower));
    ASSERT_EQ(w->scene(), scene::GameWin);
    // The ghost is the best run's hero at the same frame: where the live one is kSlower
    // frames later, having waited as long at the start.
    int compared = 0, ahead = 0;
    for (size_t f = 60; f + kSlower < slower.hero.size() && f < best.hero.size(); f += 30) {
        if (slower.ghost[f].empty()) continue;
        ++compared;
        EXPECT_LT(ghostOff(slower.ghost[f], best.hero[f]), 0.01f) << "frame " << f << ": the best run's hero there";
        EXPECT_LT(ghostOff(slower.ghost[f], slower.hero[f + kSlower]), 1.0f) << "frame " << f << ": near the slower hero then";
        if (ghostOff(slower.ghost[f], slower.hero[f]) > 1.0f) ++ahead;
    }
    EXPECT_GT(compared, 100) << "the ghost was drawn through the level";
    EXPECT_GT(ahead, compared / 2) << "ahead of the slower hero";
    ASSERT_FALSE(slower.split.empty()) << "a split at the first checkpoint";
    EXPECT_EQ(slower.split[0], '+') << slower.split;
    EXPECT_NEAR(std::atof(slower.split.c_str() + 1), kSlower / 60.0, 0.1) << slower.split;
    EXPECT_EQ(slower.splitColor, CheckpointSplits::kBehind) << "red: behind the best";
    EXPECT_GT(slower.clock, best.clock);
    EXPECT_EQ(textOf(w->world(), "Run Time"), "RUN " + formatSteps(slower.clock, kStep) + "  BEST " +
                                                  formatSteps(best.clock, kStep) + "  " +
                                                  formatSplit(slower.clock - best.clock, kStep));
    EXPECT_EQ(keptSteps(), best.clock) << "the best is unchanged";
    expectKeptVerifies();

    // The game started again reads the best from the save folder.
    w.reset();
    std::unique_ptr<WindowRun> again = open("LevelSelect");
    again->playUntil([] { return false; }, 2);
    EXPECT_EQ(levelSelectBest(*again), "BEST " + formatSteps(best.clock, kStep));
}

// R, the pad's Back and a touch on the button beside pause each start the level afresh at
// once: a new run from the level's start, the clock at 0:00.00.
TEST_F(RacePath, QuickRestartStartsANewRunAtOnce) {
    for (const char* how : {"R", "Pad Back", "touch"}) {
        SCOPED_TRACE(how);
        std::unique_ptr<WindowRun> w = open(std::string(scene::level(1)));
        ASSERT_TRUE(startsNow(*w));
        w->setScript("0 axis Horizontal 1\n", w->driver().frames());
        w->playUntil([] { return false; }, 1);
        const float startX = heroX(w->world());
        w->playUntil([] { return false; }, 240);
        ASSERT_GT(first<SpeedrunClock>(w->world())->steps(), 150);
        ASSERT_GT(heroX(w->world()), startX + 3) << "well on in the level";
        SDL_Event pressAndRelease[2];
        if (std::string(how) == "touch") {
            rt::GameObject* button = w->world().findByName("Quick Restart Button").get();
            ASSERT_TRUE(button);
            const rt::RectF at = w->world().system<rt::UiSystem>().rectOf(*button);
            pressAndRelease[0] = testing_support::finger(at, 1280, 720, true);
            pressAndRelease[1] = testing_support::finger(at, 1280, 720, false);
        } else {
            ASSERT_TRUE(rt::Devices::eventOf(how, true, pressAndRelease[0]));
            ASSERT_TRUE(rt::Devices::eventOf(how, false, pressAndRelease[1]));
        }
        // A frame each; the new run's first frame comes right after the one that starts it.
        bool restarted = false;
        for (const SDL_Event& e : pressAndRelease) {
            w->send(e);
            restarted = restarted || w->playUntil([&] { return w->runs()->runStarting(); }, 1);
        }
        ASSERT_TRUE(restarted) << "a new run within the frames of the press, in " << w->scene();
        ASSERT_TRUE(w->runs()->lastRun());
        EXPECT_FALSE(w->runs()->lastRun()->finished) << "the run left behind";
        w->playUntil([] { return false; }, 1);
        EXPECT_EQ(w->scene(), scene::level(1));
        EXPECT_EQ(textOf(w->world(), "Speedrun Clock Time"), "0:00.00");
        EXPECT_NEAR(heroX(w->world()), startX, 0.5f) << "at the level's start";
    }
}

}  // namespace
