// What the enemies' shots and the hazards do as the hero runs into them: each hurts him
// and starts his blink; a shot is used up, smoke and fire stay.
#pragma once

#include <span>

#include "game/frame/HeroTouch.h"

std::span<const SensorTouch> hazardTouches();
