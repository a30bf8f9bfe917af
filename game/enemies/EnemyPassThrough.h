// Lets its object pass through every enemy ("Enemy", "gogo" and "soso"), and an object
// tagged "Enemy" through the player as well. Done every frame, so enemies spawned or
// enabled later are covered; a pair already exempt costs only a lookup.
#pragma once

#include <vector>

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/physics/Body.h"

class EnemyPassThrough : public rt::Component {
public:
    static void describe(rt::ClassInfo<EnemyPassThrough>& c) { c.field("other", &EnemyPassThrough::other); }

    void onBegin();
    void onFrame();

    rt::Ref<rt::Collider> other;  // the player's collider

private:
    // The searches' results, kept so that a frame allocates nothing.
    std::vector<rt::ObjectRef> enemies_, gogos_, sosos_;
};
