// Drives the shipped levels headless for the benchmarks, the way the headless runner
// does (fixed frame time, seed 1, stepped loading, progress in memory), but keeps the
// engine so a benchmark can stop at any frame and look inside.
#pragma once

#include <memory>
#include <string>

#include "runtime/core/ClassInfo.h"
#include "runtime/host/Devices.h"
#include "runtime/host/Engine.h"
#include "runtime/host/InputScript.h"

namespace bench {

constexpr double kFrameTime = 1.0 / 60.0;

// Every class of the game, registered once.
const rt::Registry& registry();

// The text of a file; throws std::runtime_error naming it when it cannot be read.
std::string readFile(const std::string& path);

// The scene a level's recorded run ends in: the result screen, or the credits after the
// last level.
std::string sceneAfter(int level);

class LevelRun {
public:
    // Boots the engine and loads `scene`; throws std::runtime_error with the reason when
    // the content or the scene is bad.
    LevelRun(const std::string& contentDir, const std::string& scene);

    rt::Engine& engine() { return *engine_; }
    rt::World& world() { return engine_->world(); }
    std::string scene() { return engine_->scenes().currentName(); }
    int frames() const { return frame_; }  // frames run so far

    // Plays `script` (a recorded run) instead of the one before; its frame 0 is this
    // run's frame `start` (-1: the frame about to run).
    void play(const std::string& scriptText, const std::string& name, int start = -1);
    // One frame: the script's commands for it (its keys through the devices, as the
    // runner's), then the engine's frame.
    void step();

private:
    std::unique_ptr<rt::Engine> engine_;
    std::unique_ptr<rt::Devices> devices_;
    rt::InputScript script_;
    int scriptStart_ = 0;
    int frame_ = 0;
};

}  // namespace bench
