// The command line as `mirage` reads it: what each option sets, what wins when several modes
// are asked for, and that bad values stop the program with exit code 2 and a message naming
// the option and the value.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace {

// What one run of the parser left behind. An empty exit means the program goes on; otherwise it
// holds the exit code, and err or out the text printed.
struct Parsed {
    std::optional<int> exit;
    mirage::CommandLine line;
    std::string out, err;
};

Parsed parse(const std::vector<std::string>& args) {
    // The pointers borrow the strings of args, so args must outlive the call to the parser. Slot 0
    // is the program's name, as in a real argv.
    std::vector<const char*> argv{"mirage"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    Parsed p;
    // Set before parsing, as a value the parser is handed. A test can then tell whether the
    // environment or an option replaced it.
    p.line.run.contentDir = "default-content";
    std::ostringstream out, err;
    p.exit = mirage::parseCommandLine(static_cast<int>(argv.size()), argv.data(), p.line, out, err);
    p.out = out.str();
    p.err = err.str();
    return p;
}

// Left, top, right, bottom: comparable and printable.
std::array<float, 4> insets(const rt::World::Insets& i) { return {i.left, i.top, i.right, i.bottom}; }

// The environment must not decide these tests unless one sets it on purpose.
class CommandLineTest : public testing::Test {
protected:
    void SetUp() override {
        unsetenv("MIRAGE_CONTENT");
        unsetenv("MIRAGE_STORE");
    }
    // Clears the variables again after the test, so a value one test sets cannot reach whatever
    // runs later in the same process.
    void TearDown() override { SetUp(); }
};

TEST_F(CommandLineTest, NoArgumentsPlaysWithTheDefaults) {
    Parsed p = parse({});
    ASSERT_FALSE(p.exit) << p.err;
    // The time step and the seed are compared with a fresh CommandLine instead of with literals,
    // so changing a default does not break this test.
    mirage::CommandLine defaults;
    EXPECT_EQ(p.line.mode, mirage::Mode::Play);
    EXPECT_EQ(p.line.run.contentDir, "default-content");
    // Tells a frame count that was asked for from the default one, which the number alone could
    // not do.
    EXPECT_FALSE(p.line.framesGiven);
    EXPECT_EQ(p.line.run.dt, defaults.run.dt);
    EXPECT_EQ(p.line.run.seed, defaults.run.seed);
    EXPECT_EQ(p.line.run.screenWidth, 0);
    EXPECT_EQ(p.line.run.screenHeight, 0);
    EXPECT_EQ(insets(p.line.run.safeArea), (std::array<float, 4>{})) << "a desktop keeps no margin";
    EXPECT_TRUE(p.line.jumps.empty());
}

TEST_F(CommandLineTest, EveryOptionReachesItsField) {
    // The seed is 2^64 - 1, the largest value 64 unsigned bits hold, so a parser that went through
    // a signed or floating type would fail here. --autoplay is present because --jump is refused
    // without it.
    Parsed p = parse({"--headless", "--scene", "Game3", "--frames", "30000", "--dt", "0.02", "--seed",
                      "18446744073709551615", "--window", "1280x720", "--input", "in.txt", "--record", "out.txt",
                      "--store", "save.json", "--dump", "-", "--until", "GameWin", "--autoplay", "--jump", "12.5,-3",
                      "--jump", "40", "--content", "elsewhere", "--screenshot", "shot.png", "--safe-area", "80,0,44.5,21"});
    ASSERT_FALSE(p.exit) << p.err;
    const mirage::CommandLine& l = p.line;
    EXPECT_EQ(l.mode, mirage::Mode::Headless);
    EXPECT_EQ(l.run.scene, "Game3");
    EXPECT_TRUE(l.framesGiven);
    EXPECT_EQ(l.frames, 30000);
    // An exact comparison is right here: the text 0.02 must give the same double as the literal
    // 0.02.
    EXPECT_EQ(l.run.dt, 0.02);
    EXPECT_EQ(l.run.seed, 18446744073709551615ull);
    EXPECT_EQ(l.run.screenWidth, 1280);
    EXPECT_EQ(l.run.screenHeight, 720);
    EXPECT_EQ(l.run.inputFile, "in.txt");
    EXPECT_EQ(l.run.recordFile, "out.txt");
    EXPECT_EQ(l.run.storeFile, "save.json");
    // The dash is kept as it was typed; the parser does not turn it into anything else.
    EXPECT_EQ(l.dumpFile, "-");
    EXPECT_EQ(l.untilScene, "GameWin");
    EXPECT_TRUE(l.autoplay);
    // Unlike other repeated options, --jump collects: 12.5,-3 gives two entries and the later 40 a
    // third, in the order they were typed.
    EXPECT_EQ(l.jumps, (std::vector<float>{12.5f, -3.0f, 40.0f})) << "commas and repeats both add positions";
    EXPECT_EQ(l.run.contentDir, "elsewhere");
    EXPECT_EQ(l.screenshot, "shot.png");
    EXPECT_EQ(insets(l.run.safeArea), (std::array<float, 4>{80, 0, 44.5f, 21}));
}

TEST_F(CommandLineTest, ARepeatedOptionKeepsItsLastValue) {
    // The two options are interleaved, so each has to keep its own last value: Game2 and 7,
    // whatever stands between the repeats.
    Parsed p = parse({"--scene", "Game1", "--frames", "5", "--scene", "Game2", "--frames", "7"});
    ASSERT_FALSE(p.exit) << p.err;
    EXPECT_EQ(p.line.run.scene, "Game2");
    EXPECT_EQ(p.line.frames, 7);
}

TEST_F(CommandLineTest, TheEnvironmentGivesContentAndStoreUnlessAnOptionDoes) {
    // The last argument, 1, makes setenv overwrite a value that is already there.
    setenv("MIRAGE_CONTENT", "env-content", 1);
    setenv("MIRAGE_STORE", "env-store", 1);
    Parsed fromEnv = parse({});
    ASSERT_FALSE(fromEnv.exit) << fromEnv.err;
    EXPECT_EQ(fromEnv.line.run.contentDir, "env-content");
    EXPECT_EQ(fromEnv.line.run.storeFile, "env-store");
    // The variables are still set here, which is the point: contentDir goes from the preset
    // default to env-content without an option, and to mine with one. An option beats the
    // environment, and the environment beats the preset.
    Parsed given = parse({"--content", "mine", "--store", "my-store"});
    ASSERT_FALSE(given.exit) << given.err;
    EXPECT_EQ(given.line.run.contentDir, "mine");
    EXPECT_EQ(given.line.run.storeFile, "my-store");
}

TEST_F(CommandLineTest, TheFirstModeAskedForWins) {
    struct Case {
        std::vector<std::string> args;
        mirage::Mode mode;
    };
    // The winner follows a fixed rank, not the place on the line: in the first row --headless
    // stands first and --classes last, and Classes wins. The rows compare neighbours in that rank,
    // such as Validate over TiledTypes and TiledTypes over Headless. --import, --race and a lone
    // --record choose no mode of their own, so those rows stay at Play.
    const Case cases[] = {
        {{"--headless", "--scene", "Demo", "--validate", "--classes"}, mirage::Mode::Classes},
        {{"--validate", "--systems"}, mirage::Mode::Systems},
        {{"--tiled-types", "out", "--validate"}, mirage::Mode::Validate},
        {{"--headless", "--tiled-types", "out"}, mirage::Mode::TiledTypes},
        {{"--watch", "b.run", "--verify", "a.run", "--headless"}, mirage::Mode::Verify},
        {{"--headless", "--scene", "Demo", "--watch", "b.run"}, mirage::Mode::Watch},
        {{"--headless", "--scene", "Demo", "--export", "p.json"}, mirage::Mode::Export},
        {{"--import", "p.json"}, mirage::Mode::Play},
        {{"--headless", "--scene", "Demo", "--run-out", "a.run"}, mirage::Mode::Headless},
        {{"--scene", "Demo", "--headless"}, mirage::Mode::Headless},
        {{"--scene", "Demo", "--record", "r.txt"}, mirage::Mode::Play},
        {{"--race", "a.run"}, mirage::Mode::Play},
        // Outside a window --record and --input go together: a replay that is recorded again.
        {{"--headless", "--scene", "Demo", "--record", "r.txt", "--input", "i.txt"}, mirage::Mode::Headless},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.args);
        // A refused line ends the test, since its mode would mean nothing. The arguments are
        // printed because every row fails on the same source line.
        ASSERT_FALSE(p.exit) << testing::PrintToString(c.args) << ": " << p.err;
        EXPECT_EQ(p.line.mode, c.mode) << testing::PrintToString(c.args);
    }
}

TEST_F(CommandLineTest, BadArgumentsExitWithTwoAndSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string message;  // part of what is printed
    };
    // Each row should have one thing wrong, so that the message can only be about that: the
    // malformed --jump lists come with --autoplay, because without it the missing option would be
    // a second error. The limits are one step past the largest value taken: 2147483648 is 2^31,
    // one above the largest int, and 18446744073709551616 is 2^64. A negative frame count is a
    // whole number out of range, while a seed takes no sign at all, so -1 and +1 both fail as
    // numbers. --dt=-inf uses the joined form, which keeps a value with a leading dash attached to
    // its option.
    const Case cases[] = {
        // Numbers are whole tokens, finite and in range.
        {{"--dt", "nan"}, "--dt: 'nan' is not a finite number"},
        {{"--dt", "inf"}, "--dt: 'inf' is not a finite number"},
        {{"--dt=-inf"}, "--dt: '-inf' is not a finite number"},
        {{"--dt", "1e999"}, "--dt: '1e999' is out of range"},
        {{"--dt", "0"}, "--dt: '0' is not above 0"},
        {{"--dt", "-0.02"}, "--dt: '-0.02' is not above 0"},
        {{"--dt", "0.02s"}, "--dt: '0.02s' is not a number"},
        {{"--dt", ""}, "--dt: '' is not a number"},
        {{"--frames", "12abc"}, "--frames: '12abc' is not a whole number"},
        {{"--frames", "1e308"}, "--frames: '1e308' is not a whole number"},
        {{"--frames", "2.5"}, "--frames: '2.5' is not a whole number"},
        {{"--frames", " 5"}, "--frames: ' 5' is not a whole number"},
        {{"--frames", "-1"}, "--frames: '-1' is out of range"},
        {{"--frames", "2147483648"}, "--frames: '2147483648' is out of range"},
        {{"--seed", "-1"}, "--seed: '-1' is not a whole number"},
        {{"--seed", "+1"}, "--seed: '+1' is not a whole number"},
        {{"--seed", "18446744073709551616"}, "--seed: '18446744073709551616' is out of range"},
        {{"--window", "1280"}, "--window: '1280' is not WIDTHxHEIGHT"},
        {{"--window", "1280x"}, "--window: '1280x' is not WIDTHxHEIGHT"},
        {{"--window", "0x720"}, "--window: '0x720' is not WIDTHxHEIGHT"},
        {{"--window", "1280x720x2"}, "--window: '1280x720x2' is not WIDTHxHEIGHT"},
        {{"--safe-area", "80,0,80"}, "--safe-area: '80,0,80' is not L,T,R,B"},
        {{"--safe-area", "1,2,3,4,5"}, "--safe-area: '1,2,3,4,5' is not L,T,R,B"},
        {{"--safe-area", "0,-8,0,0"}, "--safe-area: '-8' is below 0"},
        {{"--safe-area", "0,0,inf,0"}, "--safe-area: 'inf' is not a finite number"},
        {{"--safe-area", "0,,0,0"}, "--safe-area: '' is not a number"},
        {{"--safe-area", "0;0;0;0"}, "--safe-area: '0;0;0;0' is not L,T,R,B"},
        {{"--autoplay", "--jump", "3,nan"}, "--jump: 'nan' is not a finite number"},
        {{"--autoplay", "--jump", "3,,4"}, "--jump: '' is not a number"},
        {{"--autoplay", "--jump", "3,"}, "--jump: '' is not a number"},
        {{"--autoplay", "--jump", "3", "4"}, "4"},
        // Options and their company.
        {{"--jump", "3"}, "--jump requires --autoplay"},
        {{"--import", "p.json", "--headless", "--scene", "Demo"}, "--import shows the file in the game's window"},
        {{"--import", "p.json", "--export", "q.json"}, "--import shows the file in the game's window"},
        {{"--input", ""}, "--input: an empty path names no file"},
        {{"--record", ""}, "--record: an empty path names no file"},
        {{"--headless", "--scene", "Demo", "--dump", ""}, "--dump: an empty path names no file"},
        {{"--screenshot", ""}, "--screenshot: an empty path names no file"},
        {{"--frame-log", ""}, "--frame-log: an empty path names no file"},
        {{"--tiled-types", ""}, "--tiled-types: an empty path names no file"},
        {{"--verify", ""}, "--verify: an empty path names no file"},
        {{"--watch", ""}, "--watch: an empty path names no file"},
        {{"--race", "a.run", "--headless", "--scene", "Game1"}, "--race plays in a window: leave out --headless"},
        {{"--race", "a.run", "--record", "r.txt"}, "--race keeps the level's runs, which --record cannot do"},
        {{"--headless", "--scene", "Demo", "--run-out", ""}, "--run-out: an empty path names no file"},
        {{"--scene", "Demo", "--run-out", "a.run"}, "--run-out writes a headless run: add --headless"},
        {{"--bogus"}, "--bogus"},
        {{"Game1"}, "Game1"},
        {{"--scene"}, "--scene"},
        {{"--headless"}, "--headless needs --scene NAME"},
        {{"--screenshot", "a.png", "--frames", "0"}, "--screenshot needs at least one frame"},
        {{"--record", "r.txt", "--input", "i.txt"}, "cannot take an --input script too"},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.args);
        // Asserted, not just expected, because the next line reads the optional, which must not be
        // empty then.
        ASSERT_TRUE(p.exit) << testing::PrintToString(c.args) << " was accepted";
        EXPECT_EQ(*p.exit, 2) << testing::PrintToString(c.args);
        // Only a part of the message is searched for, so the wording around it may change without
        // touching the table.
        EXPECT_NE(p.err.find(c.message), std::string::npos)
            << testing::PrintToString(c.args) << " printed: " << p.err;
        // rfind with position 0 can match only at the very start, so this checks that the message
        // begins with the program's name.
        EXPECT_EQ(p.err.rfind("mirage: ", 0), 0u) << p.err;
        // Errors go to the error stream alone, so a script that reads the output never takes a
        // message for a result.
        EXPECT_TRUE(p.out.empty()) << p.out;
    }
}

TEST_F(CommandLineTest, NumbersAtTheEdgesOfTheirRangeAreTaken) {
    struct Case {
        std::vector<std::string> args;
        // A test of the parsed line instead of an expected number, because the rows look at fields
        // of different types.
        std::function<bool(const mirage::CommandLine&)> holds;
    };
    // The accepted side of the limits in the test above: 2147483647 is the largest int, and one
    // more is refused. Leading zeros do not make a number octal, so 007 is 7. Zero frames are fine
    // by themselves and are refused only together with --screenshot.
    const Case cases[] = {
        {{"--frames", "0"}, [](const mirage::CommandLine& l) { return l.frames == 0 && l.framesGiven; }},
        {{"--frames", "2147483647"}, [](const mirage::CommandLine& l) { return l.frames == 2147483647; }},
        {{"--frames", "007"}, [](const mirage::CommandLine& l) { return l.frames == 7; }},
        {{"--seed", "0"}, [](const mirage::CommandLine& l) { return l.run.seed == 0; }},
        {{"--dt", "1e-3"}, [](const mirage::CommandLine& l) { return l.run.dt == 1e-3; }},
        {{"--window", "1x1"}, [](const mirage::CommandLine& l) { return l.run.screenWidth == 1 && l.run.screenHeight == 1; }},
    };
    for (const Case& c : cases) {
        Parsed p = parse(c.args);
        ASSERT_FALSE(p.exit) << testing::PrintToString(c.args) << ": " << p.err;
        EXPECT_TRUE(c.holds(p.line)) << testing::PrintToString(c.args);
    }
}

// Help that was asked for is a result and not an error: it goes to the output, the error stream
// stays empty and the code is 0, where bad arguments give 2.
TEST_F(CommandLineTest, HelpListsEveryOptionAndExitsWithZero) {
    for (const char* flag : {"--help", "-h"}) {
        Parsed p = parse({flag});
        ASSERT_TRUE(p.exit);
        EXPECT_EQ(*p.exit, 0);
        EXPECT_TRUE(p.err.empty()) << p.err;
        // The list is kept by hand: a new option is looked for here once its name is added. The
        // two environment variables belong to it, as the help is expected to name them too.
        for (const char* option : {"--classes", "--systems", "--validate", "--tiled-types", "--headless", "--content", "--store",
                                   "--scene", "--frames", "--dt", "--seed", "--window", "--safe-area", "--input", "--record",
                                   "--screenshot", "--frame-log", "--until", "--dump", "--autoplay", "--jump", "MIRAGE_CONTENT",
                                   "MIRAGE_STORE"})
            EXPECT_NE(p.out.find(option), std::string::npos) << option << " is missing from the help";
    }
}

}  // namespace
