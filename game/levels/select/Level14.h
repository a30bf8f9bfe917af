#pragma once

#include "game/levels/select/LevelButton.h"

class Level14 final : public LevelButton {
public:
    static void describe(rt::ClassInfo<Level14>& c) { describeButton(c); }
    Level14() : LevelButton("Level14") {}
};
