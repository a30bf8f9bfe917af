// A tester's tool: while it lives, every level but the first is locked again on every frame.
#pragma once

#include "runtime/core/World.h"

class LockLevelsForTesting : public rt::Component {
public:
    void onBegin();
    void onFrame();

private:
    float lockedValue = 0;  // the value every key is locked to
};
