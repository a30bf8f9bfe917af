// The goal flag of level 2. Its sections switch at fixed x values.
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/flags/GoalFlag.h"

class Level2_Flag : public GoalFlag {
public:
    Level2_Flag() : GoalFlag({scene::level(2), 0.5f, key::unlock(3), scene::GameWin, Sections::Fixed}) {}
    static void describe(rt::ClassInfo<Level2_Flag>& c) { describeFields(c, kSectionObjects | kGoalLine); }
};
