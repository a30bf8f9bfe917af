/*
 * Ties the level 10 button to the key that the level 9 flag writes.
 */
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/select/LevelButton.h"

class Level10 final : public LevelButton {
public:
    static void describe(rt::ClassInfo<Level10>& c) { describeButton(c); }
    Level10() : LevelButton(key::unlock(10)) {}
};
