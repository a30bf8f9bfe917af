// The goal flag of level 7.
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/flags/GoalFlag.h"

class Flag7 : public GoalFlag {
public:
    // Position 5.5 is 7 - 1.5. Touching the flag unlocks level 8, and the goal line leads to
    // GameWin.
    Flag7() : GoalFlag({scene::level(7), 5.5f, key::unlock(8), scene::GameWin, Sections::Standard}) {}
    static void describe(rt::ClassInfo<Flag7>& c) { describeFields(c, kAllFields); }
};
