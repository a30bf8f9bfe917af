// The goal flag of level 13. Its goal line is fixed at x = 900, it has no sections, and
// its onBegin leaves the flag's animation as the scene starts it.
#pragma once

#include "game/frame/Vocabulary.h"
#include "game/levels/flags/GoalFlag.h"

class Flag13 : public GoalFlag {
public:
    Flag13() : GoalFlag({scene::level(13), 11.5f, key::unlock(14), scene::GameWin, Sections::None}) {
        lastposition = 900;
    }
    static void describe(rt::ClassInfo<Flag13>& c) {
        describeFields(c, kThresholds);
        c.method("GetifEnds", &Flag13::GetifEnds);
    }

    void onBegin() {
        recordLevel();
        time = 0;
        goToend = false;
    }
    // Whether the flag was touched and the win sound is still to come.
    bool GetifEnds() { return goToend; }
};
