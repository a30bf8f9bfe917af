// What touches do to the player: enemy shots and hazards hurt him, kill zones kill him,
// weapon pickups arm him, coins, diamonds and hearts are collected, checkpoints are
// saved, and walking enemies are stomped from above or hurt him from the side. After a
// hit he is invulnerable and blinks for 2.5 s of physics time.
#include <algorithm>

#include "game/audio/EnemySoundBank.h"
#include "game/audio/PickupSoundBank.h"
#include "game/audio/PlayerSoundBank.h"
#include "game/enemies/Beetle.h"
#include "game/enemies/Scorpion.h"
#include "game/frame/Vocabulary.h"
#include "game/levels/CoinCounter.h"
#include "game/levels/DiamondCounter.h"
#include "game/player/Hero.h"
#include "runtime/store/Store.h"
#include "runtime/store/Store.h"

namespace {
// An enemy's health after a stomp: the walking bomb tells it from a death by shots.
constexpr float kStomped = -200.0f;
}  // namespace

int Hero::weaponCode() const {
    float l1 = animator->layerWeight(1), l2 = animator->layerWeight(2), l3 = animator->layerWeight(3);
    if (l1 == 1 && l2 == 0 && l3 == 0) return 1;
    if (l2 == 1 && l3 == 0) return 2;
    if (l3 == 1) return 3;
    return 0;
}

void Hero::saveCheckpoint(float x) {
    store().setFloat(key::xposition, x);
    store().setFloat(key::yposition, object().position().y);
    store().setInt(key::LayerWeight, weaponCode());
}

void Hero::holdWeapon(int layer) {
    for (int l = 1; l <= 3; ++l) animator->setLayerWeight(l, l == layer ? 1.0f : 0.0f);
}

void Hero::hurt(float damage) {
    invulnerable = true;
    health -= damage;
    if (health > 0) PlayerSoundBank::PlaySoundAt(world(), sound::hit, object());
}

void Hero::onSensorEnter(rt::Collider& other) {
    rt::GameObject& o = other.object();
    const std::string& t = o.tag();
    // Weapons, kill zones and checkpoints work in every state.
    if (t == tag::Gun_00) {
        PickupSoundBank::PlaySoundAt(world(), sound::gun_1, object());
        holdWeapon(1);
        destroy(o);
    } else if (t == tag::Gun_11) {
        PickupSoundBank::PlaySoundAt(world(), sound::gun_2, object());
        holdWeapon(2);
        destroy(o);
    } else if (t == tag::Gun_22) {
        PickupSoundBank::PlaySoundAt(world(), sound::rpg, object());
        holdWeapon(3);
        rpgNumber += 4;
        destroy(o);
    }
    if (t == tag::death) health = 0;
    if (t == tag::edgeR) saveCheckpoint(object().position().x - addToXPosition);
    if (t == tag::edgeL) saveCheckpoint(object().position().x + addToXPosition);

    // Nothing else lands while he blinks or is dead, pickups included.
    if (invulnerable || health <= 0) return;
    if (t == tag::EBullet1 || t == tag::EBullet2 || t == tag::ERPG) {
        float damage = t == tag::ERPG ? 10.0f : 7.0f;
        health -= damage;
        destroy(o);
        invulnerable = true;
        if (health > 0) PlayerSoundBank::PlaySoundAt(world(), sound::hit, object());
    } else if (t == tag::Smock) {
        hurt(7);
    } else if (t == tag::Coin) {
        PickupSoundBank::PlaySoundAt(world(), sound::coin, object());
        destroy(o);
        findWithTag(tag::CoinDisp)->getComponent<CoinCounter>()->coinScore += 1;
    } else if (t == tag::Diamond) {
        PickupSoundBank::PlaySoundAt(world(), sound::diamond, object());
        destroy(o);
        findWithTag(tag::DmndDisp)->getComponent<DiamondCounter>()->diamondScore += 1;
    } else if (t == tag::SHeart) {
        PickupSoundBank::PlaySoundAt(world(), sound::SHeart, object());
        destroy(o);
        if (health <= 100) health = std::min(health + 10, 100.0f);
        if (health > 100) health = 100;
    } else if (t == tag::fire || t == tag::Erpg) {
        hurt(10);
    }
}

void Hero::onContactEnter(const rt::Contact& contact) {
    rt::GameObject& o = contact.other();
    // Landing on a walker's top stomps it; touching it any other way hurts, once per
    // contact since the first hurt makes him invulnerable.
    auto stompOrBump = [&](float& enemyHealth) {
        for (int i = 0; i < contact.pointCount; ++i) {
            if (contact.points[i].normal.y >= 0.9f) {
                enemyHealth = kStomped;
                EnemySoundBank::PlaySoundAt(world(), sound::tb3ij, object());
            } else if (!invulnerable && health > 0) {
                PlayerSoundBank::PlaySoundAt(world(), sound::hit, object());
                invulnerable = true;
                health -= 5;
            }
        }
    };
    if (o.compareTag(tag::soso)) stompOrBump(o.getComponent<Beetle>()->health);
    if (o.compareTag(tag::gogo)) stompOrBump(o.getComponent<Scorpion>()->health);
}

// --- invulnerability ---

void Hero::showSprites(bool shown) {
    for (auto& r : spritePieces) r->setVisible(shown);
}

// Half transparent keeps him in sight for players whom a vanishing hero troubles; his
// sprites are opaque, so shown again means alpha 1.
void Hero::blinkOff(bool off) {
    if (store().getFloat(key::reducedFlashing) != 1) {
        for (auto& r : spritePieces) r->color.a = 1;
        return showSprites(!off);
    }
    showSprites(true);
    for (auto& r : spritePieces) r->color.a = off ? 0.5f : 1.0f;
}

void Hero::stepInvulnerability() {
    if (!invulnerable) return;
    invulnerableTime += deltaTime();
    blinkTime += deltaTime();
    animator->setLayerWeight(4, 1);
    // Blink: about 0.07 s hidden, 0.07 s shown.
    if (blinkTime < 0.07f) blinkOff(true);
    else if (blinkTime < 0.14f) blinkOff(false);
    else blinkTime = 0;
    if (invulnerableTime > 0.55f) animator->setLayerWeight(4, 0);
    if (invulnerableTime > 2.5f) {
        invulnerable = false;
        invulnerableTime = 0;
        blinkTime = 0;
        blinkOff(false);
    }
}
