#include "game/levels/SlideInPanel.h"

#include "game/frame/Vocabulary.h"

namespace {
constexpr float kDelay = 1;  // seconds before the panel moves
// Past the delay the timer is parked beyond kStopCounting: it stops adding frame time
// and "move" is set again in every frame.
constexpr float kStopCounting = 10;
constexpr float kParked = 12;
}  // namespace

void SlideInPanel::describe(rt::ClassInfo<SlideInPanel>& c) {
    c.field("myAnimator", &SlideInPanel::animator);
    c.field("time", &SlideInPanel::time);
}

void SlideInPanel::onBegin() {
    animator = object().getComponentInChildren<rt::Animator>();
    time = 0;
}

void SlideInPanel::onFrame() {
    if (time < kStopCounting) time += deltaTime();
    if (time > kDelay) {
        animator->setBool(param::move, true);
        time = kParked;
    }
}
