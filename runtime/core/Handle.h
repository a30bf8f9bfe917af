// Safe references between objects and components.
//
// Objects and components live in the world's slots; everything else holds a handle:
// the slot index plus the generation the slot had when the handle was made. Once a
// target is destroyed (marked, even before its memory is freed) the handle reads as
// none. Dereferencing a handle that reads as none throws MissingReference, which the
// runtime catches around every hook and entry point: the hook ends at that point, what
// it did before stays done, and every other hook keeps running. Game code therefore
// reads like plain member access and never touches a dangling pointer.
#pragma once

#include <cstdint>
#include <exception>
#include <vector>

namespace rt {

class World;
class GameObject;
class Component;

// Thrown when a lookup found nothing or a reference setting is empty.
struct MissingReference : std::exception {
    const char* what() const noexcept override { return "missing reference"; }
};

[[noreturn]] void throwMissing();

// Checked element access for arrays filled by scene data (an entry that is not there
// is a missing reference, not undefined behaviour).
template <class T>
T& at(std::vector<T>& v, size_t i) {
    if (i >= v.size()) throwMissing();
    return v[i];
}

class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(World* world, uint32_t index, uint32_t generation)
        : world_(world), index_(index), generation_(generation) {}

    // The object, or nullptr when the reference is empty or the object is destroyed.
    GameObject* get() const;
    // The object; throws MissingReference when there is none.
    GameObject& operator*() const;
    GameObject* operator->() const { return &**this; }
    explicit operator bool() const { return get() != nullptr; }

    bool operator==(const ObjectRef& o) const {
        return world_ == o.world_ && index_ == o.index_ && generation_ == o.generation_;
    }
    uint32_t index() const { return index_; }
    uint32_t generation() const { return generation_; }

private:
    World* world_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

class ComponentRefBase {
public:
    ComponentRefBase() = default;
    ComponentRefBase(World* world, uint32_t slot, uint32_t generation)
        : world_(world), slot_(slot), generation_(generation) {}

    Component* getBase() const;
    explicit operator bool() const { return getBase() != nullptr; }
    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }
    bool operator==(const ComponentRefBase& o) const {
        return world_ == o.world_ && slot_ == o.slot_ && generation_ == o.generation_;
    }

protected:
    World* world_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// A typed component reference. Whoever fills it (the scene loader, getComponent) has
// checked that the component is a T.
template <class T>
class Ref : public ComponentRefBase {
public:
    Ref() = default;
    explicit Ref(const ComponentRefBase& base) : ComponentRefBase(base) {}

    T* get() const { return static_cast<T*>(getBase()); }
    T& operator*() const {
        T* p = get();
        if (!p) throwMissing();
        return *p;
    }
    T* operator->() const { return &**this; }
};

}  // namespace rt
