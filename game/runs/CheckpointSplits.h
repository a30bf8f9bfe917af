// Splits at the level's checkpoints (the markers at which the hero keeps his continue
// place): when the hero first reaches one, the clock's time there against the ghost's
// (the first frame its hero reached the same x), ahead in green ("-1.24") or behind in
// red ("+0.50"), for two seconds of play; with no ghost, the time alone. The hero's x on
// both sides is that of his first sprite part, so the live run and the recorded one are
// measured alike.
#pragma once

#include <string>
#include <vector>

#include "game/runs/LevelRuns.h"
#include "game/runs/SplitText.h"
#include "game/runs/SpeedrunClock.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/render/SpriteRenderer.h"
#include "runtime/ui/Widgets.h"

// The steps at the end of the first frame of `path` whose hero is at `x` or right of it;
// -1 when he never is.
int stepsReaching(const GhostPath& path, float x);

class CheckpointSplits : public rt::Component {
public:
    static void describe(rt::ClassInfo<CheckpointSplits>& c);
    void onBegin();
    void onFrame();

    static constexpr int kShownSteps = 100;  // two seconds of play
    static const rt::Color kAhead, kBehind, kNoBest;

    int level = 1;  // 1 to 14: whose ghost
    rt::Ref<SpeedrunClock> clock;
    rt::Ref<rt::Text> display;

private:
    void split(float markerX);

    std::vector<float> markers_;  // the checkpoints' x ahead of the hero's start, left to right
    size_t next_ = 0;
    int shownUntil_ = -1;  // the clock's steps when the split shown goes
    rt::Ref<rt::SpriteRenderer> heroPart_;
};
