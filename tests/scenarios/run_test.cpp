// Runs of the levels: the pinned run files of tests/runs reproduce, one changed input or
// another simulation version, content or outcome is caught and said, and watching a run
// for its digests leaves it as it is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Runs.h"
#include "game/GameClasses.h"
#include "game/frame/Simulation.h"
#include "game/frame/Vocabulary.h"
#include "runtime/RuntimeClasses.h"
#include "runtime/core/ClassInfo.h"
#include "support/GameRegistry.h"

#ifndef MIRAGE_TEST_RUN_DIR
#error "MIRAGE_TEST_RUN_DIR must name the folder of pinned run files"
#endif

namespace {

namespace fs = std::filesystem;

const rt::Registry& registry() { return testing_support::gameRegistry(); }

std::string runFile(int level) { return std::string(MIRAGE_TEST_RUN_DIR) + "/Game" + std::to_string(level) + ".run"; }

std::string readAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class PinnedRun : public testing::TestWithParam<int> {};

TEST_P(PinnedRun, ReproducesItsDigestsAndItsFinish) {
    rt::Run run;
    std::string message;
    ASSERT_TRUE(mirage::readRun(runFile(GetParam()), run, message)) << message;
    EXPECT_EQ(run.scene, "Game" + std::to_string(GetParam()));
    EXPECT_TRUE(run.finished) << "a pinned run reaches the goal flag";
    EXPECT_EQ(mirage::verifyRun(registry(), MIRAGE_TEST_CONTENT_DIR, runFile(GetParam()), message), 0) << message;
    EXPECT_NE(message.find("reproduces its " + std::to_string(run.digests.size()) + " state digests"),
              std::string::npos)
        << message;
}

INSTANTIATE_TEST_SUITE_P(Levels, PinnedRun, testing::Range(1, 15),
                         [](const testing::TestParamInfo<int>& i) { return "Game" + std::to_string(i.param); });

// A copy of a pinned run, edited, and runs made, in a folder of its own.
class EditedRun : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "edited_run_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        text_ = readAll(runFile(1));
        ASSERT_FALSE(text_.empty());
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Replaces the first line starting with `start` by `line`; returns the line replaced.
    std::string replaceLine(const std::string& start, const std::string& line) {
        size_t at = text_.find("\n" + start);
        EXPECT_NE(at, std::string::npos) << start;
        if (at == std::string::npos) return "";
        ++at;
        const size_t end = text_.find('\n', at);
        std::string old = text_.substr(at, end - at);
        text_.replace(at, end - at, line);
        return old;
    }
    int verify(std::string& message) {
        const std::string file = (dir_ / "edited.run").string();
        std::ofstream(file, std::ios::binary) << text_;
        return mirage::verifyRun(registry(), MIRAGE_TEST_CONTENT_DIR, file, message);
    }
    // Plays `options` into a run file of this folder, reads it and checks that it reproduces.
    rt::Run madeRun(rt::HeadlessOptions options, const std::string& name) {
        options.contentDir = MIRAGE_TEST_CONTENT_DIR;
        options.echoLog = false;
        const std::string file = (dir_ / name).string();
        const rt::HeadlessResult made = mirage::recordRun(registry(), options, file);
        EXPECT_EQ(made.exitCode, 0) << made.error;
        rt::Run run;
        std::string message;
        EXPECT_TRUE(mirage::readRun(file, run, message)) << message;
        EXPECT_EQ(mirage::verifyRun(registry(), MIRAGE_TEST_CONTENT_DIR, file, message), 0) << message;
        return run;
    }
    fs::path dir_;
    std::string text_;
};

// One shot fired at frame 1200 becomes a jump: the state first differs in the second
// that frame is in, and every digest before it still holds.
TEST_F(EditedRun, OneChangedInputIsFoundInTheSecondItActsIn) {
    ASSERT_EQ(replaceLine("1200 key B", "1200 key Space"), "1200 key B");
    std::string message;
    EXPECT_EQ(verify(message), 1);
    EXPECT_NE(message.find("the state first differs at second 21 (frame 1260)"), std::string::npos) << message;
}

TEST_F(EditedRun, AnotherVersionContentOrOutcomeIsSaid) {
    struct Case {
        const char* start;
        std::string line;
        std::string expected;
    } cases[] = {
        {"simulation ", "simulation " + std::to_string(kSimulationVersion + 1),
         ("it was played by simulation version " + std::to_string(kSimulationVersion + 1) + ", this build's is " +
          std::to_string(kSimulationVersion))},
        {"content ", "content 0000000000000000", "the content of Game1 differs from the one it was played on"},
        {"scene ", "scene Game99", "the level's content is not here: there is no scene named 'Game99'"},
        {"outcome ", "outcome finished steps 4119 score 510 coins 50 diamonds 0 deaths 0",
         "its outcome is finished, steps 4119, score 510, coins 50, diamonds 0, deaths 0; the replay's finished, "
         "steps 4119, score 510, coins 51"},
    };
    const std::string pinned = text_;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        text_ = pinned;
        replaceLine(c.start, c.line);
        std::string message;
        EXPECT_EQ(verify(message), 1);
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

TEST_F(EditedRun, ABrokenFileIsRefusedWithItsNameAndLine) {
    replaceLine("frames ", "frames 5013x");
    std::string message;
    EXPECT_EQ(verify(message), 2);
    EXPECT_NE(message.find("edited.run: line 10: 'frames' is a whole number"), std::string::npos) << message;
}

// A bot's run, made into a run file and checked: the bot's input is kept in frame order,
// and a run that ends before the goal flag is an unfinished one.
TEST_F(EditedRun, AnUnfinishedRunMadeHeadlessReproduces) {
    rt::HeadlessOptions options;
    options.scene = "Game2";
    options.frames = 400;
    options.inputText = "0 axis Horizontal 1\n300 key Space\n";
    options.driver = [](rt::World&, int frame) { return frame % 50 == 0 ? std::string("key B") : std::string(); };
    const rt::Run run = madeRun(options, "game2.run");
    EXPECT_FALSE(run.finished);
    EXPECT_EQ(run.frames, 400);
    EXPECT_EQ(run.digests.size(), 7u);
}

// Running right into level 1's first walker kills the hero; RESTART plays the level
// again, where he dies the same way.
TEST_F(EditedRun, DeathsAreCountedOnceEach) {
    rt::HeadlessOptions options;
    options.scene = "Game1";
    options.frames = 2500;
    options.inputText = "0 axis Horizontal 1\n900 click \"Restart Button\"\n";
    const rt::Run run = madeRun(options, "deaths.run");
    ASSERT_EQ(run.outcome.size(), 5u);
    EXPECT_EQ(run.outcome[4], (rt::RunCount{"deaths", 2}));
}

// The hero turned round fires shots turned by 180 degrees, which read back as exactly 180
// (the C library's sine of pi is not 0, and they read -180), and the run reproduces.
// scripts/test-builds holds such shots to the same bits in every build: the soldiers of
// the levels' recorded runs fire them.
TEST_F(EditedRun, AShotFiredLeftReproduces) {
    rt::HeadlessOptions options;
    options.scene = "Game1";
    options.frames = 260;
    options.inputText = "0 axis Horizontal 1\n100 axis Horizontal -1\n";
    int halfTurned = 0, shots = 0;
    options.driver = [&](rt::World& world, int frame) {
        std::vector<rt::ObjectRef> found;
        world.findAllWithTag(tag::Bullet1, found);
        for (const rt::ObjectRef& shot : found) {
            ++shots;
            if (shot->rotation().z == 180 && shot->worldAngle() == 180) ++halfTurned;
        }
        return frame >= 160 && frame % 20 == 0 ? std::string("key B") : std::string();
    };
    madeRun(options, "left.run");
    EXPECT_GT(shots, 0);
    EXPECT_EQ(halfTurned, shots);
}

TEST(RunObserver, LeavesTheRunAsItIs) {
    rt::HeadlessOptions plain;
    plain.contentDir = MIRAGE_TEST_CONTENT_DIR;
    plain.scene = "Game1";
    plain.inputFile = std::string(MIRAGE_TEST_REPLAY_DIR) + "/Game1.txt";
    plain.frames = 1500;
    plain.echoLog = false;
    rt::HeadlessOptions watched = plain;
    mirage::RunObserver observer(watched, {{"settings.holdToFire", 0}});
    const rt::HeadlessResult a = rt::runHeadless(registry(), plain);
    const rt::HeadlessResult b = rt::runHeadless(registry(), watched);
    ASSERT_EQ(a.exitCode, 0) << a.error;
    EXPECT_EQ(observer.digests().size(), 25u);
    EXPECT_EQ(a.dump, b.dump);
}

}  // namespace
