/*
 * Ties the level 14 button to the key that the level 13 flag writes.
 */
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/select/LevelButton.h"

class Level14 final : public LevelButton {
public:
    static void describe(rt::ClassInfo<Level14>& c) { describeButton(c); }
    Level14() : LevelButton(key::unlock(14)) {}
};
