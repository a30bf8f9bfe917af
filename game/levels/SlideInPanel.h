// A panel that slides in ("move") one second after it began.
#pragma once

#include "runtime/anim/Animator.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class SlideInPanel : public rt::Component {
public:
    static void describe(rt::ClassInfo<SlideInPanel>& c);
    void onBegin();
    void onFrame();

private:
    rt::Ref<rt::Animator> animator;
    float time = 0;  // seconds since it began, until it has slid in
};
