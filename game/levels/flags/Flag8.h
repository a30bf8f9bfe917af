// The goal flag of level 8.
#pragma once

#include "game/levels/flags/GoalFlag.h"

class Flag8 : public GoalFlag {
public:
    Flag8() : GoalFlag({"Game8", 6.5f, "Level9", "GameWin", Sections::Standard}) {}
    static void describe(rt::ClassInfo<Flag8>& c) { describeFields(c, kAllFields); }
};
