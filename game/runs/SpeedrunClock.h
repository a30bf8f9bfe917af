// The speedrun clock: the physics steps since the level's first frame, counted by its own
// onPhysicsStep calls (exact whatever the frame rate, frozen while paused as the steps
// are), up to the end of the frame in which the goal flag is touched. While the setting
// is on it shows them as m:ss.cc under the level's clock, with the objects that go with
// it (the splits, the quick restart button).
#pragma once

#include <string>
#include <vector>

#include "game/levels/flags/GoalFlag.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/ui/Widgets.h"

class SpeedrunClock : public rt::Component {
public:
    static void describe(rt::ClassInfo<SpeedrunClock>& c);
    void onBegin();
    void onPhysicsStep();
    void onFrame();

    int steps() const { return steps_; }
    bool stopped() const { return stopped_; }
    // The setting: the clock and what goes with it are shown.
    bool shown() const;

    rt::Ref<rt::Text> display;            // empty: counts without showing
    std::vector<rt::ObjectRef> shownWith;  // shown while the setting is on

private:
    int steps_ = 0;
    bool stopped_ = false;
    int displayed_ = -1;  // the steps the display shows; -1: none yet
    rt::Ref<GoalFlag> flag_;
};
