#include "game/levels/Collectibles.h"

#include "game/audio/PickupSoundBank.h"
#include "game/frame/Vocabulary.h"
#include "game/levels/CoinCounter.h"
#include "game/levels/DiamondCounter.h"
#include "runtime/core/World.h"

namespace {

// The pickup sounds and goes before its counter is looked for: a level without the
// counter still takes it, and counts nothing.
void collect(HeroTouch& hero, rt::GameObject& pickup, std::string_view sound) {
    PickupSoundBank::PlaySoundAt(hero.world(), sound, hero.object());
    hero.world().destroy(pickup);
}

const SensorTouch kTouches[] = {
    {tag::Coin, false,
     [](HeroTouch& h, rt::GameObject& coin) {
         collect(h, coin, sound::coin);
         h.world().findWithTag(tag::CoinDisp)->getComponent<CoinCounter>()->coinScore += 1;
     }},
    {tag::Diamond, false,
     [](HeroTouch& h, rt::GameObject& diamond) {
         collect(h, diamond, sound::diamond);
         h.world().findWithTag(tag::DmndDisp)->getComponent<DiamondCounter>()->diamondScore += 1;
     }},
};

}  // namespace

std::span<const SensorTouch> collectibleTouches() { return kTouches; }
