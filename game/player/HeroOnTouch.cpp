// The hero's side of every touch: he finds what he touched in his table of touches by
// its tag and lets the row act on him (game/frame/HeroTouch.h).
#include "game/frame/Vocabulary.h"
#include "game/player/Hero.h"
#include "runtime/physics/Body.h"
#include "runtime/store/Store.h"

void Hero::onSensorEnter(rt::Collider& other) {
    rt::GameObject& thing = other.object();
    for (const SensorTouch& t : touches_->sensors)
        if (thing.compareTag(t.tag)) {
            // Nothing but weapons, kill zones and checkpoints lands while he blinks or is dead.
            if (t.always || open()) t.act(*this, thing);
            return;
        }
}

void Hero::onContactEnter(const rt::Contact& contact) {
    for (const ContactTouch& t : touches_->contacts)
        if (contact.other().compareTag(t.tag)) return t.act(*this, contact);
}

void Hero::arm(int layer, int rockets) {
    HeroWeapons::hold(*animator, layer);
    weapons.rpgNumber += rockets;
}

void Hero::saveCheckpoint(float side) {
    store().setFloat(key::xposition, object().position().x + side * addToXPosition);
    store().setFloat(key::yposition, object().position().y);
    store().setInt(key::LayerWeight, weaponCode());
    store().setFloat(key::resumeCheckpoint, 1);
}
