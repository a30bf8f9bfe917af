// A moving platform (moved by its animation) that carries what stands clearly above it:
// a body whose origin is more than 2.1 units above the platform's when the touch begins
// becomes its child. Only the player and enemies are let go when they step off; any
// other body stays a child.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/physics/Body.h"

class MovingPlatform : public rt::Component {
public:
    static void describe(rt::ClassInfo<MovingPlatform>&) {}
    void onContactEnter(const rt::Contact& contact);
    void onContactExit(const rt::Contact& contact);
};
