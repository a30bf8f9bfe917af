/*
 * Finds the player by name, at the start and again on every physics step, and hands him to the
 * shared follow code.
 */
#include "game/world/NamedFollowCamera.h"

#include "game/frame/Vocabulary.h"
#include "game/player/Hero.h"

void NamedFollowCamera::describe(rt::ClassInfo<NamedFollowCamera>& c) {
    describeBounds(c);
    describeState(c);
}

void NamedFollowCamera::onBegin() { begin(findByName(objname::PlayerObject)); }

void NamedFollowCamera::onPhysicsStep() {
    follow(*findByName(objname::PlayerObject)->getComponent<Hero>(), 3.0f, 0.3f);
}
