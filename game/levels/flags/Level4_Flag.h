// The goal flag of level 4.
#pragma once

#include "game/levels/flags/GoalFlag.h"

class Level4_Flag : public GoalFlag {
public:
    Level4_Flag() : GoalFlag({"Game4", 2.5f, "Level5", "GameWin", Sections::Standard}) {}
    static void describe(rt::ClassInfo<Level4_Flag>& c) { describeFields(c, kAllFields); }
};
