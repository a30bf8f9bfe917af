#include "game/levels/select/LevelButton.h"

#include "runtime/store/Store.h"

// Only exactly 1 opens a level; the goal flag writes nothing else.
void LevelButton::onBegin() {
    const bool open = store().getFloat(unlockKey_) == 1.0f;
    Button->setActive(open);
    LockedSprite->setActive(!open);
    levelsprite->setActive(open);
}
