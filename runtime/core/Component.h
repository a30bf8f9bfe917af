// The base of every component, the runtime's own (bodies, colliders, widgets, sound
// players) and the game's. A component lives on one object and as long as it.
//
// Game components see the runtime through the small facade below (find, spawn,
// destroy, time, store, log, random, input, scenes) and define any of the hooks
// onBegin, onFrame, onPhysicsStep, onSensorEnter, onSensorExit, onContactEnter,
// onContactExit and onLeftView as plain public member functions; ClassInfo finds them.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"
#include "runtime/core/Values.h"

namespace rt {

class ClassInfoBase;
class GameObject;
class World;
class Store;
class Log;
class Random;
class Input;
class SceneManager;

class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& object() const { return *object_; }
    World& world() const { return *world_; }
    const ClassInfoBase& classInfo() const { return *info_; }
    // False once the component or its object has been destroyed.
    bool alive() const { return !dead_; }
    ComponentRefBase selfRef() const { return ComponentRefBase(world_, slot_, generation_); }

    // The first component of class T on this component's object (empty if none).
    template <class T>
    Ref<T> getComponent() const;

protected:
    // --- the runtime as components see it ---
    ObjectRef findWithTag(std::string_view tag) const;
    void findAllWithTag(std::string_view tag, std::vector<ObjectRef>& out) const;
    ObjectRef findByName(std::string_view name) const;
    ObjectRef spawn(const Prefab& prefab, Vec3 position, Vec3 rotationDeg = {}) const;
    void destroy(ObjectRef target) const;
    void destroy(GameObject& target) const;
    void destroyComponent(ComponentRefBase target) const;
    // Seconds since the previous frame times the time scale; inside onPhysicsStep, the
    // fixed step length.
    float deltaTime() const;
    float fixedStep() const;
    // Scaled seconds since the game started.
    float timeSinceStart() const;
    void setTimeScale(float scale) const;
    Store& store() const;
    Log& log() const;
    Random& random() const;
    Input& input() const;
    SceneManager& scenes() const;

    // Runtime components override these; game components leave them alone.
    // attach: the object's whole tree exists and every setting is applied.
    virtual void attach() {}
    // detach: the component or its object is being destroyed.
    virtual void detach() {}
    // The object became active or inactive in the hierarchy.
    virtual void activeChanged(bool /*active*/) {}
    // Code moved the object or one of its ancestors (not the physics step).
    virtual void transformChanged() {}

private:
    friend class World;
    friend class GameObject;

    World* world_ = nullptr;
    GameObject* object_ = nullptr;
    const ClassInfoBase* info_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    bool begun_ = false;
    bool dead_ = false;
    bool listed_ = false;
};

}  // namespace rt
