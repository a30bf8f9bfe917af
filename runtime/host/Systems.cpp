/*
 * Fills a world with the runtime's systems and gives its audio a function that turns a world
 * position into a left-right pan. The schedule text is printed from a throwaway world filled by
 * the same function, so it follows a change to the list by itself.
 */
#include "runtime/host/Systems.h"

#include <vector>

#include "runtime/ads/Ads.h"
#include "runtime/anim/Animator.h"
#include "runtime/audio/Audio.h"
#include "runtime/content/SceneSystem.h"
#include "runtime/input/Input.h"
#include "runtime/physics/Physics.h"
#include "runtime/render/Camera.h"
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
    addAdSystems(world);
    world.addSystem<Visibility>(world);
    // Sounds pan by where their source is across the view of the camera drawn on top.
    world.audio().setPanner([&world, cameras = std::vector<Camera*>()](Vec2 p) mutable {
        activeCameras(world, cameras);
        const World::Screen& screen = world.screen();
        if (cameras.empty() || screen.width <= 0 || screen.height <= 0) return 0.0f;
        Camera& camera = *cameras.back();
        WorldRect view = camera.view(screen.width, screen.height);
        float half = (view.max.x - view.min.x) / 2;
        // With a view from x = 10 to 30, half is 10 and a source at 25 pans to (25 - 20) / 10 =
        // 0.5. A source outside the view goes past -1 or 1: nothing here clamps it.
        return half > 0 ? (p.x - (view.min.x + half)) / half : 0.0f;
    });
}

std::string scheduleText(const Registry& registry) {
    // Declared before the world so that it is destroyed after it.
    Store store;
    World world(registry, RuntimeSettings{}, store);
    addRuntimeSystems(world);
    return world.scheduleText();
}

}  // namespace rt
