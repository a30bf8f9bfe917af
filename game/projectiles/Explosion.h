// An explosion effect: removed at the first physics step past 0.9 s of physics time.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class Explosion : public rt::Component {
public:
    static void describe(rt::ClassInfo<Explosion>& c) { c.field("timer", &Explosion::timer); }
    void onPhysicsStep() {
        timer += deltaTime();
        if (timer > 0.9f) destroy(object());
    }

    float timer = 0;  // seconds this effect has existed
};
