#include "game/world/SeconCameraFollow.h"

#include "game/player/PlayerScript.h"

void SeconCameraFollow::describe(rt::ClassInfo<SeconCameraFollow>& c) {
    describeBounds(c);
    describeState(c);
}

void SeconCameraFollow::onBegin() { begin(findByName("PlayerObject")); }

void SeconCameraFollow::onPhysicsStep() {
    follow(*findByName("PlayerObject")->getComponent<PlayerScript>(), 3.0f, 0.3f);
}
