/*
 * Checks the vehicle's health each frame and, while it is above 0, puts a player at or past stopX
 * back on that x.
 */
#include "game/enemies/VehicleBarrier.h"

#include "game/enemies/ArmouredVehicle.h"
#include "game/frame/Vocabulary.h"

void VehicleBarrier::describe(rt::ClassInfo<VehicleBarrier>& c) {
    c.setting("bmp", &VehicleBarrier::vehicleObject).required().describe("the armoured vehicle (Bmp5Script) that holds the way");
    c.field("player", &VehicleBarrier::player);
    c.setting("bmpPostion", &VehicleBarrier::stopX).describe("the x the player cannot pass while the vehicle lives");
}

void VehicleBarrier::onBegin() { player = findWithTag(tag::Player); }

// With stopX 50, a player at 50.4 returns to 50 with his height kept; z becomes 0.
void VehicleBarrier::onFrame() {
    if (vehicleObject->getComponent<ArmouredVehicle>()->health > 0 && player->position().x >= stopX)
        player->setPosition({stopX, player->position().y, 0});
}
