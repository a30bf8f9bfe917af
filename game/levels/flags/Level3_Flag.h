// The goal flag of level 3.
#pragma once

#include "game/levels/flags/GoalFlag.h"

class Level3_Flag : public GoalFlag {
public:
    Level3_Flag() : GoalFlag({"Game3", 1.5f, "Level4", "GameWin", Sections::Standard}) {}
    static void describe(rt::ClassInfo<Level3_Flag>& c) { describeFields(c, kAllFields); }
};
