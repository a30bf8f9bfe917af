// A background layer that keeps its place in the world sideways and follows the
// camera's height, 1.5 units above it, on every frame.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class SkyBackdrop : public rt::Component {
public:
    static void describe(rt::ClassInfo<SkyBackdrop>& c);
    void onBegin();
    void onFrame();

    rt::ObjectRef target;  // the camera
};
