// The headless runner: a scene with no window and no audio device, driven by an input
// script at a fixed frame time with seeded random numbers, so the same arguments give
// the same run. Tests, benchmarks and bots all drive the game through it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "runtime/core/World.h"
#include "runtime/host/RunOptions.h"

namespace rt {

class ContentArrival;
class Engine;
class Registry;
class World;

struct HeadlessOptions : RunOptions {
    int frames = 600;
    std::string inputText;  // used when inputFile is empty (tests)
    // Where the store keeps the player's own keys and gamepad buttons, as the window
    // reads them (Devices::bindFromStore); empty: the default bindings.
    std::string keyBindings, padBindings;
    bool echoLog = true;
    // Stops the run once this scene has had its first frame (empty: run every frame).
    std::string untilScene;
    // Called before each frame; returns input commands for it, one per line, in the
    // script's words without the frame number ("axis Horizontal 1"). A bot plays this way.
    std::function<std::string(World& world, int frame)> driver;
    // Called once the engine has started, before the scene loads (a run's settings go
    // into the fresh progress here), and after each frame with the frames run so far and
    // whether it was the last (a run's digests are taken here). Both only look or set up:
    // the run is as without them.
    std::function<void(Engine& engine)> prepare;
    std::function<void(World& world, int frames, bool last)> afterFrame;
    // The final state as JSON in the result (HeadlessResult::dump).
    bool dump = true;
    // Files still coming (a browser's content downloaded as it is needed): a replay in
    // the page reads the same files as the game beside it. Null: every file is there.
    ContentArrival* arrival = nullptr;
};

struct HeadlessResult {
    int exitCode = 0;  // 0 ran; 1 `untilScene` was not reached; 2 content or arguments were bad
    std::string error;
    int frames = 0;    // frames run
    // Every input command of the run (script and bot), as the script `recordFile` gets.
    std::string record;
    nlohmann::json dump;
};

HeadlessResult runHeadless(const Registry& registry, const HeadlessOptions& options);

// The same run a slice at a time, so that it can share a thread with a game that must
// keep showing frames (a browser has only the one): start() (or startStep() until it
// returns false), then advance() until it returns false, then result(). runHeadless()
// is this in one go.
class HeadlessRun {
public:
    HeadlessRun(const Registry& registry, HeadlessOptions options);
    ~HeadlessRun();
    HeadlessRun(const HeadlessRun&) = delete;
    HeadlessRun& operator=(const HeadlessRun&) = delete;

    // Reads the script, starts the engine and the scene; false when they are bad (the
    // result then has exit code 2).
    bool start();
    // The same start a step at a time, none more than a few milliseconds: the script and
    // the engine's boot, each step of the scene's parse (SceneParse), then the scene's
    // objects. True while steps are left; started() then tells how it went. The run is
    // the same as after start().
    bool startStep();
    bool started() const;
    // Runs up to `frames` more frames; false once the run is over.
    bool advance(int frames);
    int frames() const;
    // Once the run is over: the outcome, the recording, the dump.
    HeadlessResult result();

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace rt
