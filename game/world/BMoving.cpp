/*
 * Carries riders by parenting: contact entry compares the two origins' heights with no margin, and
 * contact exit frees a player still parented to this platform.
 */
#include "game/world/BMoving.h"

#include "game/frame/Vocabulary.h"
#include "game/world/Riding.h"

void BMoving::onContactEnter(const rt::Contact& contact) {
    rt::GameObject& rider = riding::riderOf(contact);
    if (object().position().y < rider.position().y) rider.setParent(&object());
}

void BMoving::onContactExit(const rt::Contact& contact) {
    rt::GameObject& rider = riding::riderOf(contact);
    if (rider.compareTag(tag::Player)) riding::release(object(), rider);
}
