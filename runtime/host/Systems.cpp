#include "runtime/host/Systems.h"

#include "runtime/ads/TestAds.h"
#include "runtime/anim/Animator.h"
#include "runtime/audio/Audio.h"
#include "runtime/content/SceneSystem.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/Drawing.h"
#include "runtime/render/SpriteCatalog.h"
#include "runtime/render/Visibility.h"
#include "runtime/store/Store.h"
#include "runtime/ui/UiSystem.h"

namespace rt {

void addRuntimeSystems(World& world) {
    world.addSystem<Input>();
    world.addSystem<Physics>(world);
    world.addSystem<Audio>();
    world.addSystem<SceneSystem>(world);
    world.addSystem<SpriteCatalog>(world);
    world.addSystem<AnimationSystem>(world);
    world.addSystem<Drawing>(world);
    world.addSystem<UiSystem>(world);
    world.addSystem<TestAds>(world);
    world.addSystem<Visibility>(world);
}

std::string scheduleText(const Registry& registry) {
    Store store;
    World world(registry, RuntimeSettings{}, store);
    addRuntimeSystems(world);
    return world.scheduleText();
}

}  // namespace rt
