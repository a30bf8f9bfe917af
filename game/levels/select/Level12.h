/*
 * Ties the level 12 button to the key that the level 11 flag writes.
 */
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/select/LevelButton.h"

class Level12 final : public LevelButton {
public:
    static void describe(rt::ClassInfo<Level12>& c) { describeButton(c); }
    Level12() : LevelButton(key::unlock(12)) {}
};
