// The hero as the things that touch him see him. Every pickup, hazard, shot and walker
// says in its own folder what its touch does, through these few acts, so neither side
// needs the other's class: the hero looks up what he touched by its tag in the table he
// is made with (game/GameClasses.cpp joins each folder's rows) and lets the row act.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/core/Component.h"

namespace rt {
class GameObject;
struct Contact;
}  // namespace rt

class HeroTouch : public rt::Component {
public:
    // Not blinking after a hit, and alive: only then do shots, hazards and pickups land.
    virtual bool open() const = 0;
    virtual bool invulnerable() const = 0;
    // A hit: the blink starts, the damage is taken, and "hit" sounds if he lives.
    virtual void hurt(float damage) = 0;
    // A walker's side: "hit" sounds first, even when the damage kills; then the blink.
    virtual void bump(float damage) = 0;
    // The missile's strike: lands through the blink, without a sound, and marks him
    // blinking without starting the blink's time again.
    virtual void strike(float damage) = 0;
    virtual void kill() = 0;
    // Up to 100 at most, and a health above 100 comes down to it.
    virtual void heal(float amount) = 0;
    // Holds the weapon of animation layer 1 (pistol), 2 (rifle) or 3 (launcher) alone, and
    // takes `rockets` more.
    virtual void arm(int layer, int rockets) = 0;
    // Keeps where a continue puts him back: his x moved by `side` times the checkpoint
    // offset, his y and his weapon.
    virtual void saveCheckpoint(float side) = 0;
};

// What a trigger area of one tag does to the hero as he enters it.
struct SensorTouch {
    std::string_view tag;
    // True: it works in every state (weapons, kill zones, checkpoints); false: only while
    // he is open (HeroTouch::open), so a coin touched while he blinks stays in place.
    bool always;
    void (*act)(HeroTouch& hero, rt::GameObject& thing);
};

// What a solid body of one tag does as he meets it, once per contact.
struct ContactTouch {
    std::string_view tag;
    void (*act)(HeroTouch& hero, const rt::Contact& contact);
};

// Every touch the hero knows; a tag found in neither list does nothing to him.
struct HeroTouches {
    std::vector<SensorTouch> sensors;
    std::vector<ContactTouch> contacts;
};
