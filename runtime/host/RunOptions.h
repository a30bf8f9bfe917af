// What a run of the game starts from and how it is driven, the same in a window and in
// the headless runner, so that one description of a run (a command line) serves either.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/core/World.h"

namespace rt {

struct RunOptions {
    std::string contentDir;
    std::string storeFile;  // the progress file; empty: headless in memory, a window the player's own
    std::string scene;      // the scene to start; empty in a window: the first of the list
    // Seconds each frame counts (in a window while it records or plays a script) and the
    // seed random numbers start from.
    double dt = 1.0 / 60.0;
    uint64_t seed = 1;
    // Above 0: the screen's size in pixels (a window opens at it; headless, the scene sees
    // it as a window of that size would give it); otherwise each one's default.
    int screenWidth = 0, screenHeight = 0;
    // Pixels the interface keeps clear at each edge of that screen (a notch).
    World::Insets safeArea;
    // Plays an input script (runtime/host/InputScript.h); empty: none.
    std::string inputFile;
    // Writes every command applied (script, player or bot alike) as an input script that
    // replays the run.
    std::string recordFile;
};

}  // namespace rt
