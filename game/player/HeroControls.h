// What the player asks of the hero, whatever the device. Keyboards, gamepads and input
// scripts reach the named inputs (the axes "Horizontal" and "Vertical", the key "B")
// through the devices, and are read here, in one place: the axes once per physics step,
// the fire key once per frame. The on-screen controls reach the hero straight from their
// press and release (Hero::takeOnScreenControls), through the same methods their data
// binds (BMovement, BJump, BAttack, ...); the fire control's hold is kept here.
#pragma once

#include "runtime/input/Input.h"

struct HeroControls {
    float move = 0;  // the axis "Horizontal", -1 to 1: walking
    float jump = 0;  // the axis "Vertical": above 0 jumps
    bool firePressed = false;     // the fire key went down this frame
    bool fireKeyHeld = false;     // the fire key is down
    bool fireButtonHeld = false;  // the on-screen fire control is down

    // Once per physics step.
    void readAxes(const rt::Input& input);
    // Once per frame, before the hero's attack looks at the fire controls.
    void readFire(const rt::Input& input);
    bool fireHeld() const { return fireButtonHeld || fireKeyHeld; }
};
