// The goal flag of level 12.
#pragma once

#include "game/levels/flags/GoalFlag.h"

class Flag12 : public GoalFlag {
public:
    Flag12() : GoalFlag({"Game12", 10.5f, "Level13", "GameWin", Sections::Standard}) {}
    static void describe(rt::ClassInfo<Flag12>& c) { describeFields(c, kAllFields); }
};
