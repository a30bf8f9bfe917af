// The state of a run as JSON: the scene, the clock, every object with every field of
// every component, the store, the log and the sounds played.
#pragma once

#include <nlohmann/json.hpp>

namespace rt {
class World;
class Component;
class SceneManager;
nlohmann::json dumpState(World& world, const SceneManager& scenes);
nlohmann::json dumpFields(Component& c);
}  // namespace rt
