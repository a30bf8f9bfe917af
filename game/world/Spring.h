// A spring: the player landing on top of it is thrown up by a one-step force, the
// spring squashes and sounds, and he may steer in the air until the touch ends.
#pragma once

#include "runtime/anim/Animator.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/physics/Body.h"

class Spring : public rt::Component {
public:
    static void describe(rt::ClassInfo<Spring>& c);
    void onBegin();
    void onContactEnter(const rt::Contact& contact);
    void onContactExit(const rt::Contact& contact);

    rt::Ref<rt::Animator> animator;
    float yForce = 0;
    rt::Vec2 acceleration;  // the push, (0, yForce) from onBegin on
};
