// What the walkers do as the hero meets them: landed on from above, a walker is stomped
// flat; met any other way, it hurts him.
#pragma once

#include <span>

#include "game/frame/HeroTouch.h"

std::span<const ContactTouch> stompTouches();
