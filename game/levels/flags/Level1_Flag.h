// The goal flag of level 1.
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/flags/GoalFlag.h"

class Level1_Flag : public GoalFlag {
public:
    // Position -0.5 is 1 - 1.5, the start of the strip. Touching the flag unlocks level 2.
    Level1_Flag() : GoalFlag({scene::level(1), -0.5f, key::unlock(2), scene::GameWin, Sections::Standard}) {}
    static void describe(rt::ClassInfo<Level1_Flag>& c) { describeFields(c, kAllFields); }
};
