/*
 * Runs the armed enemies' patrol, aiming, firing and damage from the numbers in their Kind. Each
 * physics step measures the offset to the player, lets the turning rules act, then either fires or
 * continues the idle and walk cycle. The animator's speed parameter holds the patrol state, so
 * stop() also decides what follows firing. Sensor hits lower health between steps, and once it is
 * gone the step hands over to whileDead().
 */
#include "game/enemies/ArmedEnemy.h"

#include "game/audio/EnemySoundBank.h"
#include "game/frame/Vocabulary.h"
#include "game/player/Hero.h"
#include "game/projectiles/PlayerShots.h"
#include "game/projectiles/Projectile.h"

namespace {
constexpr float kFloor = -10.0f;           // fallen below this, a foot enemy is gone
constexpr float kFiringPart = 0.17f;       // shots only in the cycle's first unit less this
constexpr float kCycleUnits = 8.0f;        // the burst cycle restarts after this many units
}  // namespace

// The Kind is kept by reference and must outlive the enemy; the two durations are copied into
// fields of its own.
ArmedEnemy::ArmedEnemy(const Kind& kind)
    : patrolDuration(kind.patrolDuration), weaponDuration(kind.weaponDuration), kind_(kind) {}

ArmedEnemy::Heading ArmedEnemy::heading() const {
    if (fRight) return kind_.whenRight;
    return kind_.whenRight == Heading::PlusX ? Heading::MinusX : Heading::PlusX;
}

// The player is looked up once and used unchecked in every step, so it must exist by now and carry
// a Hero.
void ArmedEnemy::onBegin() {
    player = findWithTag(tag::Player);
    fRight = false;
    rigidBody = getComponent<rt::RigidBody>();
    animator = object().getComponentInChildren<rt::Animator>();
}

void ArmedEnemy::onPhysicsStep() {
    rt::Vec3 me = object().position(), them = player->position();
    xDir = me.x - them.x;
    yDir = me.y - kind_.yLift - them.y;
    if (health > 0) {
        // Turning comes before the zone test, so an enemy that has just turned to the player can
        // fire in the same step.
        SeTarget();
        if (inFiringZone()) {
            if (kind_.burst) burstCycle();
            else shotCycle();
        } else {
            // Speed 0 means idle and above 0 means walking. Firing leaves it at 0, so the enemy
            // idles before it walks again.
            float speed = animator->getFloat(param::speed);
            if (speed == 0) Idel();
            else if (speed > 0) Patrol();
            // The firing pose ends with the zone, but weaponTimer is kept, so the burst resumes
            // where it stopped.
            if (kind_.burst) animator->setBool(param::close, false);
        }
    } else {
        whileDead();
    }
    // Outside the health test, so living and dead enemies alike are removed.
    if (kind_.fallsOut && me.y < kFloor) destroy(object());
}

bool ArmedEnemy::inFiringZone() const {
    // A player ahead on the plus side gives a negative xDir: heading PlusX with reach 10, -4 is in
    // the zone, while 4 (behind) and -10 (the limit) are not.
    bool inFront = heading() == Heading::PlusX ? -kind_.reach < xDir && xDir < 0 : 0 < xDir && xDir < kind_.reach;
    return inFront && kind_.zoneY.holds(yDir);
}

float ArmedEnemy::playerHealth() const { return player->getComponent<Hero>()->health.points; }

// Shots while the clock is below the unit less kFiringPart, the firing pose until the
// unit, a rest until kCycleUnits units, then a restart. A dead player is never shot at,
// but the clock runs on.
void ArmedEnemy::burstCycle() {
    stop();
    weaponTimer += deltaTime();
    if (weaponTimer < weaponDuration && playerHealth() > 0) {
        animator->setBool(param::close, true);
        // With a unit of 1 s, a shot leaves on each physics step below 0.83 s, the pose holds to 1
        // s and the rest lasts to 8 s.
        if (weaponTimer < weaponDuration - kFiringPart) {
            fireRifle(0);
            if (!kind_.shotSound.empty()) EnemySoundBank::PlaySoundAt(world(), kind_.shotSound, object());
        }
    } else if (weaponTimer < kCycleUnits * weaponDuration) {
        animator->setBool(param::close, false);
    } else {
        weaponTimer = 0;
    }
}

// One shot each time the clock passes the unit; the clock keeps its time while the
// player is away or dead.
void ArmedEnemy::shotCycle() {
    stop();
    weaponTimer += deltaTime();
    // Just a shot resets the clock: with a unit of 2 s, a player who leaves at 1.5 s and returns
    // is shot at after little more than 0.5 s.
    if (weaponTimer > weaponDuration && playerHealth() > 0) {
        fireRifle(0);
        weaponTimer = 0;
    }
}

// Keeps the vertical speed, so walking or stopping does not interrupt a fall.
void ArmedEnemy::setHorizontalVelocity(float vx) { rigidBody->setVelocity({vx, rigidBody->velocity().y}); }

void ArmedEnemy::stop() {
    animator->setFloat(param::speed, 0);
    setHorizontalVelocity(0);
}

void ArmedEnemy::Idel() {
    setHorizontalVelocity(0);
    idleTimer += deltaTime();
    if (idleTimer >= idleDuration) animator->setFloat(param::speed, 1);
    // Idel and Patrol each clear the other's timer, so each phase starts from zero.
    patrolTimer = 0;
}

void ArmedEnemy::Patrol() {
    patrolTimer += deltaTime();
    // Makes the walk agree with heading(): if fRight true means MinusX, GetDirection() gives 1 and
    // this turns it into -1.
    float sense = kind_.whenRight == Heading::PlusX ? 1.0f : -1.0f;
    setHorizontalVelocity(sense * GetDirection().x * (movementSpeed * deltaTime()));
    if (patrolTimer >= patrolDuration) animator->setFloat(param::speed, 0);
    idleTimer = 0;
}

void ArmedEnemy::ChangeDirection() {
    fRight = !fRight;
    rt::Vec3 s = object().localScale();
    // The mirrored picture and fRight must flip together, so turns go through this method.
    object().setLocalScale({-s.x, s.y, 1});
}

void ArmedEnemy::SeTarget() {
    for (const TurnRule& rule : kind_.turning) {
        // heading() is read afresh for each rule. With the foot rules, heading PlusX at offsets 0
        // and 0 turns by the first rule; the second leaves out xDir 0, so it does not turn the
        // enemy back.
        if (heading() != rule.heading || !rule.x.holds(xDir) || !rule.y.holds(yDir)) continue;
        ChangeDirection();
        if (rule.then != Then::Turn) stop();
        if (rule.then == Then::TurnStopAndRestartIdle) idleTimer = 0;
    }
}

void ArmedEnemy::fireRifle(int) {
    bool plusX = heading() == Heading::PlusX;
    const Shot& s = plusX ? kind_.shotPlusX : kind_.shotMinusX;
    // The offset is added as it stands, not mirrored with the enemy, which is why each heading has
    // its own Shot.
    rt::ObjectRef shot = spawn(shotPrefab, muzzlePoint->position() + s.offset, s.rotation);
    shot->getComponent<Projectile>()->Initialize(plusX ? rt::Vec2{1, 0} : rt::Vec2{-1, 0});
}

void ArmedEnemy::onSensorEnter(rt::Collider& other) {
    rt::GameObject& o = other.object();
    bool checkpoint = o.compareTag(tag::edgeL) || o.compareTag(tag::edgeR);
    // Tested before health, so markers turn a dead enemy too.
    if (o.compareTag(tag::edge) || (kind_.turnsAtCheckpoints && checkpoint)) ChangeDirection();
    if (health <= 0) return;  // shots pass through the dead
    const PlayerShot* shot = playerShot(o);
    if (!shot) return;
    // The turn and the explosion both need the shot's position, so the shot is destroyed last.
    if (!shot->rocket) bulletTurn(o);
    else if (kind_.facesRockets) rocketTurn(o);
    health -= shot->damage;
    if (shot->rocket) spawn(explosionPrefab, o.position() + kRocketBlast);
    destroy(o);
}

void ArmedEnemy::bulletTurn(const rt::GameObject& bullet) {
    float bx = bullet.position().x, x = object().position().x;
    Heading h = heading();
    // A bullet at x 5 hitting an enemy at x 3 that heads PlusX turns it to MinusX; equal positions
    // turn nothing.
    if ((bx > x && h == Heading::PlusX) || (bx < x && h == Heading::MinusX)) ChangeDirection();
}

void ArmedEnemy::rocketTurn(const rt::GameObject& rocket) {
    float rx = rocket.position().x, x = object().position().x;
    Heading h = heading();
    if ((rx > x && h == Heading::MinusX) || (rx < x && h == Heading::PlusX)) ChangeDirection();
}

void ArmedEnemy::fallDead(bool& deathSoundToPlay, std::string_view sound) {
    animator->setTrigger(param::dead);
    // The flag belongs to the caller and must last between steps, as this runs again on each one.
    if (deathSoundToPlay) {
        EnemySoundBank::PlaySoundAt(world(), sound, object());
        deathSoundToPlay = false;
    }
}
