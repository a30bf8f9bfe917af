// A digest of the simulation's state: what a replay must reproduce for a run to count as
// the same run. It reads, never changes, the world: the frame and step counts, the game
// time and time scale, the random generator, and every live object's name, activity,
// transform (as it holds it, relative to its parent), body velocity and every described field of its components, in the world's
// own order (the order objects were made, the same in every build). Floats go in by their
// bit patterns, references by the names of what they point at, as the dump shows them.
#pragma once

#include <cstdint>

namespace rt {

class World;

uint64_t stateDigest(World& world);

}  // namespace rt
