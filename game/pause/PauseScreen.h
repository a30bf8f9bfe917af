// The pause screen: shows and hides it and stops and restarts time. Whether the game is
// paused is whether the pause screen is shown, so both calls are idempotent.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class PauseScreen : public rt::Component {
public:
    static void describe(rt::ClassInfo<PauseScreen>& c);

    // On-screen controls.
    void Pause();
    void unpause();
    // Buttons that leave the scene restore time first.
    void restoreTimeBeforeLeaving() { setTimeScale(1); }

    rt::ObjectRef pauseLayer;
    rt::ObjectRef healthLayer;
    rt::ObjectRef controlsLayer;  // the on-screen movement and attack buttons
};
