// The goal flag of level 14. The last level: past the goal line come the credits.
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/flags/GoalFlag.h"

class Flag14 : public GoalFlag {
public:
    Flag14() : GoalFlag({scene::level(14), 12.5f, key::unlock(15), scene::Credit_Scene, Sections::None}) {}
    static void describe(rt::ClassInfo<Flag14>& c) { describeFields(c, kGoalLine); }
};
