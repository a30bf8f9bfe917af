// The game in a window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/World.h"
#include "runtime/host/RunFile.h"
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
    // The runs of levels are recorded, checked and kept (app/PlayRuns.h), unless the
    // window records the player's input (recordFile) or this is false (a run watched).
    bool keepRuns = true;
    // The first start of this run's level races it (its ghost is the run's).
    std::optional<rt::Run> race;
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
    // progress, whether it has changes not yet written out, the controls a finger can
    // press now with their rectangles as drawn, whether the turn-your-phone hint is up,
    // the texts on the screen by object name, the runs (their checks done, the ghost)
    // and the player's position as JSON text;
    void writeState(std::string& json) const;
    // the player looked away (false) or back (true): the same as a window losing or
    // getting focus, which pauses a level and writes progress out;
    void setFocus(bool focused);
    // whether the screen is upright as the game's turn-your-phone hint takes it
    // (TurnPhoneHint::upright), in any scene; only levels show the hint;
    bool upright() const;
    // the edges the interface keeps clear, in points (a page's CSS pixels), kept in the
    // screen's pixels (rt::World::safeArea);
    void setSafeArea(float left, float top, float right, float bottom);
    // writes unsaved progress and copies it to lasting storage now;
    void keepProgress();
    // the player went back (a browser's back gesture): false when that leaves the game,
    // which only the main menu's own screen does. In a level in play it pauses; over the
    // pause or death screen it stays; on a screen below the main menu it clicks that
    // screen's back control (its pause control), as a phone's back key does.
    bool back();
    // the progress's EXPORT and IMPORT, for a file given on the page; null for a replay.
    ProgressFiles* progressFiles() const;
    // the last run of a level that ended, checked, as a run file's text ("" for none);
    std::string lastRunText() const;
    // a shared run: its level starts now, racing it, or (watch) the run plays as --watch
    // plays it and the game then goes on as it was. The reason when the run is not one
    // this build plays ("it was played by simulation version 1, ..."); empty when it starts.
    std::string raceRun(const std::string& text);
    std::string watchRun(const std::string& text);
    // A test's hook: level `scene` starts afresh now, as the quick restart starts it, and
    // the input script `script` plays from the first frame of its run, its keys through
    // the devices as a player's, while progress and runs are kept as the player's. The
    // reason when it cannot (runs not kept here, no level, a level not open yet, a
    // script that does not read); empty when it starts.
    std::string playLevel(const std::string& scene, const std::string& script);
    // The game that is open, if any.
    static WindowGame* current();

private:
    struct Session;
    std::unique_ptr<Session> s_;
    std::optional<PlayOptions> afterWatch_;  // while a run is watched: the game to go back to
};

// Opens the game in a window and plays until it is closed; the exit status.
int play(const rt::Registry& registry, const PlayOptions& options);

// How a window watches `run` (--watch): its start, its input as a script, its settings in a
// progress kept in memory, closing after its last frame.
PlayOptions watchOptions(const rt::Run& run, const std::string& contentDir, const std::string& name);

}  // namespace mirage
