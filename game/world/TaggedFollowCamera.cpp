/*
 * Looks the player up by tag once, keeps the reference, and hands him to the shared follow code on
 * each physics step.
 */
#include "game/world/TaggedFollowCamera.h"

#include "game/frame/Vocabulary.h"
#include "game/player/Hero.h"

void TaggedFollowCamera::describe(rt::ClassInfo<TaggedFollowCamera>& c) {
    describeBounds(c);
    c.field("player", &TaggedFollowCamera::player);
    describeState(c);
}

void TaggedFollowCamera::onBegin() {
    player = findWithTag(tag::Player);
    begin(player);
}

void TaggedFollowCamera::onPhysicsStep() {
    follow(*player->getComponent<Hero>(), 0.0f, 0.4f);
}
