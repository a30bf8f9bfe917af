// The quick restart: the level again from its very start (not at a checkpoint), at once
// and without a loading screen, from the restart control beside the pause button, which
// R and a gamepad's Back click too (rt::Devices).
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class QuickRestart : public rt::Component {
public:
    static void describe(rt::ClassInfo<QuickRestart>& c);

    void Restart();

    int level = 1;  // 1 to 14
};
