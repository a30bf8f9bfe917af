// Every level can be finished: a recorded run (tests/replays/GameN.txt, made with
// `mirage --headless --scene GameN --autoplay --record ...` or by playing with --record)
// plays from a fresh store to the goal line, touches the flag, opens the next level and
// reaches the result screen, without dying (a death stops time and the run with it).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/GameClasses.h"
#include "runtime/RuntimeClasses.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/host/Headless.h"

#ifndef MIRAGE_TEST_REPLAY_DIR
#error "MIRAGE_TEST_REPLAY_DIR must name the folder of recorded runs"
#endif

namespace {

struct LevelRun {
    int level;
    const char* next;  // the scene past the goal line
};

class Replay : public testing::TestWithParam<LevelRun> {};

TEST_P(Replay, FinishesTheLevelFromAFreshStart) {
    const LevelRun run = GetParam();
    const std::string scene = "Game" + std::to_string(run.level);
    const std::string script = std::string(MIRAGE_TEST_REPLAY_DIR) + "/" + scene + ".txt";
    ASSERT_TRUE(std::filesystem::exists(script)) << "no recorded run " << script;
    rt::Registry registry;
    rt::registerRuntimeClasses(registry);
    registerGameClasses(registry);
    rt::HeadlessOptions o;
    o.contentDir = MIRAGE_TEST_CONTENT_DIR;
    o.scene = scene;
    o.inputFile = script;
    o.frames = 60 * 60 * 8;  // the longest level's time limit is well below this
    o.untilScene = run.next;
    o.echoLog = false;
    rt::HeadlessResult r = rt::runHeadless(registry, o);
    ASSERT_EQ(r.exitCode, 0) << r.error;
    EXPECT_EQ(r.dump["scene"], run.next);
    const std::string key = "Level" + std::to_string(run.level + 1);
    EXPECT_EQ(r.dump["store"][key]["float"], 1.0) << "the flag opened the next level";
    EXPECT_EQ(r.dump["store"]["CurLevel"]["string"], scene);
}

std::vector<LevelRun> levels() {
    std::vector<LevelRun> all;
    for (int n = 1; n <= 14; ++n)
        if (std::filesystem::exists(std::string(MIRAGE_TEST_CONTENT_DIR) + "/levels/Game" + std::to_string(n) + ".tmj"))
            all.push_back({n, n == 14 ? "Credit_Scene" : "GameWin"});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Levels, Replay, testing::ValuesIn(levels()),
                         [](const testing::TestParamInfo<LevelRun>& i) { return "Game" + std::to_string(i.param.level); });

}  // namespace
