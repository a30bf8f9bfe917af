/*
 * Damage lowers the points and sets the invulnerable flag; step then runs the blink on two timers
 * until it clears that flag. The blink works on the renderers begin collects, so begin must come
 * before the first step. Healing touches the points alone.
 */
#include "game/player/HeroHealth.h"

#include <algorithm>

#include "game/audio/PlayerSoundBank.h"
#include "game/frame/Vocabulary.h"
#include "runtime/store/Store.h"

void HeroHealth::begin() {
    for (size_t i = 0; i < 16; ++i) spritePieces[i] = rt::at(sprites, i)->getComponent<rt::SpriteRenderer>();
}

void HeroHealth::hurt(const HeroRig& rig, float damage) {
    invulnerable = true;
    points -= damage;
    if (points > 0) PlayerSoundBank::PlaySoundAt(rig.world, sound::hit, rig.object);
}

void HeroHealth::bump(const HeroRig& rig, float damage) {
    PlayerSoundBank::PlaySoundAt(rig.world, sound::hit, rig.object);
    invulnerable = true;
    points -= damage;
}

// Capped at 100: 95 points and a heart of 10 give 100, not 105.
void HeroHealth::heal(float amount) {
    if (points <= 100) points = std::min(points + amount, 100.0f);
    if (points > 100) points = 100;
}

void HeroHealth::showSprites(bool shown) {
    for (auto& r : spritePieces) r->setVisible(shown);
}

// Half transparent keeps him in sight for players whom a vanishing hero troubles; his
// sprites are opaque, so shown again means alpha 1.
void HeroHealth::blinkOff(const HeroRig& rig, bool off) {
    if (rig.world.store().getFloat(key::reducedFlashing) != 1) {
        // Alpha returns to 1 here too, so a setting changed in mid-blink leaves no piece half
        // transparent.
        for (auto& r : spritePieces) r->color.a = 1;
        return showSprites(!off);
    }
    showSprites(true);
    for (auto& r : spritePieces) r->color.a = off ? 0.5f : 1.0f;
}

void HeroHealth::step(const HeroRig& rig) {
    if (!invulnerable) return;
    const float dt = rig.world.deltaTime();
    invulnerableTime += dt;
    blinkTime += dt;
    rig.animator->setLayerWeight(4, 1);
    // Blink: about 0.07 s hidden, 0.07 s shown.
    if (blinkTime < 0.07f) blinkOff(rig, true);
    else if (blinkTime < 0.14f) blinkOff(rig, false);
    else blinkTime = 0;
    if (invulnerableTime > 0.55f) rig.animator->setLayerWeight(4, 0);
    if (invulnerableTime > 2.5f) {
        invulnerable = false;
        invulnerableTime = 0;
        blinkTime = 0;
        // The blink above may just have hidden him, and with the flag cleared no later step would
        // show him again.
        blinkOff(rig, false);
    }
}
