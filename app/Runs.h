// Runs of a level (runtime/host/RunFile.h): made from a headless run (--run-out), checked
// by playing them again headless (--verify) and read to be watched in a window (--watch).
// What the game adds to the runtime's run file: its simulation version, the settings that
// change its simulation, and the outcome of a level: finished or not, and the steps until
// the goal flag (or of the whole run), the score, coins, diamonds and deaths.
#pragma once

#include <string>
#include <vector>

#include "app/LevelOutcome.h"
#include "runtime/host/Headless.h"
#include "runtime/host/RunFile.h"

namespace rt {
class Registry;
}

namespace mirage {

// Watches a headless run: writes the run's settings into the fresh progress before the
// scene starts, takes the state's digests at the frames a run file holds them, and reads
// the outcome. It only reads the world, so the run is the same as without it.
class RunObserver {
public:
    RunObserver(rt::HeadlessOptions& options, std::vector<rt::RunSetting> settings);
    RunObserver(const RunObserver&) = delete;
    RunObserver& operator=(const RunObserver&) = delete;

    const std::vector<rt::RunSetting>& settings() const { return settings_; }
    const std::vector<rt::RunDigest>& digests() const { return digests_; }
    // The level's checks (LevelOutcome::checks), before the last frame.
    const std::vector<rt::RunDigest>& checks() const { return level_.checks(); }
    bool finished() const { return level_.finished(); }
    // steps, score, coins, diamonds, deaths, in that order; read after the last frame.
    const std::vector<rt::RunCount>& outcome() const { return outcome_; }
    float step() const { return step_; }

private:
    void afterFrame(rt::World& world, int frames, bool last);

    std::vector<rt::RunSetting> settings_;
    LevelOutcome level_;
    float step_ = 0;
    std::vector<rt::RunDigest> digests_;
    std::vector<rt::RunCount> outcome_;
};

// The digest of the content `scene` plays from (rt::contentDigest).
bool levelContentDigest(const rt::Registry& registry, const std::string& contentDir, const std::string& scene,
                        uint64_t& digest, std::string& error);

// Plays `options` headless (as --headless does) and writes the run to `runFile`. The run
// starts from a fresh progress: options with a progress file are refused.
// Returns the headless runner's result; a file that cannot be written is exit code 2.
rt::HeadlessResult recordRun(const rt::Registry& registry, rt::HeadlessOptions options, const std::string& runFile);

// Plays the run in `runFile` headless. Exit code 0 when it reproduces every digest and its
// outcome, 1 when not (`message` says why: another simulation version, other content, the
// second its state first differs, the outcome), 2 when the file cannot be read or is no
// run file (`message` names the file and line).
int verifyRun(const rt::Registry& registry, const std::string& contentDir, const std::string& runFile,
              std::string& message);

// The run's start as a headless run or a window takes it: its scene, seed, frame time,
// screen and safe area.
void startAsRun(const rt::Run& run, rt::RunOptions& options);

// Reads a run file; false with the reason naming the file and line.
bool readRun(const std::string& runFile, rt::Run& run, std::string& error);

// Whether this build can play `run` as it was played: the same simulation version and the
// same content of its level. False with the reason ("it was played by simulation version
// 1, this build's is 2", "the content of Game3 differs from the one it was played on").
bool playable(const rt::Registry& registry, const std::string& contentDir, const rt::Run& run, std::string& why);

// "finished, steps 4384, score 480, ..."
std::string outcomeText(bool finished, const std::vector<rt::RunCount>& outcome);

}  // namespace mirage
