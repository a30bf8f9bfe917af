// The runs of levels while a window or a browser plays (LevelRuns, installed for the
// game's screens): each level's run is recorded (LevelRunRecorder), and once it has
// finished without a full-screen ad it is replayed in a second engine, a slice per
// display frame (RunReplay). A run whose replay comes to the same outcome gets the
// replay's state digests; it is then the last run one can share, and it becomes the
// level's best when it beats it (BestRuns). One that does not replay the same is
// reported and not kept. At each level run's start the ghost is made the same way from
// the level's best (or from a run chosen to race), and the race overlay is added.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "app/BestRuns.h"
#include "app/LevelRunRecorder.h"
#include "app/RunReplay.h"
#include "game/runs/LevelRuns.h"

namespace rt {
class Engine;
class Registry;
}

namespace mirage {

class PlayRuns : public LevelRuns {
public:
    struct Options {
        std::string contentDir;
        // The save folder (the progress file's); empty: bests in memory only.
        std::string saveFolder;
        // Where SHARE writes runs (desktop: saveFolder/shared); empty: SHARE keeps the
        // run for the page to take (browser: mirage_last_run()).
        std::string shareFolder;
        // Fresh seeds for the runs; empty: from the system's random device.
        std::function<uint64_t()> seeds;
    };
    // Starts listening to `live` (before its first scene) and reads the bests.
    PlayRuns(const rt::Registry& registry, rt::Engine& live, Options options);
    ~PlayRuns() override;
    PlayRuns(const PlayRuns&) = delete;
    PlayRuns& operator=(const PlayRuns&) = delete;

    // For the frame driver (rt::FrameDriver::setWatcher).
    rt::FrameDriver::Watcher& watcher() { return recorder_; }
    // Once per display frame: moves the replays on for about `seconds`.
    void slice(double seconds);
    // No replay is under way or waiting.
    bool idle() const;
    // A level's run has started and the next frame is its first (LevelRunRecorder).
    bool runStarting() const { return recorder_.runStarting(); }
    // Reads the best runs from the save folder again (after an import wrote some).
    void reloadBests();

    // The next start of `run`'s level races it: its ghost is that run's. False, with a
    // plain reason, for a run of another simulation version or other content of its level.
    bool raceNext(const rt::Run& run, std::string& why);
    // Whether this build plays `run` as it was played (Runs.h playable()), the content
    // digest of its level taken once per level.
    bool playable(const rt::Run& run, std::string& why);
    // The last run that ended, checked, as a run file's text; empty when there is none yet.
    const std::string& lastRunText() const { return lastText_; }

    int bestSteps(int level) const override;
    const GhostPath* ghost(int level) const override;
    std::optional<LevelTime> lastRun() const override;
    bool shareLastRun(std::string& message) override;

private:
    struct Check {
        PlayedRun played;
        bool last = false;  // it is the run lastRun() tells of
    };
    void started(int level);
    void ended(PlayedRun&& played);
    void checked(Check& check, RunReplay& replay);
    void report(const std::string& message);
    bool contentOf(const std::string& scene, uint64_t& digest, std::string& why);
    // Whether the level's own file is here: in a browser it comes when the level is first
    // asked for, and the level's content digest waits for it.
    bool levelHere(const std::string& scene) const;

    const rt::Registry& registry_;
    rt::Engine& live_;
    Options options_;
    std::unordered_map<std::string, uint64_t> contents_;  // content digests by scene
    BestRuns bests_;
    LevelRunRecorder recorder_;
    std::deque<Check> checks_;
    std::unique_ptr<RunReplay> checking_;  // of checks_.front()
    std::optional<rt::Run> raced_;
    int ghostLevel_ = 0;
    std::unique_ptr<RunReplay> ghostReplay_;
    std::unique_ptr<GhostPath> ghost_;
    std::optional<LevelTime> last_;
    std::string lastText_;
    std::string lastScene_;
};

}  // namespace mirage
