// The goal flag of level 12.
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/flags/GoalFlag.h"

class Flag12 : public GoalFlag {
public:
    // Position 10.5 is 12 - 1.5. Touching the flag unlocks level 13, and the goal line leads to
    // GameWin.
    Flag12() : GoalFlag({scene::level(12), 10.5f, key::unlock(13), scene::GameWin, Sections::Standard}) {}
    static void describe(rt::ClassInfo<Flag12>& c) { describeFields(c, kAllFields); }
};
