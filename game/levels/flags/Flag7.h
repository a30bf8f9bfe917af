// The goal flag of level 7.
#pragma once

#include "game/levels/flags/GoalFlag.h"

class Flag7 : public GoalFlag {
public:
    Flag7() : GoalFlag({"Game7", 5.5f, "Level8", "GameWin", Sections::Standard}) {}
    static void describe(rt::ClassInfo<Flag7>& c) { describeFields(c, kAllFields); }
};
