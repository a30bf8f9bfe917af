// Every level can be finished: a recorded run (tests/replays/GameN.txt, made with
// `mirage --headless --scene GameN --autoplay --record ...` or by playing with --record)
// plays from a fresh store to the goal line, touches the flag, opens the next level and
// reaches the result screen, without dying (a death stops time and the run with it).
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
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

void PrintTo(const LevelRun& run, std::ostream* os) { *os << "Game" << run.level << " to " << run.next; }

// Every level of the game, listed so that a lost map or recording fails instead of
// quietly dropping its run.
const LevelRun kLevels[] = {
    {1, "GameWin"},  {2, "GameWin"},  {3, "GameWin"},  {4, "GameWin"},  {5, "GameWin"},
    {6, "GameWin"},  {7, "GameWin"},  {8, "GameWin"},  {9, "GameWin"},  {10, "GameWin"},
    {11, "GameWin"}, {12, "GameWin"}, {13, "GameWin"}, {14, "Credit_Scene"},
};

class Replay : public testing::TestWithParam<LevelRun> {};

TEST_P(Replay, FinishesTheLevelFromAFreshStart) {
    const LevelRun run = GetParam();
    const std::string scene = "Game" + std::to_string(run.level);
    const std::string script = std::string(MIRAGE_TEST_REPLAY_DIR) + "/" + scene + ".txt";
    const std::string map = std::string(MIRAGE_TEST_CONTENT_DIR) + "/levels/" + scene + ".tmj";
    ASSERT_TRUE(std::filesystem::exists(map)) << "no level map " << map;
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

INSTANTIATE_TEST_SUITE_P(Levels, Replay, testing::ValuesIn(kLevels),
                         [](const testing::TestParamInfo<LevelRun>& i) { return "Game" + std::to_string(i.param.level); });

}  // namespace
