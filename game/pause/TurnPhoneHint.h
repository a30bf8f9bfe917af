// Upright on a touch screen a level is too narrow to play: the hero and what comes at
// him do not fit across. While the screen is taller than wide and the player last used
// touch, the level pauses as on focus loss and this hint lies over the pause screen;
// turning the phone back hides it and leaves the pause screen for the player to resume.
// Keys and gamepads never raise it, so desktop windows of any shape play as before.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class TurnPhoneHint : public rt::Component {
public:
    static void describe(rt::ClassInfo<TurnPhoneHint>& c);
    // Whether the screen is upright as the hint takes it: taller than wide while the
    // player last used touch (or a mouse: the interface's one pointer). The one rule of
    // it: the browser page shows nothing of its own and only reports it (app/WebPage.cpp).
    static bool upright(rt::World& world);
    // Every frame, also at time scale 0, so the hint follows a turn while paused.
    void onFrame();

    rt::ObjectRef hint;  // the layer shown while the phone is upright
    bool shown = false;
};
