/*
 * Ties the level 7 button to the key that the level 6 flag writes.
 */
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/select/LevelButton.h"

class Level7 final : public LevelButton {
public:
    static void describe(rt::ClassInfo<Level7>& c) { describeButton(c); }
    Level7() : LevelButton(key::unlock(7)) {}
};
