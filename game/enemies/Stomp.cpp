#include "game/enemies/Stomp.h"

#include "game/audio/EnemySoundBank.h"
#include "game/enemies/Beetle.h"
#include "game/enemies/Scorpion.h"
#include "game/frame/Vocabulary.h"
#include "runtime/physics/Body.h"

namespace {

// A walker's health after a stomp: the walking bomb tells it from a death by shots.
constexpr float kStomped = -200.0f;
constexpr float kBump = 5;  // health a walker's side takes

// Once per contact point: a point under his feet stomps, any other hurts, once per
// contact since the first hurt makes him invulnerable.
template <class W>
void stompOrBump(HeroTouch& hero, const rt::Contact& contact) {
    float& health = contact.other().getComponent<W>()->health;
    for (int i = 0; i < contact.pointCount; ++i) {
        if (contact.points[i].normal.y >= 0.9f) {
            health = kStomped;
            EnemySoundBank::PlaySoundAt(hero.world(), sound::tb3ij, hero.object());
        } else if (hero.open()) {
            hero.bump(kBump);
        }
    }
}

const ContactTouch kTouches[] = {
    {tag::soso, stompOrBump<Beetle>},
    {tag::gogo, stompOrBump<Scorpion>},
};

}  // namespace

std::span<const ContactTouch> stompTouches() { return kTouches; }
