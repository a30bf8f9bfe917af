// A coin that spins now and then: first after four seconds, then every two to four
// seconds at random, so the coins of a level glint out of step.
#pragma once

#include "runtime/anim/Animator.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class SpinningCoin : public rt::Component {
public:
    static void describe(rt::ClassInfo<SpinningCoin>& c);
    void onBegin();
    void onFrame();

private:
    float elapsed = 0;       // seconds since the last spin
    float rotationTime = 0;  // seconds until the next spin
    rt::Ref<rt::Animator> animator;
};
