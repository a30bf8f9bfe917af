// The health bar: each frame it slides along the line of its anchor `image` with the
// player's health (full at 1.25 times the anchor's x, empty at -0.14 times it). It is
// moved, not scaled.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class HealthBar : public rt::Component {
public:
    static void describe(rt::ClassInfo<HealthBar>& c);
    void onFrame();

    float playerHealth = 0;
    float healthPercentage = 0;
    rt::ObjectRef image;
};
