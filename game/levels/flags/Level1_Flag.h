// The goal flag of level 1.
#pragma once

#include "game/levels/flags/GoalFlag.h"

class Level1_Flag : public GoalFlag {
public:
    Level1_Flag() : GoalFlag({"Game1", -0.5f, "Level2", "GameWin", Sections::Standard}) {}
    static void describe(rt::ClassInfo<Level1_Flag>& c) { describeFields(c, kAllFields); }
};
