// The hills behind the level: like SkyBackdrop they keep their place sideways and follow
// the camera's height 1.5 units above it, but only while the camera is between the
// heights 0 and 10 (both excluded); beyond, they stay where they were, so a climb or a
// drop shows them sink or rise.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class HillsBackdrop : public rt::Component {
public:
    static void describe(rt::ClassInfo<HillsBackdrop>& c);
    void onBegin();
    void onFrame();

    rt::ObjectRef target;  // the camera
    static constexpr float kLowest = 0;
    static constexpr float kHighest = 10;
};
