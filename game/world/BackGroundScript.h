// A background layer locked to the view: each frame it takes the camera's x and y and
// keeps its own depth.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class BackGroundScript : public rt::Component {
public:
    static void describe(rt::ClassInfo<BackGroundScript>& c);
    void onBegin();
    void onFrame();

    rt::ObjectRef target;  // the camera
};
