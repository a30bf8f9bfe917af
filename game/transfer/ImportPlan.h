// What importing a progress file (runtime/store/TransferFile.h) would change here, worked
// out before anything is written, by rules that never make this device's progress worse:
//
// - unlock keys ("Level2" to "Level15") and "finished.GameN": open or finished when
//   either side has it (exactly 1); never closed;
// - "bestScoor1": the higher of the two;
// - a level's best run (runs/GameN.run): the file's replaces this device's only when it
//   finished in fewer steps, and only a run this build can race and watch (its simulation
//   version and the level's content) is taken;
// - the keys of a level being played (the checkpoint, this level's coins and diamonds,
//   the continue, the result screen's time, "CurLevel") stay as they are here;
// - every other key (the sound switch, the settings, the level select's place) is this
//   device's own: taken from the file only where this device has none.
//
// docs/progress-transfer.md says the same for players.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "game/frame/Vocabulary.h"
#include "runtime/host/RunFile.h"
#include "runtime/store/TransferFile.h"

// A level's best run kept on this device.
struct KeptRun {
    enum class State { None, Good, Unreadable };
    State state = State::None;
    int steps = 0;         // from the start to the goal flag, for Good
    float step = 0.02f;    // the run's physics step, in seconds
};
using KeptRuns = std::array<KeptRun, scene::kLevels>;

// Whether this build can race and watch `run` (its simulation version, the content of its
// level); false with the reason when not.
using RunCheck = std::function<bool(const rt::Run& run, std::string& why)>;

// The save folder's file of level n's best run (1 to 14): "runs/Game1.run".
std::string levelRunPath(int level);
// The steps of a finished run of a level until its goal flag; -1 for a run that did not
// finish.
int finishSteps(const rt::Run& run);

struct ImportPlan {
    struct Write {
        std::string key;
        rt::StoreValue value;
    };
    struct BetterRun {
        int level = 0;
        std::string text;
        int steps = 0;
        float step = 0.02f;
        int stepsHere = -1;  // -1: none here
    };
    std::vector<Write> writes;
    std::vector<BetterRun> runs;
    std::vector<std::string> leftOut;  // runs of the file not taken, each with why
    std::string made;
    int levelsOpen = 1, levelsOpenHere = 1;
    int finished = 0, finishedHere = 0;
    float bestScore = 0, bestScoreHere = 0;
    int slowerRuns = 0;  // the file's runs slower than this device's, which stay

    bool changesAnything() const { return !writes.empty() || !runs.empty(); }
    // What the import panel shows: what the file holds beside this device, in a few lines.
    std::string summary() const;
};

ImportPlan planImport(const rt::StoreValues& here, const KeptRuns& runsHere, const rt::transfer::Transfer& file,
                      const RunCheck& check);
