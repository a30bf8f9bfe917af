// A timed emitter: spawns its template just above itself at a rate counted in frames,
// not seconds, so it keeps going while the game is frozen.
#pragma once

#include <cstddef>
#include <vector>

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class TimedBurstSpawner : public rt::Component {
public:
    static void describe(rt::ClassInfo<TimedBurstSpawner>& c);

    void onFrame();

    // --- fields, in their declared order ---
    rt::Prefab explosionPrefab;
    float waiting = 0;  // spawns each time the frame count times 0.1 passes this
    float timer = 0;

private:
    // What it spawned, while those still exist, and the most of them alive at once while
    // time ran: while time stands still nothing it spawned expires, so it keeps to that.
    std::vector<rt::ObjectRef> spawned_;
    std::size_t mostAliveWhileRunning_ = 0;
};
