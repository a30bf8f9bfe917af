/*
 * Ties the level 4 button to the key that the level 3 flag writes.
 */
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/select/LevelButton.h"

class Level4 final : public LevelButton {
public:
    static void describe(rt::ClassInfo<Level4>& c) { describeButton(c); }
    Level4() : LevelButton(key::unlock(4)) {}
};
