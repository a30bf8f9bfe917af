/*
 * Ties the level 3 button to the key that the level 2 flag writes.
 */
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/select/LevelButton.h"

class Level3 final : public LevelButton {
public:
    static void describe(rt::ClassInfo<Level3>& c) { describeButton(c); }
    Level3() : LevelButton(key::unlock(3)) {}
};
