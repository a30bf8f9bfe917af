// What the hero's own pickups and the level's markers do as he touches them: the three
// weapon pickups, hearts, kill zones and the checkpoints a continue returns to.
#pragma once

#include <span>

#include "game/frame/HeroTouch.h"

std::span<const SensorTouch> pickupTouches();
