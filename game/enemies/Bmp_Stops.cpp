/*
 * Holds the player at a line: each frame in which the vehicle has health left, a player at or
 * beyond bmpPostion is put back on it, keeping his y and getting z 0.
 */
#include "game/enemies/Bmp_Stops.h"

#include "game/enemies/Bmp5Script.h"
#include "game/frame/Vocabulary.h"

void Bmp_Stops::describe(rt::ClassInfo<Bmp_Stops>& c) {
    c.setting("bmp", &Bmp_Stops::bmp).required().describe("the armoured vehicle (Bmp5Script) that holds the way");
    c.field("player", &Bmp_Stops::player);
    c.setting("bmpPostion", &Bmp_Stops::bmpPostion).describe("the x the player cannot pass while the vehicle lives");
}

void Bmp_Stops::onBegin() { player = findWithTag(tag::Player); }

void Bmp_Stops::onFrame() {
    // Health is read afresh each frame, so the line opens on the first frame that finds it at 0 or
    // less.
    if (bmp->getComponent<Bmp5Script>()->health > 0 && player->position().x >= bmpPostion)
        player->setPosition({bmpPostion, player->position().y, 0});
}
