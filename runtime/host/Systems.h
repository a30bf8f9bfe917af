// The runtime's systems, made once at start-up in one ordered list. A stage runs its
// systems in this order, so it also fixes, for instance, that the interface and the ads
// draw over the world's picture, ads last.
#pragma once

#include <string>

namespace rt {

class Registry;
class World;

// Adds every runtime system to a world that has not started yet.
void addRuntimeSystems(World& world);
// The stages of a frame in order, each with the systems that run in it (mirage --systems).
std::string scheduleText(const Registry& registry);

}  // namespace rt
