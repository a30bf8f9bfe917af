// Run files: what the writer writes reads back the same, every damaged file is refused with
// the line and the reason, and the content digest follows a scene's own files and the
// shared ones, not the other scenes'.
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/content/Content.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/host/ContentDigest.h"
#include "runtime/host/Digest.h"
#include "runtime/host/InputScript.h"
#include "runtime/host/RunFile.h"

namespace {

// The one run the parser tests start from. Its values sit at the edges of what the format must
// carry, and the expected messages further down quote its written text and line numbers, so a
// change here means going through those tables too.
rt::Run sampleRun() {
    rt::Run run;
    run.simulation = 3;
    run.scene = "Game2";
    run.content = 0x0123456789abcdefull;
    // The largest 64-bit value, 2^64 - 1. One more, 18446744073709551616, is the refused "seed too
    // big" case below.
    run.seed = 18446744073709551615ull;
    // Has no exact decimal form, so it reads back equal only if enough digits are written: the
    // file holds 0.016666666666666666.
    run.frameTime = 1.0 / 60.0;
    run.step = 0.02f;
    run.screenWidth = 1560;
    run.screenHeight = 720;
    // In the order left, top, right, bottom. The top and bottom differ, so swapped edges would
    // show.
    run.safeArea = {0, 30, 0, 12.5f};
    // Not a multiple of 60, so the last digest falls due at the end of the run and not on the
    // regular beat. Input frames count from 0, which makes 129 the last one a command may name.
    run.frames = 130;
    run.keysAsReached = true;
    run.settings = {{"settings.holdToFire", 1}, {"settings.reducedFlashing", 0}};
    // A letter outside ASCII, quotes and a backslash: the writer has to escape the last two, and
    // the reader has to undo it.
    run.player = "Zoë \"Z\" \\ 7";
    run.finished = true;
    run.outcome = {{"steps", 99}, {"score", 40}, {"deaths", 0}};
    run.input = {"0 axis Horizontal 1", "0 key B", "12 press \"Jump Button\"", "12 release \"Jump Button\""};
    // One digest for each frame that is due in 130 frames. The values check padding and width: 1
    // is written as 0000000000000001, 42 as 000000000000002a.
    run.digests = {{60, 1}, {120, 0xffffffffffffffffull}, {130, 42}};
    return run;
}

TEST(RunFile, WhatIsWrittenReadsBackTheSame) {
    const rt::Run run = sampleRun();
    const std::string text = rt::writeRun(run);
    rt::Run back;
    std::string error;
    // Fatal on failure, since the comparisons below mean nothing on a run that was not read.
    ASSERT_TRUE(rt::parseRun(text, "a.run", back, error)) << error << "\n" << text;
    EXPECT_EQ(back.simulation, run.simulation);
    EXPECT_EQ(back.scene, run.scene);
    EXPECT_EQ(back.content, run.content);
    EXPECT_EQ(back.seed, run.seed);
    EXPECT_EQ(back.frameTime, run.frameTime) << "the frame time reads back to the last bit";
    EXPECT_EQ(back.step, run.step);
    EXPECT_EQ(back.screenWidth, 1560);
    EXPECT_EQ(back.screenHeight, 720);
    EXPECT_EQ(back.safeArea.top, 30);
    EXPECT_EQ(back.safeArea.bottom, 12.5f);
    EXPECT_EQ(back.frames, run.frames);
    EXPECT_TRUE(back.keysAsReached);
    EXPECT_TRUE(back.script().starts_with(rt::kWindowRecording)) << "its keys replay as they reached the game";
    EXPECT_EQ(back.settings, run.settings);
    EXPECT_EQ(back.player, run.player);
    EXPECT_EQ(back.finished, run.finished);
    EXPECT_EQ(back.outcome, run.outcome);
    EXPECT_EQ(back.input, run.input);
    EXPECT_EQ(back.digests, run.digests);
    // Writing the parsed run again must give the same text, which also covers what has no check of
    // its own above, such as the left and right safe edges.
    EXPECT_EQ(rt::writeRun(back), text);
    // The step is a float: printed with the digits of a double it would be 0.0199999995..., so the
    // writer has to stop at the shortest form that reads back the same.
    EXPECT_NE(text.find("\nstep 0.02\n"), std::string::npos) << "numbers are written short:\n" << text;
}

// A run of format 1, before the safe area: it reads, as a run on a whole screen.
TEST(RunFile, AFileOfTheFirstFormatStillReads) {
    std::string text = rt::writeRun(sampleRun());
    text.replace(text.find("mirage-run 2"), 12, "mirage-run 1");
    const size_t at = text.find("safe-area");
    // The + 1 takes the line break along with the line, so no blank line is left in the header.
    // The line has to go because format 1 refuses 'safe-area' as an unknown header line.
    text.erase(at, text.find('\n', at) + 1 - at);
    rt::Run run;
    std::string error;
    ASSERT_TRUE(rt::parseRun(text, "old.run", run, error)) << error;
    EXPECT_EQ(run.safeArea.top, 0);
    EXPECT_EQ(run.frames, 130);
}

// The argument is the run's number of frames. A run of 61 has digests at 60 and at its end, 61;
// when the end is itself a multiple of 60, as in 180, it is listed once.
TEST(RunFile, DigestsAreDueEverySixtyFramesAndAtTheEnd) {
    EXPECT_EQ(rt::Run::digestFrames(1), (std::vector<int>{1}));
    EXPECT_EQ(rt::Run::digestFrames(60), (std::vector<int>{60}));
    EXPECT_EQ(rt::Run::digestFrames(61), (std::vector<int>{60, 61}));
    EXPECT_EQ(rt::Run::digestFrames(180), (std::vector<int>{60, 120, 180}));
}

// The input's script keeps the file's line numbers, so a bad command is named where it is.
TEST(RunFile, ABadInputCommandIsNamedByItsLineInTheFile) {
    std::string text = rt::writeRun(sampleRun());
    const size_t at = text.find("12 press");
    text.replace(at, 8, "12 prod");
    rt::Run run;
    std::string error;
    ASSERT_FALSE(rt::parseRun(text, "a.run", run, error));
    EXPECT_NE(error.find("a.run: line 19: unknown command 'prod'"), std::string::npos) << error;
}

// Each case edits the sample file: `from` (a whole line, or "" for the end of the file)
// becomes `to`; the file is refused with the line and words given.
TEST(RunFile, DamagedFilesAreRefusedWithTheLineAndTheReason) {
    // The expected lines follow the sample's layout: format 1, content 4, seed 5, frame time 6,
    // step 7, screen 8, safe area 9, frames 10, keys 11, settings 12 and 13, player 14, outcome
    // 15, 'input' 16, commands 17 to 20, 'digests' 21, digests 22 to 24.
    struct Case {
        const char* what;
        std::string from, to;
        const char* expected;
    } cases[] = {
        {"not a run file", "mirage-run 2", "{\"scene\": 1}", "line 1: a run file starts with 'mirage-run 2'"},
        {"a newer format", "mirage-run 2", "mirage-run 3", "line 1: format version '3' is not one this build reads"},
        {"no safe area", "safe-area 0,30,0,12.5\n", "", "line 15: the header has no 'safe-area' line before 'input'"},
        {"bad safe area", "safe-area 0,30,0,12.5", "safe-area 0,30,0", "line 9: 'safe-area' is 'safe-area LEFT,TOP"},
        {"a safe area in format 1", "mirage-run 2", "mirage-run 1", "line 9: unknown header line 'safe-area'"},
        {"bad screen change", "12 press", "11 screen 1280x0\n12 press", "line 19: 'screen' is 'screen WIDTHxHEIGHT'"},
        {"unknown header line", "keys reached", "keys reached\nassist slow", "line 12: unknown header line 'assist'"},
        {"header line twice", "seed 18446744073709551615", "seed 1\nseed 2", "line 6: 'seed' is given twice"},
        {"missing header line", "screen 1560x720\n", "", "line 15: the header has no 'screen' line before 'input'"},
        {"seed too big", "seed 18446744073709551615", "seed 18446744073709551616",
         "line 5: the seed is a whole number of 64 bits"},
        {"huge frame count", "frames 130", "frames 99999999999999999999", "line 10: 'frames' is a whole number"},
        {"no frames", "frames 130", "frames 0", "line 10: 'frames' is a whole number from 1"},
        {"not a number", "frame-time 0.016666666666666666", "frame-time nan", "line 6: 'frame-time' is seconds"},
        {"no step", "step 0.02", "step 0", "line 7: 'step' is seconds above 0"},
        {"bad screen", "screen 1560x720", "screen 1560x", "line 8: 'screen' is WIDTHxHEIGHT"},
        {"short digest", "content 0123456789abcdef", "content 0123", "line 4: 'content' is 16 hexadecimal digits"},
        {"unquoted name", "player \"Zoë \\\"Z\\\" \\\\ 7\"", "player Zoe", "line 14: 'player' is the player's name"},
        {"bad outcome", "outcome finished steps 99 score 40 deaths 0", "outcome won steps 99",
         "line 15: 'outcome' is 'outcome finished|unfinished"},
        {"outcome twice", "outcome finished steps 99 score 40 deaths 0", "outcome finished steps 9 steps 9",
         "line 15: the outcome 'steps' is given twice"},
        {"setting twice", "setting settings.reducedFlashing 0", "setting settings.holdToFire 0",
         "line 13: the setting 'settings.holdToFire' is given twice"},
        {"input out of order", "12 release \"Jump Button\"", "3 release \"Jump Button\"",
         "line 20: frame 3 comes after frame 12: input lines are in frame order"},
        {"input past the end", "12 release \"Jump Button\"", "130 release \"Jump Button\"",
         "line 20: frame 130 is past the run's last frame (129)"},
        {"input without a frame", "0 key B", "key B", "line 18: an input line starts with its frame number"},
        {"digest out of order", "60 0000000000000001\n120 ffffffffffffffff", "120 ffffffffffffffff\n60 0000000000000001",
         "line 22: the digest of frame 120 where frame 60's is due"},
        {"digest missing", "120 ffffffffffffffff\n", "", "line 23: the digest of frame 130 where frame 120's is due"},
        {"digest not hexadecimal", "130 000000000000002a", "130 00000000000000zz", "line 24: a digest line is"},
        {"line after the digests", "130 000000000000002a", "130 000000000000002a\n190 0000000000000000",
         "line 25: a line after the last digest (frame 130)"},
    };
    const std::string sample = rt::writeRun(sampleRun());
    // Checks with EXPECT, so one wrong message does not keep the remaining cases from running. A
    // fresh Run each time keeps what an earlier case parsed out of the next.
    auto refused = [](const std::string& text, const std::string& expected) {
        rt::Run run;
        std::string error;
        EXPECT_FALSE(rt::parseRun(text, "broken.run", run, error)) << text;
        EXPECT_TRUE(error.starts_with("broken.run: line ")) << error;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy for each case, so that the edits do not pile up.
        std::string text = sample;
        const size_t at = text.find(c.from);
        // If the writer's format changes and the text to edit is gone, the test stops here with
        // that text; replace() at npos would throw instead.
        ASSERT_NE(at, std::string::npos) << c.from;
        refused(text.replace(at, c.from.size(), c.to), c.expected);
    }
    // A file cut short: it ends just before `end`, with `tail` after the cut.
    struct Cut {
        const char* end;
        // An unfinished last line. The open quote in it is not what gets reported: the missing
        // 'digests' is, on the line after.
        const char* tail;
        const char* expected;
    } cuts[] = {
        {"mirage-run", "", "line 1: the file is empty"},
        {"player", "", "line 14: the file ends in its header, before 'input'"},
        {"12 press", "12 press \"Jump", "line 20: the file ends in its input, before 'digests'"},
        {"130 000000000000002a", "", "line 24: the file ends before the digest of frame 130"},
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.end);
        refused(sample.substr(0, sample.find(c.end)) + c.tail, c.expected);
    }
}

TEST(Digest, HexReadsBackAndRefusesAnythingElse) {
    uint64_t v = 0;
    EXPECT_EQ(rt::Digest::hex(0x00ab00000000cd01ull), "00ab00000000cd01");
    EXPECT_TRUE(rt::Digest::fromHex("00ab00000000cd01", v));
    EXPECT_EQ(v, 0x00ab00000000cd01ull);
    // Exactly 16 lower-case digits are accepted: here are none, capitals, 15, 17, and a minus
    // sign. The last has the right length, so counting characters would not be enough to refuse
    // it.
    for (const char* bad : {"", "00AB00000000CD01", "00ab00000000cd0", "00ab00000000cd012", "-0ab00000000cd01"})
        EXPECT_FALSE(rt::Digest::fromHex(bad, v)) << bad;
    // FNV-1a 64 of "a", as the algorithm's authors list it: the same on every build.
    rt::Digest d;
    d.bytes("a", 1);
    EXPECT_EQ(d.value(), 0xaf63dc4c8601ec8cull);
}

// Gives each test a content folder of its own on disk: two scenes with a map each, a shared
// template and a picture. Tests change files between digests to see which of them count.
class ContentDigestTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "content_digest_XXXXXX").string();
        // mkdtemp writes the folder's real name over the X's in the string, so the path is taken
        // from it only afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        std::filesystem::create_directories(root_ / "levels");
        std::filesystem::create_directories(root_ / "prefabs");
        write("scenes.json", R"({"scenes": [{"name": "A", "file": "levels/A.tmj"}, {"name": "B", "file": "levels/B.tmj"}]})");
        write("levels/A.tmj", "{}");
        write("levels/B.tmj", "{}");
        write("prefabs/Coin.json", "{}");
        write("sprites.png", "picture");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    // Replaces the whole file. The stream is a temporary that closes at the end of the statement,
    // so the text is on disk before the next digest reads it. The folder must exist already.
    void write(const std::string& file, const std::string& text) { std::ofstream(root_ / file) << text; }
    // Builds a new Content on every call, so the digest comes from the files as they are now and
    // not from anything an earlier call loaded. Its checks are EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    uint64_t digestOf(const std::string& scene) {
        rt::Registry registry;
        rt::Content content(root_.string(), registry);
        rt::Problems problems;
        EXPECT_TRUE(content.loadSceneList(problems));
        uint64_t digest = 0;
        std::string error;
        EXPECT_TRUE(rt::contentDigest(content, scene, digest, error)) << error;
        return digest;
    }
    std::filesystem::path root_;
};

TEST_F(ContentDigestTest, FollowsTheScenesOwnFileAndTheSharedOnesOnly) {
    const uint64_t a = digestOf("A");
    // Both maps hold the same "{}", so the digest must take in more than the bytes of the map.
    EXPECT_NE(a, digestOf("B"));
    write("levels/B.tmj", "{\"changed\": 1}");
    EXPECT_EQ(digestOf("A"), a) << "another scene's map";
    write("sprites.png", "another picture");
    EXPECT_EQ(digestOf("A"), a) << "a picture";
    // The same JSON with one space more: the digest goes by the file's bytes, not by what they
    // parse to.
    write("levels/A.tmj", "{ }");
    const uint64_t own = digestOf("A");
    EXPECT_NE(own, a) << "the scene's own map";
    write("prefabs/Coin.json", "{\"x\": 1}");
    // Compared with `own`, not `a`: the map has changed since `a` was taken, so a difference from
    // `a` would prove nothing about the template.
    EXPECT_NE(digestOf("A"), own) << "a template";
}

// A browser downloads a scene's own file when the scene is first asked for: before it is
// here, a digest would be of other content.
TEST_F(ContentDigestTest, ASceneWhoseOwnFileIsNotHereHasNone) {
    rt::Registry registry;
    rt::Content content(root_.string(), registry);
    rt::Problems problems;
    ASSERT_TRUE(content.loadSceneList(problems));
    // Removed only after the list is loaded, so the scene is still known and the error can name
    // its file.
    std::filesystem::remove(root_ / "levels" / "A.tmj");
    uint64_t digest = 0;
    std::string error;
    EXPECT_FALSE(rt::contentDigest(content, "A", digest, error));
    EXPECT_EQ(error, "the file 'levels/A.tmj' of A is not here");
}

TEST_F(ContentDigestTest, ASceneNotInTheListIsNamed) {
    rt::Registry registry;
    rt::Content content(root_.string(), registry);
    rt::Problems problems;
    ASSERT_TRUE(content.loadSceneList(problems));
    uint64_t digest = 0;
    std::string error;
    EXPECT_FALSE(rt::contentDigest(content, "C", digest, error));
    EXPECT_NE(error.find("no scene named 'C'"), std::string::npos) << error;
}

}  // namespace
