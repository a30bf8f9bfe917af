/*
 * Keeps a per-world list of attached cameras, computes the world rectangle each one shows and
 * smooths its drawn centre between steps. Attaching and detaching maintain the list, which
 * activeCameras filters and sorts. drawnCentre blends positions remembered from earlier calls, so
 * smoothing needs a call every frame.
 */
#include "runtime/render/Camera.h"

#include <algorithm>

#include "runtime/core/World.h"

namespace rt {

namespace {

// The cameras of a world in the order they were made.
struct CameraList : WorldState {
    explicit CameraList(World&) {}
    std::vector<Camera*> cameras;
};

}  // namespace

void Camera::describe(ClassInfo<Camera>& c) {
    c.setting("viewHeight", &Camera::viewHeight).describe("world units from the bottom of the screen to the top");
    c.setting("backgroundColor", &Camera::backgroundColor).describe("[r, g, b, a]; alpha 0 shows the cameras below");
    c.setting("depth", &Camera::depth).describe("cameras draw in rising depth, later ones on top");
}

void Camera::attach() {
    world().state<CameraList>().cameras.push_back(this);
    if (viewHeight > 0) return;
    world().log().warn("Camera on '" + object().name() + "': viewHeight must be above 0; showing 10 units");
    viewHeight = 10.0f;
}

void Camera::detach() { std::erase(world().state<CameraList>().cameras, this); }

WorldRect Camera::view(Vec2 centre, int screenWidth, int screenHeight) const {
    float h = viewHeight;
    // Width follows the screen's shape: height 10 at 1920 by 1080 gives about 17.8. Zero screen
    // height gives a square view instead of a division by zero.
    float w = screenHeight > 0 ? h * static_cast<float>(screenWidth) / static_cast<float>(screenHeight) : h;
    return {{centre.x - w / 2, centre.y - h / 2}, {centre.x + w / 2, centre.y + h / 2}};
}

WorldRect Camera::view(int screenWidth, int screenHeight) const {
    return view(object().position().xy(), screenWidth, screenHeight);
}

Vec2 Camera::drawnCentre() {
    const World& w = world();
    Vec2 now = object().position().xy();
    // Not asked last frame, so the remembered positions are stale; blending from them would make
    // the view glide.
    if (seenFrame_ < w.frameCount() - 1) {
        previous_ = current_ = now;
        steps_ = w.stepCount();
    } else if (steps_ != w.stepCount()) {
        // However many steps ran since the last call, the blend starts from the last sampled
        // position.
        previous_ = current_;
        current_ = now;
        steps_ = w.stepCount();
    } else if (!(now == current_)) {
        // Moved without a step: jump there at once.
        previous_ = current_ = now;
    }
    seenFrame_ = w.frameCount();
    // From 2 to 4 at fraction 0.25 gives 2.5.
    return previous_ + (current_ - previous_) * w.stepFraction();
}

Vec2 drawnPosition(GameObject& cameraObject) {
    if (Ref<Camera> camera = cameraObject.getComponent<Camera>()) return camera->drawnCentre();
    return cameraObject.position().xy();
}

void activeCameras(World& world, std::vector<Camera*>& out) {
    out.clear();
    for (Camera* cam : world.state<CameraList>().cameras)
        if (cam->alive() && !cam->object().destroyed() && cam->object().activeInHierarchy()) out.push_back(cam);
    // Stable, so cameras of equal depth keep their attach order.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

}  // namespace rt
