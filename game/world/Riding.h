// What the moving platforms share: who rides (the object of the body that touched the
// platform, so a character is carried whole even when one of its child colliders
// touched) and letting a rider go.
#pragma once

#include "runtime/core/GameObject.h"
#include "runtime/physics/Body.h"

namespace riding {

inline rt::GameObject& riderOf(const rt::Contact& contact) {
    if (rt::Ref<rt::RigidBody> body = contact.otherCollider->attachedBody()) return body->object();
    return contact.other();
}

// Back to the top of the scene where it is, but only from this platform: a rider that
// stepped across onto the next platform before leaving this one stays on the next.
inline void release(rt::GameObject& platform, rt::GameObject& rider) {
    if (rider.parent() == &platform) rider.setParent(nullptr);
}

}  // namespace riding
