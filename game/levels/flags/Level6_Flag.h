// The goal flag of level 6. The level has no sections.
#pragma once

#include "game/levels/flags/GoalFlag.h"

class Level6_Flag : public GoalFlag {
public:
    Level6_Flag() : GoalFlag({"Game6", 4.5f, "Level7", "GameWin", Sections::None}) {}
    static void describe(rt::ClassInfo<Level6_Flag>& c) { describeFields(c, kGoalLine); }
};
