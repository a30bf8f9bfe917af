// The goal flag of level 5. The level has no sections.
#pragma once

#include "game/levels/flags/GoalFlag.h"

class Level5_Flag : public GoalFlag {
public:
    Level5_Flag() : GoalFlag({"Game5", 3.5f, "Level6", "GameWin", Sections::None}) {}
    static void describe(rt::ClassInfo<Level5_Flag>& c) { describeFields(c, kGoalLine); }
};
