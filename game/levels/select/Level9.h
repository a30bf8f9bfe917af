/*
 * Ties the level 9 button to the key that the level 8 flag writes.
 */
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/select/LevelButton.h"

class Level9 final : public LevelButton {
public:
    static void describe(rt::ClassInfo<Level9>& c) { describeButton(c); }
    Level9() : LevelButton(key::unlock(9)) {}
};
