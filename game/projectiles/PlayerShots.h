// The player's shots as the enemies see them: which tags are his shots, how much health
// each one takes from an enemy it hits, and where a rocket's blast goes. Armed enemies,
// walkers and the missile all go by this one table.
#pragma once

#include <string_view>

#include "game/frame/Vocabulary.h"
#include "runtime/core/GameObject.h"

struct PlayerShot {
    std::string_view tag;
    float damage;         // health taken from the enemy it hits
    bool rocket = false;  // the enemy it hits spawns its explosion at kRocketBlast from it
};

inline constexpr PlayerShot kPlayerShots[] = {
    {tag::Bullet1, 5},
    {tag::Bullet2, 10},
    {tag::RPG, 100, true},
};

// The enemy's explosion where a rocket hits, from the rocket.
inline constexpr rt::Vec3 kRocketBlast{0.7f, 0.3f, 0};

// The row of the player's shot that `o` is, or nullptr when it is something else.
inline const PlayerShot* playerShot(const rt::GameObject& o) {
    for (const PlayerShot& shot : kPlayerShots)
        if (o.compareTag(shot.tag)) return &shot;
    return nullptr;
}
