// What a run of the game (runtime/host/RunFile.h) records beside its input so that it
// plays again the same way.
#pragma once

#include <array>
#include <string_view>

#include "game/frame/Vocabulary.h"

// The simulation's version: raise it in the same change as anything that makes the
// simulation behave otherwise on purpose (a component's rule, a number of the physics, the
// order of the systems), so that runs played before the change are known as another
// version's instead of failing their digests. The pinned runs of tests/runs fail until
// they are made again with it (docs/run-files.md says how).
inline constexpr int kSimulationVersion = 2;

// The settings of the settings screen that change what the simulation does: a held fire
// control repeats its shots, and the hurt blink hides the hero or only fades him.
inline constexpr std::array<std::string_view, 2> kSimulationSettings = {key::holdToFire, key::reducedFlashing};
