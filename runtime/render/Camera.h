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

    float viewHeight = 10.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    int depth = 0;

protected:
    void attach() override;
    void detach() override;
};

// Every live camera on an active object, by depth (equal depths: the first made first).
// The world keeps its cameras in a list as they are made and destroyed, so this walks
// the cameras alone, not every object.
void activeCameras(World& world, std::vector<Camera*>& out);

}  // namespace rt
