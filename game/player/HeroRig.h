// What each of the hero's parts works on: his object and the world it lives in, his
// physics body and his animation controller. The references are looked through only
// when a part uses them, as the hero's own code did.
#pragma once

#include "runtime/anim/Animator.h"
#include "runtime/core/World.h"
#include "runtime/physics/Body.h"

struct HeroRig {
    rt::GameObject& object;
    rt::World& world;
    const rt::Ref<rt::RigidBody>& body;
    const rt::Ref<rt::Animator>& animator;
};
