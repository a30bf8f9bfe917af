// Records the runs of levels as they are played in a window or a browser, in memory. A
// run starts as a level scene (Game1 ... Game14) starts, unless it resumes at the
// checkpoint after a rewarded continue (`adson` 1 then), and ends as the scene is left.
// At its start the world's random numbers are seeded afresh and its clock starts again
// (rt::World::restartClock), so the level plays from the state a headless run of it
// starts in; the run keeps that seed, the settings that change the simulation, the
// screen and the safe area, and then the input as it reached the game (InputRecorder,
// restarted), the screen's changes among it. A run during which a full-screen ad stood
// cannot be replayed: ads are no input.
//
// Per frame it costs the input recorder's notes and LevelOutcome's look at the flag and
// the death screen; nothing is written anywhere.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/LevelOutcome.h"
#include "runtime/host/FrameDriver.h"
#include "runtime/host/InputRecorder.h"
#include "runtime/host/RunFile.h"

namespace rt {
class Engine;
}

namespace mirage {

// A level's run as it was played.
struct PlayedRun {
    int level = 0;
    rt::Run run;  // without its content digest and its state digests, which its replay gives
    std::vector<rt::RunDigest> checks;  // LevelOutcome::checks in play
    bool adShown = false;               // a full-screen ad stood during it: it cannot replay
};

class LevelRunRecorder : public rt::FrameDriver::Watcher {
public:
    struct Events {
        std::function<uint64_t()> seed;                   // a fresh seed for each run
        std::function<void(int level)> started;           // before the run's first frame
        std::function<void(PlayedRun&& run)> ended;       // as the level is left
    };
    // Listens to the engine's scene changes and the frames the driver tells it of, from
    // before the first scene starts.
    LevelRunRecorder(rt::Engine& engine, Events events);
    ~LevelRunRecorder() override;
    LevelRunRecorder(const LevelRunRecorder&) = delete;
    LevelRunRecorder& operator=(const LevelRunRecorder&) = delete;

    void frameStarts() override;
    void frameEnded() override;
    // A run is being recorded.
    bool recording() const { return outcome_.has_value(); }
    // A run has started (its scene is in) and the next frame is its first.
    bool runStarting() const { return outcome_.has_value() && firstFrame_; }

private:
    void sceneStarting(const std::string& scene);
    void end();

    rt::Engine& engine_;
    Events events_;
    rt::InputRecorder input_;
    std::optional<LevelOutcome> outcome_;  // while a run is recorded
    rt::Run run_;
    bool adShown_ = false;
    bool firstFrame_ = false;
};

}  // namespace mirage
