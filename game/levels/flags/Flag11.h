// The goal flag of level 11.
#pragma once

#include "game/levels/flags/GoalFlag.h"

class Flag11 : public GoalFlag {
public:
    Flag11() : GoalFlag({"Game11", 9.5f, "Level12", "GameWin", Sections::Standard}) {}
    static void describe(rt::ClassInfo<Flag11>& c) { describeFields(c, kAllFields); }
};
