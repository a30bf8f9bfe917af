/*
 * Places the health bar each frame from the tagged player's current health.
 */
#include "game/player/HealthBare.h"

#include "game/frame/Vocabulary.h"
#include "game/player/PlayerScript.h"

void HealthBare::describe(rt::ClassInfo<HealthBare>& c) {
    c.field("playerHealth", &HealthBare::playerHealth);
    c.field("hpercentage", &HealthBare::hpercentage);
    c.setting("image", &HealthBare::image).describe("the bar's anchor");
}

void HealthBare::onFrame() {
    playerHealth = findWithTag(tag::Player)->getComponent<PlayerScript>()->healt;
    rt::Vec3 anchor = image->position();
    float x = anchor.x;
    // At health 50 the factor is 1 - 1.14 + 0.695, so the bar sits at 0.555 times the anchor's x.
    object().setPosition({x + x * (-1.14f) + x * playerHealth * 1.39f / 100, anchor.y, 0});
}
