// The world: every live object and component, the hook lists, the runtime systems made
// at start-up, the frame loop with its fixed physics steps, and what components reach
// through their facade.
//
// One frame (frame(realSeconds)): dt = min(real, maxFrameTime) * timeScale, added to an
// accumulator; while a whole fixed step fits (at most maxStepsPerFrame; the rest of a long
// backlog is dropped so a slow device slows the game down instead of freezing it) the
// step's stages run, then the frame's. Both walk the schedule table in World.cpp, which
// `mirage --systems` prints. With the time scale at 0 no step runs and dt is 0, but
// onFrame still runs.
//
// Every hook call is guarded: a MissingReference ends that hook and nothing else.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "runtime/core/ClassInfo.h"
#include "runtime/core/Component.h"
#include "runtime/core/GameObject.h"
#include "runtime/core/Handle.h"
#include "runtime/core/Log.h"
#include "runtime/core/Random.h"
#include "runtime/core/System.h"

namespace rt {

class Store;
class SceneManager;
class Content;
class Input;
class Audio;
class Physics;
class Collider;
struct ObjectTreeDesc;

// Runtime settings outside the game's code (content/runtime.json).
struct RuntimeSettings {
    float fixedStep = 0.02f;          // seconds per physics step
    Vec2 gravity{0.0f, -9.81f};       // world units per second squared
    int maxStepsPerFrame = 8;         // physics steps one frame may run at most
    double maxFrameTime = 0.25;       // seconds; a longer frame (a load, a breakpoint) counts as this
    std::string neutralTag = "Untagged";
    std::vector<std::string> layers{"Default"};     // physics layer names by index
    std::vector<std::pair<std::string, std::string>> ignoredLayerPairs;  // layers that never touch
    std::vector<std::string> sortingLayers{"Default"};  // drawing layers, back to front
    int layerIndex(std::string_view name) const;    // -1 when unknown
};

// Makes the objects of a scene or template description (the content layer's loader
// sets one at start-up).
class ObjectMaker {
public:
    virtual ~ObjectMaker() = default;
    virtual ObjectRef make(World& world, const ObjectTreeDesc& desc, const Vec3* position, const Vec3* rotation) = 0;
    virtual ObjectRef make(World& world, const PrefabDesc& prefab, const Vec3* position, const Vec3* rotation) = 0;
};

// A resumable routine: resume() runs one step and returns false when it has ended.
// The world resumes each routine once per frame, after onFrame, while its owner lives.
class Routine {
public:
    virtual ~Routine() = default;
    virtual bool resume() = 0;
};

// What the world does itself in the schedule, around the systems of a stage.
enum class WorldWork {
    None,
    Begin,       // onBegin of components made or activated since the last pass
    StepHooks,   // onPhysicsStep on every active component
    FrameHooks,  // onFrame on every active component
    Routines,    // routines resume
    Free,        // frees what was destroyed
    CountStep,   // stepCount() moves on
    CountFrame,  // frameCount() moves on
};

// A stage of the schedule: the world's work before its systems, the systems in the order
// made, then the world's work after them.
struct ScheduleRow {
    Stage stage;
    const char* name;  // as --systems and the dump print it
    WorldWork before[2];
    WorldWork after[2];
};

class World {
public:
    World(const Registry& registry, RuntimeSettings settings, Store& store);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // --- objects and components ---
    GameObject& createObject(std::string name, std::string tag = {});
    // An object of a batch that an ObjectMaker creates, placed as its file says: no hook
    // sees it before finishCreation().
    struct Placement {
        std::string fileId;
        bool active = true;
        int layer = 0;
        Vec3 position, rotation, scale{1, 1, 1};
        GameObject* parent = nullptr;  // made earlier in the same batch
    };
    GameObject& createObject(std::string name, std::string tag, const Placement& placement);
    Component& addComponent(GameObject& object, const ClassInfoBase& cls);
    template <class T>
    T& addComponent(GameObject& object);
    // After a batch of objects was created and their settings filled: attach the
    // runtime components (bodies before colliders) and queue every onBegin.
    void finishCreation(const std::vector<GameObject*>& created);
    // Creates the objects of a scene or template (objects[0] is the root of a template)
    // through the object maker. position/rotation, when given, replace the root's.
    ObjectRef instantiate(const ObjectTreeDesc& desc, const Vec3* position = nullptr,
                          const Vec3* rotation = nullptr);
    ObjectRef spawn(const Prefab& prefab, Vec3 position, Vec3 rotationDeg);

    // Marks at once (no more hooks, not found, handles read as none); freed at the next
    // safe point of the loop.
    void destroy(GameObject& object);
    void destroyComponent(Component& component);
    // The object (a top-level one) survives scene loads.
    void keepAcrossLoads(GameObject& object);
    // Destroys every object that is not kept across loads (a scene load).
    void clearScene();

    // --- lookups (active objects only; tag and name compare exactly) ---
    ObjectRef findWithTag(std::string_view tag) const;
    void findAllWithTag(std::string_view tag, std::vector<ObjectRef>& out) const;
    ObjectRef findByName(std::string_view name) const;
    // Every active object, in creation order.
    void allObjects(std::vector<ObjectRef>& out) const;
    // Every live object, active or not, in creation order (dump, validation).
    const std::vector<GameObject*>& objects() const { return order_; }

    // --- systems ---
    // Adds a runtime system at start-up, before start(); afterwards it is an error.
    template <class T, class... Args>
    T& addSystem(Args&&... args);
    // Closes the list of systems and starts each in order (System::start). The first
    // frame or step starts a world that was not started.
    void start();
    bool started() const { return started_; }
    // The system of that class made at start-up; asking for one that was not made is an
    // error (std::logic_error).
    template <class T>
    T& system();
    // Every system, in the order made.
    const std::vector<System*>& systems() const { return systemOrder_; }
    // The schedule: the stages in order, each with the world's work and the systems that
    // run in it, one line each (what `mirage --systems` prints).
    std::string scheduleText() const;
    void setObjectMaker(ObjectMaker* maker) { maker_ = maker; }
    // Data the world keeps for a class, made on its first request as T(World&).
    template <class T>
    T& state();

    // --- the loop ---
    void frame(double realSeconds);
    // One fixed step on its own (tests); frame() calls this.
    void physicsStep();
    int frameCount() const { return frameCount_; }
    int stepCount() const { return stepCount_; }
    // The counts of frames and steps, the time and the part of a step owed start again
    // from 0, as in a world just made: a scene started now runs as it would have from the
    // start (the runs of levels in play start so). Call between frames.
    void restartClock();

    // --- time ---
    float deltaTime() const { return deltaTime_; }
    float fixedStep() const { return settings_.fixedStep; }
    float timeSinceStart() const { return static_cast<float>(time_); }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    void startRoutine(Component& owner, std::unique_ptr<Routine> routine);

    // --- what components reach ---
    const Registry& registry() const { return registry_; }
    const RuntimeSettings& settings() const { return settings_; }
    Store& store() { return store_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    Input& input() { return system<Input>(); }
    Audio& audio() { return system<Audio>(); }
    Physics& physics() { return system<Physics>(); }
    SceneManager& scenes();
    // The scene manager, or none (a test world without scenes).
    SceneManager* sceneManager() const { return scenes_; }
    void setSceneManager(SceneManager* scenes) { scenes_ = scenes; }
    // The content folder (files are read through it); throws MissingReference if unset.
    Content& content();
    bool hasContent() const { return content_ != nullptr; }
    void setContent(Content* content) { content_ = content; }

    // The screen in pixels: the window's size, or the headless runner's setting.
    struct Screen {
        int width = 1920;
        int height = 1080;
    };
    const Screen& screen() const { return screen_; }
    void setScreen(int width, int height) { screen_ = {width, height}; }
    // How far in from each edge of the screen, in pixels, the interface keeps clear of a
    // phone's notch, rounded corners and home bar; all zero where the screen has none.
    struct Insets {
        float left = 0, top = 0, right = 0, bottom = 0;
    };
    const Insets& safeArea() const { return safeArea_; }
    void setSafeArea(Insets insets) { safeArea_ = insets; }
    // How far the frame is between the last physics step and the next (0 to 1), for
    // drawing moving bodies smoothly.
    float stepFraction() const { return static_cast<float>(accumulator_ / settings_.fixedStep); }

    // Components that define onLeftView (begun; check alive()), and the call of that hook
    // for the visibility pass.
    const std::vector<Component*>& leftViewListeners() const { return leftViewList_; }
    void callLeftView(Component& c);

    // --- handles ---
    GameObject* objectAt(uint32_t index, uint32_t generation) const;
    Component* componentAt(uint32_t slot, uint32_t generation) const;

    // Runs a hook or entry point with the failure rule: a missing reference ends it
    // silently; any other exception is a bug, logged as an error, and play goes on.
    template <class F>
    void guarded(const Component& c, F&& f);
    // Calls a bound method (buttons, animation events, the input script).
    bool invoke(const Binding& binding, const Arg* overrideArg = nullptr);

private:
    friend class GameObject;
    friend class Physics;

    struct ObjectSlot {
        std::unique_ptr<GameObject> object;
        uint32_t generation = 1;
    };
    struct ComponentSlot {
        Component* component = nullptr;
        uint32_t generation = 1;
    };
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Index = std::unordered_map<std::string, std::vector<GameObject*>, StringHash, std::equal_to<>>;
    struct RoutineEntry {
        ComponentRefBase owner;
        std::unique_ptr<Routine> routine;
    };

    void runRows(std::span<const ScheduleRow> rows);
    void runWork(std::span<const WorldWork> work);
    void beginPending();
    void resumeRoutines();
    void runList(std::vector<Component*>& list, void (*Hooks::*hook)(Component&));
    void freeDestroyed();
    void markDead(GameObject& object);
    void freeObject(GameObject& object);
    void indexAdd(Index& index, const std::string& key, GameObject* o);
    void indexRemove(Index& index, const std::string& key, GameObject* o);
    void activeChanged(GameObject& object);
    void reportUnexpected(const Component& c, const char* what);
    // The systems of a stage, in the order made.
    void runStage(Stage stage);
    void addSystem(const void* key, void* typed, std::unique_ptr<System> system);
    void* findSystem(const void* key) const;
    [[noreturn]] static void missingSystem();

    // One address per system class, which needs no complete type.
    template <class T>
    struct SystemKey {
        static constexpr char id = 0;
    };
    struct SystemEntry {
        const void* key;
        void* typed;  // the system as its own class
    };

    const Registry& registry_;
    RuntimeSettings settings_;
    Store& store_;
    Log log_;
    Random random_;
    SceneManager* scenes_ = nullptr;
    Content* content_ = nullptr;
    ObjectMaker* maker_ = nullptr;
    std::vector<std::unique_ptr<System>> ownedSystems_;
    std::vector<System*> systemOrder_;
    std::vector<SystemEntry> systemIndex_;
    std::vector<System*> stageSystems_[static_cast<int>(Stage::Count)];
    bool started_ = false;
    std::unordered_map<std::type_index, std::unique_ptr<WorldState>> states_;

    std::vector<ObjectSlot> objectSlots_;
    std::vector<uint32_t> freeObjectSlots_;
    std::vector<ComponentSlot> componentSlots_;
    std::vector<uint32_t> freeComponentSlots_;
    std::vector<GameObject*> order_;
    Index byTag_;
    Index byName_;

    std::vector<Component*> pending_;
    std::vector<Component*> pendingSwap_;
    // What may let a waiting component begin (one joining, an object changing activity)
    // is counted; at the count last seen when everything waiting was on an inactive
    // object, a pass over them would begin nothing, so none is made.
    uint64_t pendingChanges_ = 1;
    uint64_t pendingQuietAt_ = 0;
    std::vector<Component*> frameList_;
    std::vector<Component*> stepList_;
    std::vector<Component*> leftViewList_;
    std::vector<GameObject*> doomedObjects_;
    std::vector<Component*> doomedComponents_;
    std::vector<RoutineEntry> routines_;

    Screen screen_;
    Insets safeArea_;
    double accumulator_ = 0;
    double time_ = 0;
    double frameDelta_ = 0;  // the frame's dt, which onFrame reads as deltaTime()
    float deltaTime_ = 0;
    float timeScale_ = 1;
    int frameCount_ = 0;
    int stepCount_ = 0;
};

// --- inline templates ---

template <class F>
void World::guarded(const Component& c, F&& f) {
    try {
        f();
    } catch (const MissingReference&) {
        // The failure rule: the hook ends here, what it did stays done.
    } catch (const std::exception& e) {
        reportUnexpected(c, e.what());
    }
}

template <class T, class... Args>
T& World::addSystem(Args&&... args) {
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    T& typed = *made;
    addSystem(&SystemKey<T>::id, &typed, std::move(made));
    return typed;
}

template <class T>
T& World::system() {
    // Inline, since components reach their systems many times a frame (a body's velocity
    // through the physics); a dozen entries are searched faster than a call is made.
    for (const SystemEntry& e : systemIndex_)
        if (e.key == &SystemKey<T>::id) return *static_cast<T*>(e.typed);
    missingSystem();
}

template <class T>
T& World::state() {
    auto it = states_.find(typeid(T));
    if (it == states_.end()) it = states_.emplace(typeid(T), std::make_unique<T>(*this)).first;
    return static_cast<T&>(*it->second);
}

template <class T>
T& World::addComponent(GameObject& object) {
    const ClassInfoBase* cls = registry_.find<T>();
    if (!cls) throw std::logic_error("component class is not registered");
    return static_cast<T&>(addComponent(object, *cls));
}

template <class T>
Ref<T> GameObject::getComponent() const {
    for (Component* c : components_)
        if (c->alive() && c->classInfo().isA<T>(*c)) return Ref<T>(c->selfRef());
    return {};
}

template <class T>
Ref<T> GameObject::getComponentInChildren() const {
    if (Ref<T> own = getComponent<T>()) return own;
    for (GameObject* child : children_)
        if (child->activeInHierarchy_ && !child->dead_)
            if (Ref<T> r = child->getComponentInChildren<T>()) return r;
    return {};
}

template <class T>
Ref<T> Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace rt
