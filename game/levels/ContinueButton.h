// The main menu's CONTINUE: shown while a level was in play when the game last closed
// without leaving it (a reload, a browser discarding the tab), so the player chooses to
// go back to it rather than finding the menu with the level gone. It returns to the
// level's last checkpoint with the weapon held there, as a rewarded continue does, or,
// with no checkpoint reached yet, starts the level again.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class ContinueButton : public rt::Component {
public:
    static void describe(rt::ClassInfo<ContinueButton>& c);

    // Hides the button's object unless a level was left in play.
    void onBegin();
    // The button: loads that level behind the loading screen.
    void Continue();

    rt::ObjectRef loader;  // the object carrying the LoadingScreenManager
};
