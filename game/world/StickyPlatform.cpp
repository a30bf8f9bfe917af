/*
 * Makes a touching body a child of the platform when its origin is the higher one, and later
 * detaches only the player.
 */
#include "game/world/StickyPlatform.h"

#include "game/frame/Vocabulary.h"
#include "game/world/Riding.h"

void StickyPlatform::onContactEnter(const rt::Contact& contact) {
    rt::GameObject& rider = riding::riderOf(contact);
    if (object().position().y < rider.position().y) rider.setParent(&object());
}

void StickyPlatform::onContactExit(const rt::Contact& contact) {
    rt::GameObject& rider = riding::riderOf(contact);
    if (rider.compareTag(tag::Player)) riding::release(object(), rider);
}
