// The armoured vehicle: the armed enemy with a rocket launcher. It sees farther and
// higher than the foot enemies, fires a rocket each time the player has spent more than
// four seconds in its sights, and a rocket hit turns it toward the shooter. Destroyed,
// it bursts twice and stays as a wreck.
#pragma once

#include "game/enemies/ArmedEnemy.h"

class ArmouredVehicle : public ArmedEnemy {
public:
    ArmouredVehicle();
    static void describe(rt::ClassInfo<ArmouredVehicle>& c);

    void onBegin();

protected:
    void whileDead() override;

private:
    bool ableToDie = false;  // cleared once the death explosions are out
};
