/*
 * One number, Level_Range, holds the strip's place: the buttons change it by 1 and showPosition
 * passes it to the animator. A move clears activB, and onFrame sets it again once wait1 has run
 * past the lock time, so a press in between only sends the same position again. onFrame also hides
 * the arrow of a direction that has run out.
 */
#include "game/levels/select/All_LevelsSelector.h"

#include "game/frame/Vocabulary.h"
#include "runtime/store/Store.h"

namespace {
constexpr float kFirst = -0.5f;
constexpr float kLast = 12.5f;
constexpr float kMoveLock = 0.5f;  // seconds between two moves
}  // namespace

void All_LevelsSelector::describe(rt::ClassInfo<All_LevelsSelector>& c) {
    c.setting("AllLevels", &All_LevelsSelector::AllLevels).describe("the strip object");
    c.setting("myAnimator", &All_LevelsSelector::myAnimator)
        .describe("the strip's animation; its float \"Level_Range\" places the strip");
    c.field("Level_Range", &All_LevelsSelector::Level_Range);
    c.field("wait1", &All_LevelsSelector::wait1);
    c.field("activB", &All_LevelsSelector::activB);
    c.setting("leftButton", &All_LevelsSelector::leftButton).describe("shown while ButtonRight can move");
    c.setting("rightButton", &All_LevelsSelector::rightButton).describe("shown while ButtonLeft can move");
    c.method("ButtonLeft", &All_LevelsSelector::ButtonLeft);
    c.method("ButtonRight", &All_LevelsSelector::ButtonRight);
}

// 0 is what a fresh store reads, not a strip position.
void All_LevelsSelector::onBegin() {
    activB = true;
    const float last = store().getFloat(key::lastLevel);
    // A stored 8.5 opens the strip at level 10, while 0 or a value outside the strip opens it at
    // level 1.
    Level_Range = last <= kLast && last >= kFirst && last != 0 ? last : kFirst;
    showPosition();
}

void All_LevelsSelector::onFrame() {
    if (!activB) {
        wait1 += deltaTime();
        if (wait1 > kMoveLock) {
            wait1 = 0;
            activB = true;
        }
    }
    rightButton->setActive(Level_Range < kLast);
    leftButton->setActive(Level_Range > kFirst);
}

void All_LevelsSelector::ButtonLeft() {
    // Positions are halves and steps are whole, so the end is met exactly: 11.5 moves to 12.5, and
    // the next press changes nothing.
    if (Level_Range < kLast && activB) {
        Level_Range += 1;
        activB = false;
    }
    showPosition();
}

void All_LevelsSelector::ButtonRight() {
    if (Level_Range > kFirst && activB) {
        Level_Range -= 1;
        activB = false;
    }
    showPosition();
}

void All_LevelsSelector::showPosition() { myAnimator->setFloat(param::Level_Range, Level_Range); }
