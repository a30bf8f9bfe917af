/*
 * Copies the named axes and the fire key into the fields, leaving the on-screen fireButtonHeld
 * untouched.
 */
#include "game/player/HeroControls.h"

#include "game/frame/Vocabulary.h"

void HeroControls::readAxes(const rt::Input& input) {
    move = input.axis(input::Horizontal);
    jump = input.axis(input::Vertical);
}

void HeroControls::readFire(const rt::Input& input) {
    firePressed = input.keyPressed(input::B);
    fireKeyHeld = input.keyHeld(input::B);
}
