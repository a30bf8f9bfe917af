// What a level shows over itself for a player racing the clock: the speedrun clock and
// its splits, and the ghost. The app adds it at the first frame of a level's run; all of
// it stands outside the simulation (rt::GameObject::setOutsideSimulation), so a run plays
// the same with it or without it.
#pragma once

namespace rt {
class World;
}

// Adds the overlay for level `level` (1 to 14) to the level scene that has just started.
void addRaceOverlay(rt::World& world, int level);
