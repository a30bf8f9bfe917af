/*
 * Ties the level 6 button to the key that the level 5 flag writes.
 */
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/select/LevelButton.h"

class Level6 final : public LevelButton {
public:
    static void describe(rt::ClassInfo<Level6>& c) { describeButton(c); }
    Level6() : LevelButton(key::unlock(6)) {}
};
