// The goal flag of level 3.
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/flags/GoalFlag.h"

class Level3_Flag : public GoalFlag {
public:
    // Position 1.5 is 3 - 1.5. Touching the flag unlocks level 4, and the goal line leads to
    // GameWin.
    Level3_Flag() : GoalFlag({scene::level(3), 1.5f, key::unlock(4), scene::GameWin, Sections::Standard}) {}
    static void describe(rt::ClassInfo<Level3_Flag>& c) { describeFields(c, kAllFields); }
};
