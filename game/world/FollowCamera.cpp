/*
 * Moves the camera smoothly towards a point beside the player, within the level's limits. begin()
 * sets the target and clears the turn counters; follow() then does one step of movement per call,
 * carrying velocity and the counters over to the next.
 */
#include "game/world/FollowCamera.h"

#include "game/frame/Vocabulary.h"
#include "game/player/Hero.h"
#include "runtime/core/Smoothing.h"
#include "runtime/store/Store.h"

namespace {
float clampTo(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }
}  // namespace

void FollowCamera::begin(rt::ObjectRef player) {
    target = player;
    setTimeScale(1);
    rightTurnTime = 0;
    leftTurnTime = 0;
}

void FollowCamera::follow(Hero& player, float yOffset, float smoothTime) {
    float step = deltaTime();
    playerFacesRight = player.movement.facingRight;
    // Counting stops once it passes 1, as the test below needs no more than half a second.
    if (settleTime < 1) settleTime += step;
    rt::Vec3 p = player.object().position();
    if (settleTime > 0.5f && p.x < 10) store().setFloat(key::ads_nmb, 0);

    rt::Vec3 cam = object().position();
    float x;
    // The value of duration is both the sideways distance and the limit for the turn counters:
    // facing right, the camera aims ahead until leftTurnTime falls to -duration, then behind.
    if (playerFacesRight && leftTurnTime > -duration) {
        x = clampTo(p.x + duration, xMin, xMax);
        leftTurnTime += player.movement.direction * 0.15f;
    } else if (playerFacesRight) {
        x = clampTo(p.x - duration, xMin, xMax);
    } else {
        x = clampTo(p.x - duration, xMin, xMax);
        if (rightTurnTime < duration) rightTurnTime += player.movement.direction * -0.15f;
    }
    // The offset is added after the clamp, so the height can pass the limit: with yMax 5 and an
    // offset of 2 it reaches 7. The camera keeps its own depth.
    destination = {x, clampTo(p.y, yMin, yMax) + yOffset, cam.z};
    object().setPosition(rt::smoothDamp(cam, destination, velocity, smoothTime, step));

    // Each counter is cleared by the other one passing its limit, while the player faces the
    // matching way.
    if (playerFacesRight && rightTurnTime > duration) leftTurnTime = 0;
    if (!playerFacesRight && leftTurnTime < -duration) rightTurnTime = 0;
}
