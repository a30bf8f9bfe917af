// The level select strip: opens at the level started last and slides one level at a
// time under the two arrow controls, at most once per half second. Level N sits at
// N - 1.5, so the strip runs from -0.5 (level 1) to 12.5 (level 14).
#pragma once

#include "runtime/anim/Animator.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class LevelStrip : public rt::Component {
public:
    static void describe(rt::ClassInfo<LevelStrip>& c);
    void onBegin();
    void onFrame();

    // On to the next level.
    void ButtonLeft();
    // Back to the previous level.
    void ButtonRight();

private:
    void showPosition();

    rt::ObjectRef stripObject;
    rt::Ref<rt::Animator> animator;
    float Level_Range = 0;
    float moveLockTime = 0;
    bool canMove = false;
    rt::ObjectRef leftButton;
    rt::ObjectRef rightButton;
};
