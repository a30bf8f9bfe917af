/*
 * Ties the level 2 button to the key that the level 1 flag writes.
 */
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/select/LevelButton.h"

class Level2_Unlocked final : public LevelButton {
public:
    static void describe(rt::ClassInfo<Level2_Unlocked>& c) { describeButton(c); }
    Level2_Unlocked() : LevelButton(key::unlock(2)) {}
};
