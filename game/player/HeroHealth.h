// The hero's health and the invulnerability after a hit: for 2.5 s of physics time he
// blinks (his sixteen sprite pieces hidden and shown, or half transparent with the
// reduced-flashing setting) and nothing but a kill zone and a few blows hurt him.
#pragma once

#include <vector>

#include "game/player/HeroRig.h"
#include "runtime/render/SpriteRenderer.h"

class HeroHealth {
public:
    // Takes the renderers of the sixteen sprite pieces.
    void begin();
    bool alive() const { return points > 0; }
    // A hit: invulnerable, the damage taken, "hit" if he lives.
    void hurt(const HeroRig& rig, float damage);
    // A walker's side: "hit" first, even when it kills.
    void bump(const HeroRig& rig, float damage);
    // Through the blink, silent, and marking him blinking without starting its time again.
    void strike(float damage) {
        points -= damage;
        invulnerable = true;
    }
    void heal(float amount);
    // The invulnerability step, run by every physics step of a living hero.
    void step(const HeroRig& rig);

    float points = 0;  // dead at 0 or less
    bool invulnerable = false;
    float invulnerableTime = 0;
    float blinkTime = 0;
    std::vector<rt::ObjectRef> sprites;  // the sixteen sprite pieces
    rt::Ref<rt::SpriteRenderer> spritePieces[16];

private:
    void showSprites(bool shown);
    // The hurt blink: hidden, or half transparent with the reduced-flashing setting.
    void blinkOff(const HeroRig& rig, bool off);
};
