// A background layer locked to the view: each frame it takes the camera's x and y and
// keeps its own depth. The camera's position is where it is drawn this frame
// (rt::Camera::drawnCentre, between its last two physics steps), so the layer keeps
// still on the screen while the camera glides.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class ViewLockedBackdrop : public rt::Component {
public:
    static void describe(rt::ClassInfo<ViewLockedBackdrop>& c);
    void onBegin();
    void onFrame();

    rt::ObjectRef target;  // the camera
};
