/*
 * Ties the level 11 button to the key that the level 10 flag writes.
 */
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/select/LevelButton.h"

class Level11 final : public LevelButton {
public:
    static void describe(rt::ClassInfo<Level11>& c) { describeButton(c); }
    Level11() : LevelButton(key::unlock(11)) {}
};
