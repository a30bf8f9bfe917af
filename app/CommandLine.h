// The command line of `mirage`: every option is declared once, in CommandLine.cpp, and that
// declaration both reads the arguments and prints --help.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/host/RunOptions.h"

namespace mirage {

// What a run of the program does; when several are asked for, the first of these wins.
enum class Mode { Classes, Systems, Validate, TiledTypes, Verify, Watch, Export, Headless, Play };

struct CommandLine {
    Mode mode = Mode::Play;
    // The run, in a window and headless alike: --content (also MIRAGE_CONTENT), --store
    // (also MIRAGE_STORE), --scene, --dt, --seed, --window (0x0 when not given),
    // --safe-area, --input and --record.
    rt::RunOptions run;
    std::string tiledTypesDir;
    std::string verifyRun, watchRun;  // run files (docs/run-files.md)
    std::string raceRun;              // in a window: its level, with the run as the ghost
    std::string runOut;               // headless: write the run here
    // Progress moved between devices (docs/progress-transfer.md): written to a file, or a
    // file to import, which the game in a window shows and asks about first.
    std::string exportFile, importFile;

    int frames = 0;
    bool framesGiven = false;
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
