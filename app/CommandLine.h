// The command line of `mirage`: every option is declared once, in CommandLine.cpp, and that
// declaration both reads the arguments and prints --help.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace mirage {

// What a run of the program does; when several are asked for, the first of these wins.
enum class Mode { Classes, Systems, Validate, TiledTypes, Headless, Play };

struct CommandLine {
    Mode mode = Mode::Play;
    std::string contentDir;  // where content/ is (also MIRAGE_CONTENT)
    std::string storeFile;   // the progress file (also MIRAGE_STORE); empty: the default
    std::string tiledTypesDir;

    std::string scene;  // empty: the first scene of the list (in a window)
    int frames = 0;
    bool framesGiven = false;
    double dt = 1.0 / 60.0;  // seconds per frame
    uint64_t seed = 1;
    int width = 0, height = 0;  // --window; 0 when not given
    std::array<float, 4> safeArea{};  // --safe-area: left, top, right, bottom in pixels

    std::string inputFile;
    std::string recordFile;
    std::string screenshot;
    std::string frameLog;
    std::string untilScene;
    std::string dumpFile;  // "-": standard output
    bool autoplay = false;
    std::vector<float> jumps;  // x positions where the bot also jumps
};

// Reads the arguments (argv[0] is the program) into `line`, whose fields hold the defaults
// to keep when an option is not given. Returns nothing when the program should go on, or
// the exit code once the help (0, on `out`) or what is wrong with the arguments (2, on
// `err`) has been printed.
std::optional<int> parseCommandLine(int argc, const char* const* argv, CommandLine& line, std::ostream& out,
                                    std::ostream& err);

}  // namespace mirage
