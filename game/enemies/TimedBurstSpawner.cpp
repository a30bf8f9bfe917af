#include "game/enemies/TimedBurstSpawner.h"

#include <algorithm>

namespace {
constexpr float kTick = 0.1f;             // per frame
constexpr rt::Vec3 kAbove{0, 1, 0};
}  // namespace

void TimedBurstSpawner::describe(rt::ClassInfo<TimedBurstSpawner>& c) {
    c.setting("explPrefb", &TimedBurstSpawner::explosionPrefab).describe("what is spawned, one unit above the emitter");
    c.setting("waiting", &TimedBurstSpawner::waiting)
        .describe("frames between spawns times 0.1: 1 spawns on every 10th frame, 0.5 on every 6th");
    c.field("timer", &TimedBurstSpawner::timer);
}

void TimedBurstSpawner::onFrame() {
    timer += kTick;
    if (timer > waiting) {
        std::erase_if(spawned_, [](const rt::ObjectRef& r) { return !r; });
        const bool running = world().timeScale() > 0;
        // A pause left on overnight must not fill the memory with bursts that never burn
        // out: frozen, it spawns only while fewer are alive than time running kept (one
        // when time has not run yet).
        if (running || spawned_.size() < std::max<std::size_t>(mostAliveWhileRunning_, 1)) {
            spawned_.push_back(spawn(explosionPrefab, object().position() + kAbove));
            if (running) mostAliveWhileRunning_ = std::max(mostAliveWhileRunning_, spawned_.size());
        }
        timer = 0;
    }
}
