// Runs of a level (runtime/host/RunFile.h): made from a headless run (--run-out), checked
// by playing them again headless (--verify) and read to be watched in a window (--watch).
// What the game adds to the runtime's run file: its simulation version, the settings that
// change its simulation, and the outcome of a level: finished or not, and the steps until
// the goal flag (or of the whole run), the score, coins, diamonds and deaths.
#pragma once

#include <string>
#include <vector>

#include "runtime/core/Handle.h"
#include "runtime/host/Headless.h"
#include "runtime/host/RunFile.h"

class DeathScreen;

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
    bool finished() const { return finishedAtStep_ >= 0; }
    // steps, score, coins, diamonds, deaths, in that order; read after the last frame.
    const std::vector<rt::RunCount>& outcome() const { return outcome_; }
    float step() const { return step_; }

private:
    void afterFrame(rt::World& world, int frames, bool last);
    void countDeaths(rt::World& world);

    std::vector<rt::RunSetting> settings_;
    std::string scene_;
    int level_ = 0;  // 1 to 14, 0: the scene is no level
    float step_ = 0;
    int finishedAtStep_ = -1;
    int deaths_ = 0;
    rt::Ref<DeathScreen> deathScreen_;  // the level's, while there is one
    bool deathShown_ = false;
    std::vector<rt::RunDigest> digests_;
    std::vector<rt::RunCount> outcome_;
};

// The digest of the content `scene` plays from (rt::contentDigest).
bool levelContentDigest(const rt::Registry& registry, const std::string& contentDir, const std::string& scene,
                        uint64_t& digest, std::string& error);

// Plays `options` headless (as --headless does) and writes the run to `runFile`. The run
// starts from a fresh progress: options with a progress file or a safe area are refused.
// Returns the headless runner's result; a file that cannot be written is exit code 2.
rt::HeadlessResult recordRun(const rt::Registry& registry, rt::HeadlessOptions options, const std::string& runFile);

// Plays the run in `runFile` headless. Exit code 0 when it reproduces every digest and its
// outcome, 1 when not (`message` says why: another simulation version, other content, the
// second its state first differs, the outcome), 2 when the file cannot be read or is no
// run file (`message` names the file and line).
int verifyRun(const rt::Registry& registry, const std::string& contentDir, const std::string& runFile,
              std::string& message);

// The run's start as a headless run or a window takes it: its scene, seed, frame time and
// screen.
void startAsRun(const rt::Run& run, rt::RunOptions& options);

// Reads a run file; false with the reason naming the file and line.
bool readRun(const std::string& runFile, rt::Run& run, std::string& error);

}  // namespace mirage
