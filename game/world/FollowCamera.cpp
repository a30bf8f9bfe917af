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
    rtime = 0;
    ltime = 0;
}

void FollowCamera::follow(Hero& player, float yOffset, float smoothTime) {
    float step = deltaTime();
    fright = player.facingRight;
    if (ads_time < 1) ads_time += step;
    rt::Vec3 p = player.object().position();
    if (ads_time > 0.5f && p.x < 10) store().setFloat(key::ads_nmb, 0);

    rt::Vec3 cam = object().position();
    float x;
    if (fright && ltime > -duration) {
        x = clampTo(p.x + duration, xMin, xMax);
        ltime += player.direction * 0.15f;
    } else if (fright) {
        x = clampTo(p.x - duration, xMin, xMax);
    } else {
        x = clampTo(p.x - duration, xMin, xMax);
        if (rtime < duration) rtime += player.direction * -0.15f;
    }
    distination = {x, clampTo(p.y, yMin, yMax) + yOffset, cam.z};
    object().setPosition(rt::smoothDamp(cam, distination, velocity, smoothTime, step));

    if (fright && rtime > duration) ltime = 0;
    if (!fright && ltime < -duration) rtime = 0;
}
