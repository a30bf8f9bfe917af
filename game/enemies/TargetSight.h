// A trigger area that watches one soldier and the player and notes in the log when
// both face the same way. It changes nothing.
#pragma once

#include "game/enemies/Soldier.h"
#include "game/player/Hero.h"

class TargetSight : public rt::Component {
public:
    static void describe(rt::ClassInfo<TargetSight>& c) {
        c.setting("enmy", &TargetSight::enmy).describe("the soldier watched");
        c.setting("player", &TargetSight::player);
    }

    void onSensorEnter(rt::Collider&) {
        if (enmy->fRight == player->facingRight) log().write("all of them are Right");
    }

    rt::Ref<Soldier> enmy;
    rt::Ref<Hero> player;
};
