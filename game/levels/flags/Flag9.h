// The goal flag of level 9.
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/flags/GoalFlag.h"

class Flag9 : public GoalFlag {
public:
    // Position 7.5 is 9 - 1.5. Touching the flag unlocks level 10, and the goal line leads to
    // GameWin.
    Flag9() : GoalFlag({scene::level(9), 7.5f, key::unlock(10), scene::GameWin, Sections::Standard}) {}
    static void describe(rt::ClassInfo<Flag9>& c) { describeFields(c, kAllFields); }
};
