// A level select card's best time, under its play button: the steps of the level's best
// finished run as m:ss.cc, or nothing when it has none or the app keeps no runs.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/ui/Widgets.h"

class LevelBestTime : public rt::Component {
public:
    static void describe(rt::ClassInfo<LevelBestTime>& c);
    void onBegin();

    int level = 1;  // 1 to 14
    rt::Ref<rt::Text> label;
};
