/*
 * Carries a touching body by making it a child of the platform, and detaches tagged riders when
 * the touch ends.
 */
#include "game/world/MovingPlatform.h"

#include "game/frame/Vocabulary.h"
#include "game/world/Riding.h"

void MovingPlatform::onContactEnter(const rt::Contact& contact) {
    rt::GameObject& rider = riding::riderOf(contact);
    // A platform at y 1 takes a rider at 3.2 but not one at 3.0.
    if (object().position().y < rider.position().y - 2.1f) rider.setParent(&object());
}

void MovingPlatform::onContactExit(const rt::Contact& contact) {
    rt::GameObject& rider = riding::riderOf(contact);
    if (rider.compareTag(tag::Player) || rider.compareTag(tag::Enemy)) riding::release(object(), rider);
}
