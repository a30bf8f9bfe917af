/*
 * Ties the level 5 button to the key that the level 4 flag writes.
 */
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/select/LevelButton.h"

class Level5 final : public LevelButton {
public:
    static void describe(rt::ClassInfo<Level5>& c) { describeButton(c); }
    Level5() : LevelButton(key::unlock(5)) {}
};
