// Runtime systems and the stages of a frame.
//
// The engine makes every runtime system at start-up, in one ordered list
// (runtime/host/Systems.cpp), and then starts the world, which closes the list: a system
// made later, or a request for one that was never made, is an error. So the order in
// which systems run never depends on the content a scene holds or on the platform that
// drives the frames, and no stage gains a member while it runs.
//
// Each system names the stages it runs in; a stage runs its systems in the order they
// were made. The world does its own part of some stages (hooks, routines, freeing what
// was destroyed) around them: the schedule table in World.cpp says what runs when, and
// World::scheduleText() prints it.
#pragma once

#include <string>
#include <vector>

namespace rt {

class GameObject;
class World;

// The stages of a frame; the schedule table in World.cpp orders them and says what each
// does.
enum class Stage {
    StepHooks,
    StepDrive,
    StepSimulate,
    StepEvents,
    FrameHooks,
    Routines,
    Animation,
    Interface,
    Ads,
    Draw,
    Visibility,
    InputEnd,
    SceneChange,
    Count
};

// The stage's name, as --systems and the dump print it ("step hooks").
const char* stageName(Stage stage);

class System {
public:
    virtual ~System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    const std::string& name() const { return name_; }
    const std::vector<Stage>& stages() const { return stages_; }

    // Once, when the world starts, in the order the systems were made; the world's
    // content folder is attached by then if it has one.
    virtual void start() {}
    // Runs the system's part of one of its stages.
    virtual void run(Stage) {}
    // A batch of objects was created, before their components attach (bodies first).
    virtual void objectsCreated(const std::vector<GameObject*>&) {}
    // A scene load destroyed the scene's objects.
    virtual void sceneCleared() {}

protected:
    System(std::string name, std::vector<Stage> stages) : name_(std::move(name)), stages_(std::move(stages)) {}

private:
    std::string name_;
    std::vector<Stage> stages_;
};

// Data a world keeps for a class of the game (what would be static fields), made on its
// first request as T(World&). It runs in no stage.
class WorldState {
public:
    virtual ~WorldState() = default;
};

}  // namespace rt
