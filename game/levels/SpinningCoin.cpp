/*
 * Adds up frame time and fires the spin trigger once the sum passes the current wait, then draws a
 * new wait for the next round.
 */
#include "game/levels/SpinningCoin.h"

#include "game/frame/Vocabulary.h"
#include "runtime/core/Random.h"

void SpinningCoin::describe(rt::ClassInfo<SpinningCoin>& c) {
    c.field("elapsed", &SpinningCoin::elapsed);
    c.field("rotationTime", &SpinningCoin::rotationTime);
    c.field("animator", &SpinningCoin::animator);
}

void SpinningCoin::onBegin() {
    animator = getComponent<rt::Animator>();
    rotationTime = 4;
}

void SpinningCoin::onFrame() {
    elapsed += deltaTime();
    if (elapsed > rotationTime) {
        animator->setTrigger(param::rotate);
        // The overshoot is dropped, so the next wait is counted in full.
        elapsed = 0;
        rotationTime = static_cast<float>(random().range(2, 5));  // 2, 3 or 4 s
    }
}
