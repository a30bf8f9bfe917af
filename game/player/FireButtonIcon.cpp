/*
 * Picks the fire button's sprite and tint on every frame from the hero's weapon code and rocket
 * count, so no weapon change has to notify it.
 */
#include "game/player/FireButtonIcon.h"

#include "game/frame/Vocabulary.h"
#include "game/player/Hero.h"
#include "runtime/ui/Layers.h"

namespace {
// Dimmed and half see-through, as a control that does nothing yet.
constexpr rt::Color kGreyed{0.35f, 0.35f, 0.35f, 0.6f};
}  // namespace

void FireButtonIcon::describe(rt::ClassInfo<FireButtonIcon>& c) {
    c.setting("pistolSprite", &FireButtonIcon::pistolSprite).describe("also shown, greyed, before the first gun");
    c.setting("rifleSprite", &FireButtonIcon::rifleSprite);
    c.setting("launcherSprite", &FireButtonIcon::launcherSprite);
    c.field("player", &FireButtonIcon::player);
}

void FireButtonIcon::onBegin() { player = findByName(objname::PlayerObject); }

void FireButtonIcon::onFrame() {
    if (!player) return;
    const Hero& hero = *player->getComponent<Hero>();
    const int weapon = hero.weaponCode();
    rt::Image& image = *object().getComponent<rt::Image>();
    // Codes other than 2 and 3 fall through to the pistol, which covers having no gun.
    image.sprite = weapon == 2 ? rifleSprite : weapon == 3 ? launcherSprite : pistolSprite;
    // Only the launcher depends on ammunition here: code 3 with rpgNumber 0 keeps the launcher
    // sprite but greys it.
    const bool armed = weapon == 1 || weapon == 2 || (weapon == 3 && hero.weapons.rpgNumber >= 1);
    image.tint = armed ? rt::Color{} : kGreyed;
}
