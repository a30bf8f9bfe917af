// A barrier tied to an armoured vehicle: while the vehicle lives, the player cannot get
// past a set x. Once it is dead or gone the way is open.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class VehicleBarrier : public rt::Component {
public:
    static void describe(rt::ClassInfo<VehicleBarrier>& c);

    void onBegin();
    void onFrame();

    // --- fields, in their declared order ---
    rt::ObjectRef vehicleObject;
    rt::ObjectRef player;
    float stopX = 0;
};
