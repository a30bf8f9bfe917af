// The mark on a level select card of a level the player has finished (its goal flag
// reached at least once), shown from the level's "finished" key when the screen begins.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class FinishedMark : public rt::Component {
public:
    static void describe(rt::ClassInfo<FinishedMark>& c);
    void onBegin();

    int level = 1;      // 1 to 14
    rt::ObjectRef mark; // hidden until the store says the level is finished
};
