/*
 * Finds the player once in onBegin, then on every physics step hands its PlayerScript to the
 * shared follow with no raise and 0.4 smoothing.
 */
#include "game/world/CameraFollow.h"

#include "game/frame/Vocabulary.h"
#include "game/player/PlayerScript.h"

void CameraFollow::describe(rt::ClassInfo<CameraFollow>& c) {
    describeBounds(c);
    c.field("player", &CameraFollow::player);
    describeState(c);
}

void CameraFollow::onBegin() {
    player = findWithTag(tag::Player);
    begin(player);
}

void CameraFollow::onPhysicsStep() {
    follow(*player->getComponent<PlayerScript>(), 0.0f, 0.4f);
}
