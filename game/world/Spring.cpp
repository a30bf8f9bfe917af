/*
 * Pushes the player up when a contact point shows him landing from above, and marks his movement
 * as on a spring until the touch ends. The push is built from yForce in onBegin, so a later change
 * to yForce has no effect.
 */
#include "game/world/Spring.h"

#include "game/audio/PickupSoundBank.h"
#include "game/frame/Vocabulary.h"
#include "game/player/Hero.h"

void Spring::describe(rt::ClassInfo<Spring>& c) {
    c.field("myAnimator", &Spring::animator);
    c.setting("yforce", &Spring::yForce).describe("upward force of the push, applied for one physics step");
    c.setting("acceleration", &Spring::acceleration).describe("replaced by (0, yforce) when the spring begins");
}

void Spring::onBegin() {
    animator = object().getComponentInChildren<rt::Animator>();
    acceleration = {0, yForce};
}

void Spring::onContactEnter(const rt::Contact& contact) {
    rt::GameObject& other = contact.other();
    if (!other.compareTag(tag::Player)) return;
    // Every point of a landing pushes: a flat landing on two points pushes twice.
    for (int i = 0; i < contact.pointCount; ++i) {
        // A flat landing gives a normal near (0, -1) here; the limit accepts tilts of up to about
        // 26 degrees.
        if (contact.points[i].normal.y > -0.9f) continue;  // not from above
        animator->setTrigger(param::dead);
        other.getComponent<Hero>()->movement.onSpring = true;
        other.getComponent<rt::RigidBody>()->addForce(acceleration);
        PickupSoundBank::PlaySoundAt(world(), sound::spring, object());
    }
}

void Spring::onContactExit(const rt::Contact& contact) {
    rt::GameObject& other = contact.other();
    // Cleared whenever the player's touch ends, even one that gave no push.
    if (other.compareTag(tag::Player)) other.getComponent<Hero>()->movement.onSpring = false;
}
