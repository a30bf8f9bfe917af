// The result screen's other lines: which level was finished ("CurLevel"), the time it
// took (written by its goal flag) and the best score ("bestScoor1"), which the count-up
// raises while this run's score passes it, so it is read again in every frame.
#pragma once

#include <string>

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/ui/Widgets.h"

class ResultDetails : public rt::Component {
public:
    static void describe(rt::ClassInfo<ResultDetails>& c);
    void onBegin();
    void onFrame();

    rt::Ref<rt::Text> levelText;  // "LEVEL 3"
    rt::Ref<rt::Text> timeText;   // "TIME 1:05"
    rt::Ref<rt::Text> bestText;   // "BEST 420"

private:
    std::string text_;  // reused from frame to frame
};
