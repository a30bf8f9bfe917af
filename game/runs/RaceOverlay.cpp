#include "game/runs/RaceOverlay.h"

void addRaceOverlay(rt::World&, int) {}
