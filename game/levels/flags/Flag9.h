// The goal flag of level 9.
#pragma once

#include "game/levels/flags/GoalFlag.h"

class Flag9 : public GoalFlag {
public:
    Flag9() : GoalFlag({"Game9", 7.5f, "Level10", "GameWin", Sections::Standard}) {}
    static void describe(rt::ClassInfo<Flag9>& c) { describeFields(c, kAllFields); }
};
