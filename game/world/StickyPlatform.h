// A moving platform (moved by its animation) that carries any body higher than itself
// when the touch begins, even one that touched its side. Only the player is let go when
// he steps off; enemies and everything else stay children.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/physics/Body.h"

class StickyPlatform : public rt::Component {
public:
    static void describe(rt::ClassInfo<StickyPlatform>&) {}
    void onContactEnter(const rt::Contact& contact);
    void onContactExit(const rt::Contact& contact);
};
