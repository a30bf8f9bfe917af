// The goal flag of level 5. The level has no sections.
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/flags/GoalFlag.h"

class Level5_Flag : public GoalFlag {
public:
    Level5_Flag() : GoalFlag({scene::level(5), 3.5f, key::unlock(6), scene::GameWin, Sections::None}) {}
    static void describe(rt::ClassInfo<Level5_Flag>& c) { describeFields(c, kGoalLine); }
};
