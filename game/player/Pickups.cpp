#include "game/player/Pickups.h"

#include "game/audio/PickupSoundBank.h"
#include "game/frame/Vocabulary.h"
#include "runtime/core/World.h"

namespace {

// A weapon pickup: its sound, the weapon of its layer alone in his hands, and `rockets`
// more rockets; the pickup is used up.
template <int layer, int rockets>
void armWith(HeroTouch& hero, rt::GameObject& pickup, std::string_view sound) {
    PickupSoundBank::PlaySoundAt(hero.world(), sound, hero.object());
    hero.arm(layer, rockets);
    hero.world().destroy(pickup);
}

constexpr float kHeart = 10;  // health a heart gives

const SensorTouch kTouches[] = {
    {tag::Gun_00, true, [](HeroTouch& h, rt::GameObject& o) { armWith<1, 0>(h, o, sound::gun_1); }},
    {tag::Gun_11, true, [](HeroTouch& h, rt::GameObject& o) { armWith<2, 0>(h, o, sound::gun_2); }},
    {tag::Gun_22, true, [](HeroTouch& h, rt::GameObject& o) { armWith<3, 4>(h, o, sound::rpg); }},
    {tag::death, true, [](HeroTouch& h, rt::GameObject&) { h.kill(); }},
    // A checkpoint marker at a right edge keeps a place behind him, one at a left edge ahead.
    {tag::edgeR, true, [](HeroTouch& h, rt::GameObject&) { h.saveCheckpoint(-1); }},
    {tag::edgeL, true, [](HeroTouch& h, rt::GameObject&) { h.saveCheckpoint(1); }},
    {tag::SHeart, false,
     [](HeroTouch& h, rt::GameObject& heart) {
         PickupSoundBank::PlaySoundAt(h.world(), sound::SHeart, h.object());
         h.world().destroy(heart);
         h.heal(kHeart);
     }},
};

}  // namespace

std::span<const SensorTouch> pickupTouches() { return kTouches; }
