// An orthographic camera: it shows `viewHeight` world units from the bottom of the
// screen to the top, centred on its object, as wide as the screen's aspect makes it.
// Several may be active; they draw in depth order, each over the ones before it, first
// filling the screen with its background colour (a transparent one lets the cameras
// below show through). The camera object's rotation and scale do not turn the view.
#pragma once

#include <vector>

#include "runtime/core/ClassInfo.h"
#include "runtime/core/Component.h"
#include "runtime/render/SpriteCatalog.h"

namespace rt {

class Camera : public Component {
public:
    static void describe(ClassInfo<Camera>& c);

    // The world rectangle the camera shows on a screen of this many pixels, centred on
    // `centre` (the object's position, or where it is drawn this frame).
    WorldRect view(Vec2 centre, int screenWidth, int screenHeight) const;
    WorldRect view(int screenWidth, int screenHeight) const;

    // Where the camera is drawn this frame. Moved at physics steps, it is drawn between
    // its positions after the last two steps, by the step fraction, so it glides at any
    // frame rate; moved at any other time (by code between steps), or not looked at in
    // the frame before, it is drawn where it is. Whatever is placed from the camera on
    // frames (a backdrop locked to the view) reads this, so it keeps still on the screen.
    Vec2 drawnCentre();

    float viewHeight = 10.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int depth = 0;

protected:
    void attach() override;
    void detach() override;

private:
    int steps_ = 0;        // World::stepCount() when current_ was taken
    int seenFrame_ = -2;   // World::frameCount() of the last drawnCentre()
    Vec2 previous_, current_;
};

// The drawn centre of the camera on the object (Camera::drawnCentre), or the object's
// position when it has none.
Vec2 drawnPosition(GameObject& cameraObject);

// Every live camera on an active object, by depth (equal depths: the first made first).
// The world keeps its cameras in a list as they are made and destroyed, so this walks
// the cameras alone, not every object.
void activeCameras(World& world, std::vector<Camera*>& out);

}  // namespace rt
