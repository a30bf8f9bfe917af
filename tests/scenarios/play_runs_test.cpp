// The runs of levels played in a window: recorded, replayed in a second engine, kept as
// the level's best in the save folder when they beat it (and then verify as a run file),
// never when a full-screen ad stood during them; a damaged best is reported and kept.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/BestRuns.h"
#include "app/RunReplay.h"
#include "app/Runs.h"
#include "game/frame/Simulation.h"
#include "support/RecordedRuns.h"
#include "support/WindowRun.h"

namespace {

namespace fs = std::filesystem;
using testing_support::level1Waiting;
using testing_support::readAll;

class PlayRunsTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "play_runs_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Plays level 1 in a window run with this script until the result screen, and lets
    // its replay finish; the last run as the result screen tells it.
    std::optional<LevelTime> play(const std::string& script, bool toTheFlag = true) {
        testing_support::WindowRun window("Game1", 1280, 720, (dir_ / "progress").string(), true);
        window.setScript(script);
        window.driver().stopAt(std::string(scene::GameWin));
        window.play({}, 30000);
        EXPECT_EQ(window.driver().reached(), toTheFlag);
        window.settle();
        log_.clear();
        for (const auto& line : window.world().log().lines()) log_ += line.text + "\n";
        return window.runs()->lastRun();
    }
    int keptSteps() {
        rt::Run run;
        std::string error;
        if (!mirage::readRun(best().string(), run, error)) return -1;
        return mirage::stepsOf(run);
    }
    fs::path best() const { return dir_ / "runs" / "Game1.run"; }

    fs::path dir_;
    std::string log_;
};

// Each play in a new window (as the game started again), so the bests are read back too.
TEST_F(PlayRunsTest, AFinishedRunIsKeptWhenItBeatsTheBestAndVerifies) {
    struct Case {
        int wait;
        bool newBest;
        int bestBefore;
    } cases[] = {{5, true, -1}, {20, false, 4123}, {0, true, 4123}};
    int kept = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        const std::optional<LevelTime> last = play(level1Waiting(c.wait));
        ASSERT_TRUE(last);
        EXPECT_TRUE(last->finished);
        EXPECT_EQ(last->newBest, c.newBest);
        EXPECT_EQ(last->bestBefore, c.bestBefore);
        EXPECT_EQ(log_.find("did not replay the same"), std::string::npos) << log_;
        if (c.newBest) kept = last->steps;
        EXPECT_EQ(keptSteps(), kept) << "the best run in the save folder";
        std::string message;
        EXPECT_EQ(mirage::verifyRun(testing_support::WindowRun("Game1", 8, 8).registry(), MIRAGE_TEST_CONTENT_DIR,
                                    best().string(), message),
                  0)
            << message;
    }
    EXPECT_EQ(kept, 4119) << "the recorded run's own time, as its headless run takes it";
}

// A level started again after a while in play (its clock, its random numbers and its
// input well on) is recorded from its own start, and its replay from a fresh start agrees.
TEST_F(PlayRunsTest, ALevelStartedAgainInPlayIsRecordedFromItsStart) {
    std::string script = "0 axis Horizontal 1\n40 key B\n290 axis Horizontal 0\n";
    script += "300 call GameControllerScript LevelManager.Loadreplay\n" + level1Waiting(301 + 5);
    const std::optional<LevelTime> last = play(script);
    ASSERT_TRUE(last);
    EXPECT_EQ(log_.find("did not replay the same"), std::string::npos) << log_;
    EXPECT_TRUE(last->newBest);
    EXPECT_EQ(keptSteps(), 4123) << "as the run that waited 5 frames from the level's start";
}

// A rewarded continue: the video stands over the level, which then starts again at the
// checkpoint. Neither the run the ad stood in nor the continued one is kept.
TEST_F(PlayRunsTest, ARunWithAnAdContinueIsNotKept) {
    std::string script = level1Waiting(0);
    script += "600 call GameControllerScript GameOver.SeeAds\n";
    play(script, false);
    EXPECT_FALSE(fs::exists(best()));
}

TEST_F(PlayRunsTest, ADamagedBestIsReportedAndNothingIsLost) {
    fs::create_directories(dir_ / "runs");
    std::ofstream(best(), std::ios::binary) << "mirage-run 2\nsimulation x\n";
    const std::optional<LevelTime> last = play(level1Waiting(0));
    EXPECT_NE(log_.find("the best run " + best().string() + ": line 2"), std::string::npos) << log_;
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->newBest) << "a damaged best is beaten by any finished run";
    EXPECT_EQ(readAll(dir_ / "runs" / "Game1.run.damaged"), "mirage-run 2\nsimulation x\n");
    EXPECT_EQ(keptSteps(), 4119);
}

// The level's next start makes its ghost from the best: the hero's path over every frame
// of the best run, to its finish; none while the ghost setting is 0.
TEST_F(PlayRunsTest, TheGhostIsTheBestRunsHeroUnlessTurnedOff) {
    play(level1Waiting(0));
    rt::Run best;
    std::string error;
    ASSERT_TRUE(mirage::readRun(this->best().string(), best, error)) << error;
    for (const float setting : {-1.0f, 1.0f, 0.0f}) {
        SCOPED_TRACE(setting);
        testing_support::WindowRun window("Game1", 1280, 720, (dir_ / "progress").string(), true);
        if (setting >= 0) window.world().store().setFloat(key::ghost, setting);
        EXPECT_EQ(window.runs()->ghost(1), nullptr) << "none before the level's first frame";
        window.play({}, 2);
        window.settle();
        const GhostPath* ghost = window.runs()->ghost(1);
        ASSERT_EQ(ghost != nullptr, setting != 0);
        if (!ghost) continue;
        EXPECT_EQ(window.runs()->ghost(2), nullptr) << "another level's";
        EXPECT_EQ(ghost->frames.size(), static_cast<size_t>(best.frames));
        EXPECT_EQ(ghost->finishedAtStep, 4119);
        EXPECT_FALSE(ghost->sprites.empty());
        EXPECT_GT(ghost->frames[600].partCount, 0);
        EXPECT_EQ(window.runs()->bestSteps(1), 4119);
    }
}

// RACE: the next start of the run's level has that run's ghost, whatever the best; a run
// of another simulation version or other content is refused with the reason.
TEST_F(PlayRunsTest, ARacedRunIsTheGhostAndAnUnplayableOneIsRefused) {
    rt::Run pinned;
    std::string error;
    ASSERT_TRUE(mirage::readRun(std::string(MIRAGE_TEST_RUN_DIR) + "/Game1.run", pinned, error)) << error;
    testing_support::WindowRun window("Game1", 1280, 720, (dir_ / "progress").string(), true);
    struct Case {
        const char* what;
        int simulation;
        uint64_t content;
        const char* why;
    } refused[] = {
        {"another version", kSimulationVersion + 1, pinned.content, "it was played by simulation version"},
        {"other content", kSimulationVersion, pinned.content ^ 1, "the content of Game1 differs"},
    };
    for (const Case& c : refused) {
        rt::Run run = pinned;
        run.simulation = c.simulation;
        run.content = c.content;
        std::string why;
        EXPECT_FALSE(window.runs()->raceNext(run, why)) << c.what;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    std::string why;
    ASSERT_TRUE(window.runs()->raceNext(pinned, why)) << why;
    window.play({}, 2);
    window.settle();
    const GhostPath* ghost = window.runs()->ghost(1);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->frames.size(), static_cast<size_t>(pinned.frames));
    EXPECT_EQ(window.runs()->bestSteps(1), -1) << "a raced run is no best";
}

TEST_F(PlayRunsTest, SharingWritesTheLastRunAsAFileThatVerifies) {
    testing_support::WindowRun window("Game1", 1280, 720, (dir_ / "progress").string(), true);
    window.setScript(level1Waiting(0));
    window.driver().stopAt(std::string(scene::GameWin));
    window.play({}, 30000);
    std::string message;
    window.settle();
    ASSERT_TRUE(window.runs()->shareLastRun(message)) << message;
    const std::string file = message.substr(message.find(dir_.string()));
    EXPECT_TRUE(file.starts_with((dir_ / "shared" / "Game1-").string())) << message;
    std::string verdict;
    EXPECT_EQ(mirage::verifyRun(window.registry(), MIRAGE_TEST_CONTENT_DIR, file, verdict), 0) << verdict;
}

// A browser starts before a level's map has come, and the level's content digest cannot
// be taken without it: a best read then is the best until the map is here, and only then
// judged, as this content's (kept) or another's (beaten by any run, moved aside).
TEST_F(PlayRunsTest, ABestReadBeforeItsLevelsFilesIsJudgedOnceTheyCome) {
    rt::Run pinned;
    std::string error;
    ASSERT_TRUE(mirage::readRun(std::string(MIRAGE_TEST_RUN_DIR) + "/Game1.run", pinned, error)) << error;
    for (const bool ours : {true, false}) {
        SCOPED_TRACE(ours ? "this content's" : "another content's");
        fs::create_directories(dir_ / "runs");
        fs::copy_file(std::string(MIRAGE_TEST_RUN_DIR) + "/Game1.run", best(), fs::copy_options::overwrite_existing);
        bool here = false;
        int judged = 0;
        mirage::BestRuns bests(
            dir_.string(),
            [&](const rt::Run&, std::string& why) {
                ++judged;
                why = "the content of Game1 differs";
                return ours;
            },
            [](const std::string&) {}, [&](const std::string&) { return here; });
        bests.load();
        ASSERT_TRUE(bests.best(1)) << "the best while its level's map is on its way";
        EXPECT_EQ(judged, 0);
        here = true;
        EXPECT_EQ(bests.best(1) != nullptr, ours);
        EXPECT_EQ(bests.best(1) != nullptr, ours);
        EXPECT_EQ(judged, 1) << "judged once";
        rt::Run slower = pinned;
        for (rt::RunCount& c : slower.outcome)
            if (c.name == "steps") c.value += 50;
        EXPECT_EQ(bests.beats(1, slower), !ours);
        if (!ours) {
            EXPECT_TRUE(bests.keep(1, slower));
            EXPECT_EQ(readAll(dir_ / "runs" / "Game1.run.old"), readAll(std::string(MIRAGE_TEST_RUN_DIR) + "/Game1.run"));
        }
    }
}

// The replay of a run in slices of a few frames is the replay in one go.
TEST(RunReplay, InSlicesGivesTheDigestsOfOneGo) {
    rt::Run run;
    std::string error;
    ASSERT_TRUE(mirage::readRun(std::string(MIRAGE_TEST_RUN_DIR) + "/Game2.run", run, error)) << error;
    testing_support::WindowRun window("Menu", 8, 8);
    mirage::RunReplay whole(window.registry(), MIRAGE_TEST_CONTENT_DIR, run, true);
    mirage::RunReplay sliced(window.registry(), MIRAGE_TEST_CONTENT_DIR, run, true);
    while (whole.advance(1e9)) {
    }
    int slices = 0;
    while (sliced.advanceFrames(7)) ++slices;
    EXPECT_GT(slices, 100);
    EXPECT_EQ(sliced.digests(), run.digests);
    EXPECT_EQ(whole.digests(), run.digests);
    EXPECT_EQ(sliced.outcome(), run.outcome);
    EXPECT_EQ(sliced.ghostPath().frames.size(), static_cast<size_t>(run.frames));
    EXPECT_EQ(sliced.ghostPath().parts.size(), whole.ghostPath().parts.size());
    EXPECT_EQ(sliced.ghostPath().finishedAtStep, run.outcome.front().value);
}

}  // namespace
