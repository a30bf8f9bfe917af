// A run played again headless, inside the running game: a second rt::Engine of its own
// (its own world, store in memory, content, random numbers; no window, no sound device,
// nothing recorded for a dump), advanced a slice of frames at a time so that it shares
// the game's one thread (a browser's) without holding up its frames. It gives what
// `--verify` compares (the state's digests, the outcome) and, when asked, the hero's
// path for a ghost.
//
// What two engines in one process share, and why a replay leaves the live game alone:
// the sound banks' clips are class-level state kept in each world, not in statics; the
// replay's world has no sound backend; LevelRuns::current() is read by screens only (the
// replay's level has no overlay, which only the live game adds); the platform's
// functions it reaches are the store's file operations (its store has no file) and
// returnFreedMemory() after its scene loads, which only hands free memory back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Runs.h"
#include "game/runs/LevelRuns.h"
#include "runtime/host/Headless.h"

namespace mirage {

class RunReplay {
public:
    // `ghost`: also keep the hero's path (ghostPath()).
    RunReplay(const rt::Registry& registry, const std::string& contentDir, const rt::Run& run, bool ghost);
    ~RunReplay();
    RunReplay(const RunReplay&) = delete;
    RunReplay& operator=(const RunReplay&) = delete;

    // Plays frames until about `seconds` of wall time have gone (at least one frame);
    // false once the replay is over. While the engine starts, a call takes one step of
    // its start (rt::HeadlessRun::startStep: the boot, a step of the level's parse, the
    // level's objects; each a few milliseconds at most), then frames if time is left.
    bool advance(double seconds);
    // Plays up to `frames` frames, starting the engine first in one go; false once over.
    bool advanceFrames(int frames);
    bool over() const { return over_; }

    // Once over:
    bool broken() const { return !error_.empty(); }  // the content or its input could not be played
    const std::string& error() const { return error_; }
    int frames() const { return frames_; }
    float step() const { return observer_->step(); }
    const std::vector<rt::RunDigest>& digests() const { return observer_->digests(); }
    const std::vector<rt::RunDigest>& checks() const { return observer_->checks(); }
    bool finished() const { return observer_->finished(); }
    const std::vector<rt::RunCount>& outcome() const { return observer_->outcome(); }
    // The hero's path (with `ghost`), which the caller may take.
    GhostPath& ghostPath() { return ghost_; }

private:
    void noteHero(rt::World& world);
    // One step of the engine's start; false once it is over (started, or failed: over_).
    bool startStep();

    rt::HeadlessOptions options_;
    std::unique_ptr<RunObserver> observer_;
    std::unique_ptr<rt::HeadlessRun> run_;
    const rt::Registry& registry_;
    bool ghostWanted_;
    bool started_ = false;
    bool over_ = false;
    int frames_ = 0;
    std::string error_;
    GhostPath ghost_;
};

}  // namespace mirage
