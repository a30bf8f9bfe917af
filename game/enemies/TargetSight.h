// A trigger area that watches one soldier and the player and notes in the log when
// both face the same way. It changes nothing.
#pragma once

#include "game/enemies/Soldier.h"
#include "game/player/Hero.h"

class TargetSight : public rt::Component {
public:
    static void describe(rt::ClassInfo<TargetSight>& c) {
        c.setting("enmy", &TargetSight::watchedSoldier).describe("the soldier watched");
        c.setting("player", &TargetSight::player);
    }

    void onSensorEnter(rt::Collider&) {
        if (watchedSoldier->fRight == player->movement.facingRight) log().write("all of them are Right");
    }

    rt::Ref<Soldier> watchedSoldier;
    rt::Ref<Hero> player;
};
