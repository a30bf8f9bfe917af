// What coins and diamonds do as the hero touches them: each sounds, is used up and
// counts one on the level's counter (found by its tag), unless he blinks or is dead.
#pragma once

#include <span>

#include "game/frame/HeroTouch.h"

std::span<const SensorTouch> collectibleTouches();
