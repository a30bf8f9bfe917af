// The goal flag of level 4.
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/flags/GoalFlag.h"

class Level4_Flag : public GoalFlag {
public:
    // Position 2.5 is 4 - 1.5. Touching the flag unlocks level 5, and the goal line leads to
    // GameWin.
    Level4_Flag() : GoalFlag({scene::level(4), 2.5f, key::unlock(5), scene::GameWin, Sections::Standard}) {}
    static void describe(rt::ClassInfo<Level4_Flag>& c) { describeFields(c, kAllFields); }
};
