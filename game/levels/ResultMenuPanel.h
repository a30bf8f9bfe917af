// The result screen's menu panel: slides in ("move") once the count-up has ended.
#pragma once

#include "runtime/anim/Animator.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class ResultMenuPanel : public rt::Component {
public:
    static void describe(rt::ClassInfo<ResultMenuPanel>& c);
    void onBegin();
    void onFrame();

private:
    rt::Ref<rt::Animator> animator;
};
