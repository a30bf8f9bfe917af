// The goal flag of level 10.
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/flags/GoalFlag.h"

class Flag10 : public GoalFlag {
public:
    // Position 8.5 is 10 - 1.5. Touching the flag unlocks level 11, and the goal line leads to
    // GameWin.
    Flag10() : GoalFlag({scene::level(10), 8.5f, key::unlock(11), scene::GameWin, Sections::Standard}) {}
    static void describe(rt::ClassInfo<Flag10>& c) { describeFields(c, kAllFields); }
};
