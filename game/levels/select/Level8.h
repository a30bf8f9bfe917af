/*
 * Ties the level 8 button to the key that the level 7 flag writes.
 */
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/select/LevelButton.h"

class Level8 final : public LevelButton {
public:
    static void describe(rt::ClassInfo<Level8>& c) { describeButton(c); }
    Level8() : LevelButton(key::unlock(8)) {}
};
