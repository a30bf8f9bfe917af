// An object of a scene: name, tag, active flag, transform, parent and children, and
// the components on it. Objects are made only by the world (scene loads and spawns)
// and are referred to by ObjectRef handles.
//
// The transform is kept local to the parent. position() is the world position: a child
// moves with its parent, and a negative x scale on a parent mirrors its children, which
// is how characters face left. Rotation is Euler angles in degrees; in the plane a
// rotation of 180 degrees about x or y mirrors vertically or horizontally.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Handle.h"
#include "runtime/core/Math.h"

namespace rt {

class Component;
class World;

// A 2D affine map: (x, y) -> (a x + b y + tx, c x + d y + ty).
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vec2 applyLinear(Vec2 p) const { return {a * p.x + b * p.y, c * p.x + d * p.y}; }
    Affine2 operator*(const Affine2& o) const;
    Affine2 inverse() const;
};

class GameObject {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return activeSelf_; }
    // Active and every ancestor active: only such objects run hooks and are found.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // A picture over the game that nothing of the simulation reads (a ghost, a clock):
    // the state's digest and the dump leave it and its children out, so showing it or not
    // never changes a run. Give it no tag and a name no part of the game looks up.
    bool outsideSimulation() const;
    void setOutsideSimulation(bool outside) { outsideSimulation_ = outside; }

    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    // World position (z is added up through the parents).
    Vec3 position() const;
    void setPosition(Vec3 world);
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 local);
    // Local Euler angles in degrees.
    Vec3 rotation() const { return localRotation_; }
    void setRotation(Vec3 eulerDeg);
    // Adds to the local Euler angles.
    void rotate(Vec3 eulerDeg) { setRotation(localRotation_ + eulerDeg); }
    // The angle of the object's x axis in the world, in degrees.
    float worldAngle() const;
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale);
    // The scale in the world: the product of the scales up the chain.
    Vec3 lossyScale() const;
    Affine2 worldMatrix() const;

    GameObject* parent() const { return parent_; }
    // Re-parents, keeping the world position (nullptr: back to the top of the scene).
    void setParent(GameObject* parent);
    const std::vector<GameObject*>& children() const { return children_; }
    bool isAncestorOf(const GameObject& o) const;

    const std::vector<Component*>& components() const { return components_; }
    // The first live component of class T (or derived) on this object.
    template <class T>
    Ref<T> getComponent() const;
    // The same, on this object or, depth first, on its active children.
    template <class T>
    Ref<T> getComponentInChildren() const;

    ObjectRef ref() const;
    World& world() const { return *world_; }
    bool destroyed() const { return dead_; }
    // The id the object had in its scene or template file (for messages and dumps).
    const std::string& fileId() const { return fileId_; }

private:
    friend class World;
    friend class RigidBody;  // writes the pose a physics step produced
    GameObject() = default;

    Affine2 localMatrix() const;
    // worldAngle() from the world matrix when the caller has it already.
    float worldAngle(const Affine2& worldMatrix) const;
    void recomputeActive(bool parentActive);
    // Tells the components of this subtree that code moved it.
    void notifyMoved();

    World* world_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
    std::string name_;
    std::string tag_;
    std::string fileId_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool outsideSimulation_ = false;
    bool dead_ = false;
    bool persistent_ = false;
    int layer_ = 0;
    Vec3 localPosition_;
    Vec3 localRotation_;
    Vec3 localScale_{1, 1, 1};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<Component*> components_;
    std::vector<std::unique_ptr<Component>> owned_;
};

}  // namespace rt
