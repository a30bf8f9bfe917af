// The goal flag of level 11.
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/flags/GoalFlag.h"

class Flag11 : public GoalFlag {
public:
    // Position 9.5 is 11 - 1.5. Touching the flag unlocks level 12, and the goal line leads to
    // GameWin.
    Flag11() : GoalFlag({scene::level(11), 9.5f, key::unlock(12), scene::GameWin, Sections::Standard}) {}
    static void describe(rt::ClassInfo<Flag11>& c) { describeFields(c, kAllFields); }
};
