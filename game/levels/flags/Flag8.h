// The goal flag of level 8.
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/flags/GoalFlag.h"

class Flag8 : public GoalFlag {
public:
    // Position 6.5 is 8 - 1.5. Touching the flag unlocks level 9, and the goal line leads to
    // GameWin.
    Flag8() : GoalFlag({scene::level(8), 6.5f, key::unlock(9), scene::GameWin, Sections::Standard}) {}
    static void describe(rt::ClassInfo<Flag8>& c) { describeFields(c, kAllFields); }
};
