// The goal flag of level 10.
#pragma once

#include "game/levels/flags/GoalFlag.h"

class Flag10 : public GoalFlag {
public:
    Flag10() : GoalFlag({"Game10", 8.5f, "Level11", "GameWin", Sections::Standard}) {}
    static void describe(rt::ClassInfo<Flag10>& c) { describeFields(c, kAllFields); }
};
