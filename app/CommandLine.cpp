/*
 * Declares the options on a CLI11 parser, lets it read the arguments, then picks one mode and
 * refuses combinations that do not go together. Plain options are bound straight to fields of the
 * caller's CommandLine; numbers and lists go through callbacks that check the text before storing
 * it. A callback refuses a value by throwing a CLI::ValidationError, which surfaces from app.parse
 * and ends as a message and exit code 2. Checks that involve several options wait until parsing is
 * over, since options may come in any order.
 */
#include "app/CommandLine.h"

#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>
#include <type_traits>

#include <CLI/CLI.hpp>

namespace mirage {

namespace {

// Numbers are read whole: digits only (a minus only where the option takes negatives), so
// "12abc", "1e3", "+7" or " 7" are refused instead of being read in part or wrapped round.
template <class N>
N wholeNumber(const std::string& option, const std::string& text, N low, N high) {
    // from_chars skips no spaces and takes no plus sign, and it accepts a minus only for signed
    // types. So -5 for an int with low 0 is read and then found out of range, while -5 for the
    // unsigned seed is not a number at all.
    N value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use and still reports success, so "12abc"
    // gives 12 with end at the "a". Only an end at the very end of the text means all of it was
    // read.
    bool whole = !text.empty() && end == text.data() + text.size();
    std::string range = "from " + std::to_string(low) + " to " + std::to_string(high);
    // Two cases share this message: a number too large for the type, and one that fits the type
    // but lies outside low to high. The value is compared only after a complete read, as a failed
    // one leaves it at 0.
    if (error == std::errc::result_out_of_range || (whole && error == std::errc{} && (value < low || value > high)))
        throw CLI::ValidationError(option, "'" + text + "' is out of range: a whole number " + range);
    if (error != std::errc{} || !whole)
        throw CLI::ValidationError(option, "'" + text + "' is not a whole number " + range);
    return value;
}

// Reads a decimal number as std::from_chars would (no spaces, no '+', no hexadecimal),
// through strtod: the browser build's standard library has no floating-point from_chars.
template <class F>
std::errc readDecimal(const std::string& text, F& value) {
    // strtod itself would skip leading spaces and accept a plus sign or hexadecimal, so these are
    // turned away before it is called.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0])) || text[0] == '+' ||
        text.find_first_of("xX") != std::string::npos)
        return std::errc::invalid_argument;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an older ERANGE
    // would otherwise be taken for this call's.
    errno = 0;
    // A float is read by strtof, so the float's own range applies: 1e39 is out of range for
    // --jump, though it would fit the double of --dt.
    const F read = std::is_same_v<F, float> ? static_cast<F>(std::strtof(text.c_str(), &end))
                                            : static_cast<F>(std::strtod(text.c_str(), &end));
    // Tested before the range, so text with something left over is reported as no number even if
    // its digits overflow. value is written only when both tests pass.
    if (end != text.c_str() + text.size()) return std::errc::invalid_argument;
    if (errno == ERANGE) return std::errc::result_out_of_range;
    value = read;
    return {};
}

// A decimal number such as 0.02 or 1e-3; "nan", "inf" and values beyond a double are refused.
template <class F>
F finiteNumber(const std::string& option, const std::string& text) {
    F value{};
    const std::errc error = readDecimal(text, value);
    if (error == std::errc::result_out_of_range)
        throw CLI::ValidationError(option, "'" + text + "' is out of range");
    if (error != std::errc{}) throw CLI::ValidationError(option, "'" + text + "' is not a number");
    // strtod reads "nan" and "inf" as valid numbers without a range error, so they get past
    // readDecimal and are stopped here.
    if (!std::isfinite(value)) throw CLI::ValidationError(option, "'" + text + "' is not a finite number");
    return value;
}

constexpr int kIntMax = std::numeric_limits<int>::max();

// A path of a file or folder to read or write: an empty one names nothing, and would read
// as the option not given.
const CLI::Validator kPath(
    [](const std::string& path) { return path.empty() ? std::string("an empty path names no file") : std::string(); },
    "", "path");

}  // namespace

std::optional<int> parseCommandLine(int argc, const char* const* argv, CommandLine& line, std::ostream& out,
                                    std::ostream& err) {
    CLI::App app("Mirage Run: the game in a window, its headless runner and its content checks.", "mirage");
    // A repeated option keeps its last value.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.footer("Exit codes: 0 done; 1 --until was not reached, the content has problems or --verify's run does not\n"
               "reproduce; 2 bad arguments, input script, run file or content. docs/headless-runner.md tells more.");

    // These flags have no field in CommandLine; they live only until the mode is chosen after
    // parsing.
    bool classes = false, systems = false, validate = false, headless = false;
    const std::string what = "What to do (of several, the first listed here; otherwise play in a window)";
    app.add_flag("--classes", classes, "print the component reference (docs/classes.md)")->group(what);
    app.add_flag("--systems", systems, "print the runtime systems' frame schedule")->group(what);
    app.add_flag("--validate", validate, "check every scene and template")->group(what);
    // The mode is chosen later by whether this string is empty, as it is for --verify, --watch and
    // --export. kPath keeps an empty argument from silently turning into playing in a window.
    app.add_option("--tiled-types", line.tiledTypesDir,
                   "write the Tiled project and object types of the level maps into DIR")
        ->check(kPath)
        ->type_name("DIR")
        ->group(what);
    app.add_option("--verify", line.verifyRun,
                   "play a run file headless and say whether it reproduces its digests and outcome (exit 0, else 1)")
        ->check(kPath)
        ->type_name("RUN")
        ->group(what);
    app.add_option("--watch", line.watchRun, "play a run file in a window")
        ->check(kPath)
        ->type_name("RUN")
        ->group(what);
    app.add_option("--export", line.exportFile,
                   "write the progress and the levels' best runs to FILE, to take to another device")
        ->check(kPath)
        ->type_name("FILE")
        ->group(what);
    // Unlike its neighbours this selects no mode of its own: the mode stays Play, and the checks
    // at the end refuse it with any other.
    app.add_option("--race", line.raceRun, "play a run file's level in a window, racing the run's ghost")
        ->check(kPath)
        ->type_name("RUN")
        ->group(what);
    app.add_flag("--headless", headless, "run a scene with no window and no sound device (needs --scene)")->group(what);

    const std::string where = "Where";
    // The environment variable is read only when the option is not on the command line; the same
    // holds for --store.
    app.add_option("--content", line.run.contentDir, "where content/ is")
        ->envname("MIRAGE_CONTENT")
        ->type_name("DIR")
        ->group(where);
    app.add_option("--store", line.run.storeFile,
                   "the progress file (headless default: in memory)")
        ->envname("MIRAGE_STORE")
        ->type_name("FILE")
        ->group(where);

    const std::string run = "The run (in a window and headless)";
    app.add_option("--scene", line.run.scene, "the scene to start, by its name in content/scenes.json")
        ->type_name("NAME")
        ->group(run);
    // The option is kept so that its count can be asked after parsing: 0 is a valid number of
    // frames, so the value alone cannot tell whether it was given.
    CLI::Option* frames =
        app.add_option_function<std::string>(
               "--frames", [&line](const std::string& v) { line.frames = wholeNumber("--frames", v, 0, kIntMax); },
               "frames to run (headless 600; a window: until closed, 1 for --screenshot)")
            ->type_name("N")
            ->group(run);
    app.add_option_function<std::string>(
           "--dt",
           [&line](const std::string& v) {
               double dt = finiteNumber<double>("--dt", v);
               // finiteNumber has already refused nan, which would slip through this comparison.
               if (dt <= 0) throw CLI::ValidationError("--dt", "'" + v + "' is not above 0 seconds");
               line.run.dt = dt;
           },
           "seconds per frame (1/60); a window: while recording or playing")
        ->type_name("SECONDS")
        ->group(run);
    app.add_option_function<std::string>(
           "--seed",
           [&line](const std::string& v) {
               line.run.seed = wholeNumber<uint64_t>("--seed", v, 0, std::numeric_limits<uint64_t>::max());
           },
           "the random seed (default 1)")
        ->type_name("N")
        ->group(run);
    app.add_option_function<std::string>(
           "--window",
           [&line](const std::string& v) {
               // Splits at the first x: "1280x720" gives "1280" and "720". In "1x2x3" the second
               // part is "2x3", which wholeNumber refuses.
               size_t x = v.find('x');
               try {
                   // Thrown only to reach the catch below, which replaces it and the messages of
                   // wholeNumber with one that shows the whole argument and the expected form.
                   if (x == std::string::npos) throw CLI::ValidationError("no x");
                   line.run.screenWidth = wholeNumber("--window", v.substr(0, x), 1, kIntMax);
                   line.run.screenHeight = wholeNumber("--window", v.substr(x + 1), 1, kIntMax);
               } catch (const CLI::ValidationError&) {
                   throw CLI::ValidationError("--window", "'" + v + "' is not WIDTHxHEIGHT, both whole pixels from 1 to " +
                                                             std::to_string(kIntMax) + ", e.g. 1280x720");
               }
           },
           "window size (1280x720); headless: the screen the scene sees (1920x1080)")
        ->type_name("WxH")
        ->group(run);
    app.add_option_function<std::string>(
           "--safe-area",
           [&line](const std::string& v) {
               std::array<float, 4> insets{};
               size_t start = 0;
               for (size_t i = 0; i < insets.size(); ++i) {
                   size_t comma = v.find(',', start);
                   // The first three numbers must be followed by a comma and the fourth must not.
                   // "1,2,3" fails at the third number for want of a comma, "1,2,3,4,5" at the
                   // fourth for having one. An empty place as in "1,,3,4" passes here and is
                   // refused by finiteNumber.
                   if ((i + 1 < insets.size()) == (comma == std::string::npos))
                       throw CLI::ValidationError("--safe-area", "'" + v + "' is not L,T,R,B: four numbers of pixels");
                   std::string part = v.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
                   insets[i] = finiteNumber<float>("--safe-area", part);
                   if (insets[i] < 0)
                       throw CLI::ValidationError("--safe-area", "'" + part + "' is below 0: insets are 0 or more pixels");
                   start = comma + 1;
               }
               // Stored only once all four numbers are good, so a refused list leaves the earlier
               // insets alone.
               line.run.safeArea = {insets[0], insets[1], insets[2], insets[3]};
           },
           "pixels the interface keeps clear at the left, top, right and bottom edges, as a notch or rounded "
           "corners need (0,0,0,0)")
        ->type_name("L,T,R,B")
        ->group(run);
    app.add_option("--input", line.run.inputFile, "play an input script (docs/headless-runner.md)")
        ->check(kPath)
        ->type_name("FILE")
        ->group(run);
    app.add_option("--import", line.importFile,
                   "in a window: show what an exported progress FILE holds and import it once confirmed")
        ->check(kPath)
        ->type_name("FILE")
        ->group(run);
    app.add_option("--record", line.run.recordFile, "write the run's input as a script that replays it")
        ->check(kPath)
        ->type_name("FILE")
        ->group(run);
    app.add_option("--screenshot", line.screenshot, "in a window: save the last frame's picture as PNG and exit")
        ->check(kPath)
        ->type_name("FILE")
        ->group(run);
    app.add_option("--frame-log", line.frameLog,
                   "in a window: one line a frame (scene, processor and wall microseconds, draw calls) for the "
                   "benchmarks")
        ->check(kPath)
        ->type_name("FILE")
        ->group(run);

    const std::string headlessOnly = "Headless";
    app.add_option("--until", line.untilScene, "stop once this scene has had its first frame (exit 1 if never)")
        ->type_name("SCENE")
        ->group(headlessOnly);
    app.add_option("--dump", line.dumpFile, "write the final state as JSON to FILE, or - for standard output")
        ->check(kPath)
        ->type_name("FILE|-")
        ->group(headlessOnly);
    app.add_option("--run-out", line.runOut,
                   "write the run as a run file (its input, outcome and state digests: docs/run-files.md)")
        ->check(kPath)
        ->type_name("FILE")
        ->group(headlessOnly);
    CLI::Option* autoplay =
        app.add_flag("--autoplay", line.autoplay, "a bot plays: runs right, fires, jumps pits, steps and walkers")
            ->group(headlessOnly);
    // Each --jump takes exactly one argument, so it cannot swallow what follows it. TakeAll
    // overrides the parser-wide rule that the last value wins, so "--jump 3 --jump 8,9" gives
    // three positions.
    app.add_option_function<std::vector<std::string>>(
           "--jump",
           [&line](const std::vector<std::string>& lists) {
               // Split here rather than by the parser, which would drop an empty place ("3,,4").
               for (const std::string& list : lists) {
                   for (size_t start = 0;;) {
                       size_t comma = list.find(',', start);
                       // For "12.5,30" the first round reads 4 characters from 0 and the second
                       // starts at 5. With no comma left the length is huge, and substr cuts it at
                       // the end of the text. An empty place reaches finiteNumber as empty text
                       // and is refused.
                       line.jumps.push_back(finiteNumber<float>("--jump", list.substr(start, comma - start)));
                       if (comma == std::string::npos) break;
                       start = comma + 1;
                   }
               }
           },
           "with --autoplay: also jump once when passing each of these x positions")
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->type_name("X[,X]")
        ->needs(autoplay)
        ->group(headlessOnly);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::ParseError& e) {
        err << "mirage: " << e.what() << "\n(mirage --help lists the options)\n";
        return 2;
    }
    line.framesGiven = frames->count() > 0;

    auto wrong = [&err](const std::string& why) {
        err << "mirage: " << why << "\n";
        return 2;
    };
    // The order of these tests is the precedence that the help text and the Mode enum promise:
    // --validate with --headless only validates. A new mode needs its place in all three.
    if (classes) line.mode = Mode::Classes;
    else if (systems) line.mode = Mode::Systems;
    else if (validate) line.mode = Mode::Validate;
    else if (!line.tiledTypesDir.empty()) line.mode = Mode::TiledTypes;
    else if (!line.verifyRun.empty()) line.mode = Mode::Verify;
    else if (!line.watchRun.empty()) line.mode = Mode::Watch;
    else if (!line.exportFile.empty()) line.mode = Mode::Export;
    else if (headless) line.mode = Mode::Headless;
    else line.mode = Mode::Play;

    // framesGiven is needed here because frames is also 0 when the option is absent, and then a
    // screenshot is allowed.
    if (!line.screenshot.empty() && line.framesGiven && line.frames == 0)
        return wrong("--screenshot needs at least one frame");
    if (line.mode == Mode::Headless && line.run.scene.empty()) return wrong("--headless needs --scene NAME");
    if (!line.importFile.empty() && line.mode != Mode::Play)
        return wrong("--import shows the file in the game's window and asks first: leave out the other modes");
    if (!line.runOut.empty() && line.mode != Mode::Headless) return wrong("--run-out writes a headless run: add --headless");
    if (!line.raceRun.empty() && line.mode != Mode::Play) return wrong("--race plays in a window: leave out --headless");
    if (!line.raceRun.empty() && !line.run.recordFile.empty())
        return wrong("--race keeps the level's runs, which --record cannot do beside it");
    // Only playing in a window is refused; a headless run may take an input script and record at
    // the same time.
    if (line.mode == Mode::Play && !line.run.recordFile.empty() && !line.run.inputFile.empty())
        return wrong("in a window, --record writes the player's input and cannot take an --input script too");
    return std::nullopt;
}

}  // namespace mirage
