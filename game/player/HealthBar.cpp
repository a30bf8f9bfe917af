/*
 * Places its object relative to the anchor on every frame, from the health of the tagged player.
 */
#include "game/player/HealthBar.h"

#include "game/frame/Vocabulary.h"
#include "game/player/Hero.h"

void HealthBar::describe(rt::ClassInfo<HealthBar>& c) {
    c.field("playerHealth", &HealthBar::playerHealth);
    c.field("hpercentage", &HealthBar::healthPercentage);
    c.setting("image", &HealthBar::image).describe("the bar's anchor");
}

void HealthBar::onFrame() {
    playerHealth = findWithTag(tag::Player)->getComponent<Hero>()->health.points;
    rt::Vec3 anchor = image->position();
    float x = anchor.x;
    // With the anchor at x 100, health 50 gives 100 - 114 + 69.5 = 55.5.
    object().setPosition({x + x * (-1.14f) + x * playerHealth * 1.39f / 100, anchor.y, 0});
}
