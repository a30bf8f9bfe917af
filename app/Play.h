// The game in a window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/World.h"
#include "runtime/host/RunOptions.h"

namespace rt {
class Registry;
}

namespace mirage {

class ProgressFiles;

// The run (rt::RunOptions) as a window plays it: it opens at 1280x720 unless the screen
// size is given, and a script plays alongside the player's own input. While it records
// or plays a script, every frame counts dt, random numbers start from seed and scenes
// load stepped, as in the headless runner, so a replay agrees; progress then stays in
// memory unless storeFile is given.
struct PlayOptions : rt::RunOptions {
    int frames = 0;         // above 0: quit after this many frames
    std::string screenshot; // with frames: save the last frame's picture here (PNG)
    // Writes one line a frame: the scene, the frame's processor time and wall time in
    // microseconds (event handling to present, every thread of the game) and the draw
    // calls it made, after a first line "# renderer NAME". The benchmarks read it (bench/).
    std::string frameLog;
    // An input script to play when inputFile is empty (a run's input, for --watch), named
    // inputName in messages, and progress floats set before the first scene (its settings).
    std::string inputText, inputName;
    std::vector<std::pair<std::string, float>> storeFloats;
    // An exported progress file to show and import once the player confirms, as if it
    // had been dropped on the window.
    std::string importFile;
};

// The game in a window, set up once and then run a frame at a time, so that a desktop
// loops over runOneFrame() and a browser calls it once per animation frame.
class WindowGame {
public:
    WindowGame(const rt::Registry& registry, PlayOptions options);
    ~WindowGame();
    WindowGame(const WindowGame&) = delete;
    WindowGame& operator=(const WindowGame&) = delete;

    // Opens the window and starts the first scene; false, with the reason printed, when
    // the game cannot start.
    bool open();
    // One whole frame (rt::FrameDriver); false once the game should stop.
    bool runOneFrame();
    // Writes the recording and the progress and closes the window; the exit status.
    int close();

    // For a page around the game (the browser build's exported functions):
    // the scene, frames, time scale, safe area (left, top, right, bottom in pixels),
    // progress, whether it has changes not yet written out, and the player's position
    // as JSON text;
    void writeState(std::string& json) const;
    // the player looked away (false) or back (true): the same as a window losing or
    // getting focus, which pauses a level and writes progress out;
    void setFocus(bool focused);
    // whether the screen is upright as the game's turn-your-phone hint takes it
    // (TurnPhoneHint::upright), in any scene;
    bool upright() const;
    // the edges the interface keeps clear, in points (a page's CSS pixels), kept in the
    // screen's pixels (rt::World::safeArea);
    void setSafeArea(float left, float top, float right, float bottom);
    // writes unsaved progress and copies it to lasting storage now;
    void keepProgress();
    // the progress's EXPORT and IMPORT, for a file given on the page; null for a replay.
    ProgressFiles* progressFiles() const;
    // The game that is open, if any.
    static WindowGame* current();

private:
    struct Session;
    std::unique_ptr<Session> s_;
};

// Opens the game in a window and plays until it is closed; the exit status.
int play(const rt::Registry& registry, const PlayOptions& options);

}  // namespace mirage
