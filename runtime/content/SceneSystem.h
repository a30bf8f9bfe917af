// The content layer's runtime system: it makes the objects of scene and template
// descriptions for the world, and at the end of every frame applies the scene change
// a component asked for (through the scene manager the host attached, if any).
#pragma once

#include "runtime/core/World.h"

namespace rt {

// The objects of a description, made in the world (objects[0] is the root of a
// template); position/rotation, when given, replace the root's.
ObjectRef makeObjects(World& world, const ObjectTreeDesc& desc, const Vec3* position, const Vec3* rotation);

class SceneSystem : public System, public ObjectMaker {
public:
    explicit SceneSystem(World& world);
    void run(Stage stage) override;
    ObjectRef make(World& world, const ObjectTreeDesc& desc, const Vec3* position, const Vec3* rotation) override {
        return makeObjects(world, desc, position, rotation);
    }
    ObjectRef make(World& world, const PrefabDesc& prefab, const Vec3* position, const Vec3* rotation) override;

private:
    World& world_;
};

}  // namespace rt
