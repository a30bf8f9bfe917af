// The title menu's FULL RESOLUTION switch, on the switch's own object: it shows the
// stored setting and writes the player's change to the store, where the window reads it
// every frame (off: as many pixels as the art needs; on: every pixel of the screen).
// Only the title menu has it: a level's frame is part of every run's content.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class ResolutionSwitch : public rt::Component {
public:
    static void describe(rt::ClassInfo<ResolutionSwitch>& c);
    void onBegin();
    // Bound to the switch: on draws every pixel.
    void Full(bool on);
};
