#include "game/enemies/WalkingBombFuse.h"

#include "game/enemies/Beetle.h"
#include "game/frame/Vocabulary.h"
#include "game/player/Hero.h"

namespace {
constexpr float kHopReach = 3.0f;        // how far ahead a player draws a hop
constexpr float kHopBelow = 0.3f;        // toward -x: the player at most this far below,
constexpr float kHopAbove = 3.6f;        // and at most this far above
constexpr float kCooldown = 120.0f;      // physics steps between hops
constexpr float kSideTouch = -0.4f;      // ydir above this: a touch from the side, not a landing
constexpr float kTouchDamage = 15.0f;
constexpr float kStompedBelow = -150.0f;  // health this low means stomped, not shot
}  // namespace

void WalkingBombFuse::describe(rt::ClassInfo<WalkingBombFuse>& c) {
    c.field("myAnimator", &WalkingBombFuse::animator);
    c.setting("fRight", &WalkingBombFuse::fRight).describe("unused; the SosoScript's fRight is the bomb's heading");
    c.field("idleTimer", &WalkingBombFuse::idleTimer);
    c.field("player", &WalkingBombFuse::player);
    c.setting("explPrefb", &WalkingBombFuse::explosionPrefab).describe("the explosion when the bomb goes off");
    c.field("xdir", &WalkingBombFuse::xdir);
    c.field("ydir", &WalkingBombFuse::ydir);
    c.field("pause", &WalkingBombFuse::pause);
    c.field("acceleration", &WalkingBombFuse::acceleration);
    c.field("once2", &WalkingBombFuse::touchedPlayer);
}

void WalkingBombFuse::onBegin() {
    player = findWithTag(tag::Player);
    touchedPlayer = false;
    acceleration = {0, 320};
    animator = object().getComponentInChildren<rt::Animator>();
}

void WalkingBombFuse::onPhysicsStep() {
    Beetle& walker = *getComponent<Beetle>();
    if (walker.health > 0) {
        rt::Vec3 me = object().position(), them = player->position();
        xdir = me.x - them.x;
        ydir = me.y - them.y;
        // Walker fRight true heads -x. Only the -x side looks at the height.
        if (-kHopAbove < ydir && ydir < kHopBelow && 0 < xdir && xdir < kHopReach && pause == 0 && walker.fRight)
            hop();
        else if (-kHopReach < xdir && xdir < 0 && pause == 0 && !walker.fRight)
            hop();
        if (pause != 0) {
            pause += 1;
            if (pause > kCooldown) pause = 0;
        }
        if (animator->getBool(param::kill) && touchedPlayer) {
            spawn(explosionPrefab, object().position());
            touchedPlayer = false;
            animator->setBool(param::kill, false);
            destroy(object());
            return;
        }
    }
    if (walker.health <= 0 && walker.health > kStompedBelow) {
        spawn(explosionPrefab, object().position());
        destroy(object());
    }
}

void WalkingBombFuse::hop() {
    // A bomb armed by a touch has given up its body: nothing to push, and it must still
    // go off this step.
    if (rt::Ref<rt::RigidBody> body = getComponent<rt::RigidBody>()) body->addForce(acceleration);
    pause = 1;
}

void WalkingBombFuse::onContactEnter(const rt::Contact& contact) {
    rt::GameObject& o = contact.other();
    if (!o.compareTag(tag::Player) || !(ydir > kSideTouch)) return;
    // No look at the player's invulnerability, and none started.
    o.getComponent<Hero>()->health.points -= kTouchDamage;
    animator->setBool(param::kill, true);
    getComponent<rt::Collider>()->setEnabled(false);
    destroyComponent(getComponent<rt::RigidBody>());
    touchedPlayer = true;
}
