/*
 * Runs the shared follow with a raise of 3 and 0.3 smoothing, looking the player up by name again
 * on every physics step.
 */
#include "game/world/SeconCameraFollow.h"

#include "game/frame/Vocabulary.h"
#include "game/player/PlayerScript.h"

void SeconCameraFollow::describe(rt::ClassInfo<SeconCameraFollow>& c) {
    describeBounds(c);
    describeState(c);
}

void SeconCameraFollow::onBegin() { begin(findByName(objname::PlayerObject)); }

void SeconCameraFollow::onPhysicsStep() {
    follow(*findByName(objname::PlayerObject)->getComponent<PlayerScript>(), 3.0f, 0.3f);
}
