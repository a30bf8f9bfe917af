// The goal flag of level 6. The level has no sections.
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/flags/GoalFlag.h"

class Level6_Flag : public GoalFlag {
public:
    Level6_Flag() : GoalFlag({scene::level(6), 4.5f, key::unlock(7), scene::GameWin, Sections::None}) {}
    static void describe(rt::ClassInfo<Level6_Flag>& c) { describeFields(c, kGoalLine); }
};
