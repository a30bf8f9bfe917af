/*
 * Registers itself as the world's object maker and, when its stage runs, lets the attached scene
 * manager apply waiting scene changes; without a manager nothing happens.
 */
#include "runtime/content/SceneSystem.h"

#include "runtime/content/SceneDesc.h"
#include "runtime/content/SceneManager.h"

namespace rt {

SceneSystem::SceneSystem(World& world) : System("scenes", {Stage::SceneChange}), world_(world) {
    world.setObjectMaker(this);
}

ObjectRef SceneSystem::make(World& world, const PrefabDesc& prefab, const Vec3* position, const Vec3* rotation) {
    return makeObjects(world, prefab, position, rotation);
}

void SceneSystem::run(Stage) {
    if (SceneManager* scenes = world_.sceneManager()) scenes->applyPending(world_);
}

}  // namespace rt
