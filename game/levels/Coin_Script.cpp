/*
 * Adds up frame time and fires the spin trigger once the sum passes the current wait, then draws a
 * new wait.
 */
#include "game/levels/Coin_Script.h"

#include "game/frame/Vocabulary.h"
#include "runtime/core/Random.h"

void Coin_Script::describe(rt::ClassInfo<Coin_Script>& c) {
    c.field("elapsed", &Coin_Script::elapsed);
    c.field("rotationTime", &Coin_Script::rotationTime);
    c.field("animator", &Coin_Script::animator);
}

void Coin_Script::onBegin() {
    animator = getComponent<rt::Animator>();
    rotationTime = 4;
}

void Coin_Script::onFrame() {
    elapsed += deltaTime();
    if (elapsed > rotationTime) {
        animator->setTrigger(param::rotate);
        // Starting from 0 drops any overshoot, so waits run slightly long.
        elapsed = 0;
        rotationTime = static_cast<float>(random().range(2, 5));  // 2, 3 or 4 s
    }
}
