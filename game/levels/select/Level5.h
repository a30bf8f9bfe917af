#pragma once

#include "game/levels/select/LevelButton.h"

class Level5 final : public LevelButton {
public:
    static void describe(rt::ClassInfo<Level5>& c) { describeButton(c); }
    Level5() : LevelButton("Level5") {}
};
