// One row of the settings screen's controls: a button that shows which key (or gamepad
// button) does an action and, clicked, waits for the player to press the one to use
// instead. The answer is written to the store at once, where the devices read it; Esc
// gives up the wait. Reset puts every action back to its defaults.
#pragma once

#include <string>

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/ui/Widgets.h"

class ControlBinding : public rt::Component {
public:
    static void describe(rt::ClassInfo<ControlBinding>& c);
    void onFrame();

    // Waits for the next key, or gamepad button with `gamepad` set.
    void Capture();
    // Forgets the player's key and gamepad button of every action.
    void ResetAll();

    std::string action;         // the devices' name for it: left, right, jump, fire or pause
    bool gamepad = false;       // a gamepad button rather than a key
    std::string defaultLabel;   // shown while nothing is stored
    rt::Ref<rt::Text> label;

private:
    std::string storeKey() const;

    bool waiting_ = false;
    int wait_ = 0;  // the input's number for the wait
    std::string shown_;  // the label's text, rebuilt only when it changes
};
