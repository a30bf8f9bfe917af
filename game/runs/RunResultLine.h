// The result screen's line of the run that just ended: its time, the best before it and
// the difference, or NEW BEST, with a SHARE button that hands the run on and says where
// it went. Shown only when the app keeps runs and one has ended; else the screen stays as
// it was. The run is still being checked as the screen opens (its replay takes a few
// frames): the line follows it, and says NEW BEST once the check has kept it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/runs/LevelRuns.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/ui/Widgets.h"

// "RUN 1:02.34  BEST 1:01.00  +1.34", "RUN 0:59.00  NEW BEST  -2.00", "RUN 0:59.00  NEW BEST".
std::string runResultText(const LevelTime& run, float stepSeconds);

class RunResultLine : public rt::Component {
public:
    static void describe(rt::ClassInfo<RunResultLine>& c);
    void onBegin();
    void onFrame();

    void Share();

    std::vector<rt::ObjectRef> shown;  // hidden in the scene data; shown when there is a run to tell
    rt::Ref<rt::Text> line;
    rt::Ref<rt::Text> shareMessage;

private:
    std::optional<LevelTime> told_;  // the run the line tells
};
