/*
 * Ties the level 13 button to the key that the level 12 flag writes.
 */
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/select/LevelButton.h"

class Level13 final : public LevelButton {
public:
    static void describe(rt::ClassInfo<Level13>& c) { describeButton(c); }
    Level13() : LevelButton(key::unlock(13)) {}
};
