/*
 * Moves the level select strip one level at a time and hands its position to the animator as a
 * float. The position starts from what the last played level's goal flag stored. Each move sets a
 * lock that onFrame releases after half a second, and onFrame also shows or hides the two buttons
 * by the room left on either side.
 */
#include "game/levels/select/LevelStrip.h"

#include "game/frame/Vocabulary.h"
#include "runtime/store/Store.h"

namespace {
// Level N sits at N - 1.5, so the ends are level 1 at -0.5 and level 14 at 12.5. Steps of 1
// between them stay on halves, which a float holds exactly.
constexpr float kFirst = -0.5f;
constexpr float kLast = 12.5f;
constexpr float kMoveLock = 0.5f;  // seconds between two moves
}  // namespace

void LevelStrip::describe(rt::ClassInfo<LevelStrip>& c) {
    c.setting("AllLevels", &LevelStrip::stripObject).describe("the strip object");
    c.setting("myAnimator", &LevelStrip::animator)
        .describe("the strip's animation; its float \"Level_Range\" places the strip");
    c.field("Level_Range", &LevelStrip::Level_Range);
    c.field("wait1", &LevelStrip::moveLockTime);
    c.field("activB", &LevelStrip::canMove);
    c.setting("leftButton", &LevelStrip::leftButton).describe("shown while ButtonRight can move");
    c.setting("rightButton", &LevelStrip::rightButton).describe("shown while ButtonLeft can move");
    c.method("ButtonLeft", &LevelStrip::ButtonLeft);
    c.method("ButtonRight", &LevelStrip::ButtonRight);
}

// 0 is what a fresh store reads, not a strip position.
void LevelStrip::onBegin() {
    canMove = true;
    const float last = store().getFloat(key::lastLevel);
    // A stored 1.5 puts the strip at level 3; 0 or a value outside the ends falls back to level 1.
    Level_Range = last <= kLast && last >= kFirst && last != 0 ? last : kFirst;
    showPosition();
}

void LevelStrip::onFrame() {
    if (!canMove) {
        moveLockTime += deltaTime();
        if (moveLockTime > kMoveLock) {
            moveLockTime = 0;
            canMove = true;
        }
    }
    rightButton->setActive(Level_Range < kLast);
    leftButton->setActive(Level_Range > kFirst);
}

// Raises the position, towards the last level: 11.5 goes to 12.5, and there the first test stops
// it. A press during the lock changes nothing and just sends the same position again.
void LevelStrip::ButtonLeft() {
    if (Level_Range < kLast && canMove) {
        Level_Range += 1;
        canMove = false;
    }
    showPosition();
}

// The mirror of ButtonLeft, down to -0.5; both share the one lock, so a move either way holds back
// the other too.
void LevelStrip::ButtonRight() {
    if (Level_Range > kFirst && canMove) {
        Level_Range -= 1;
        canMove = false;
    }
    showPosition();
}

void LevelStrip::showPosition() { animator->setFloat(param::Level_Range, Level_Range); }
