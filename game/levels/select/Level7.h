#pragma once

#include "game/levels/select/LevelButton.h"

class Level7 final : public LevelButton {
public:
    static void describe(rt::ClassInfo<Level7>& c) { describeButton(c); }
    Level7() : LevelButton("Level7") {}
};
