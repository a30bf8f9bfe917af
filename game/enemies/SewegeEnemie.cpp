/*
 * Counts frames in steps of 0.1 and spawns the prefab above itself whenever the count passes
 * waiting.
 */
#include "game/enemies/SewegeEnemie.h"

namespace {
constexpr float kTick = 0.1f;             // per frame
constexpr rt::Vec3 kAbove{0, 1, 0};
}  // namespace

void SewegeEnemie::describe(rt::ClassInfo<SewegeEnemie>& c) {
    c.setting("explPrefb", &SewegeEnemie::explPrefb).describe("what is spawned, one unit above the emitter");
    c.setting("waiting", &SewegeEnemie::waiting)
        .describe("frames between spawns times 0.1: 1 spawns on every 10th frame, 0.5 on every 6th");
    c.field("timer", &SewegeEnemie::timer);
}

void SewegeEnemie::onFrame() {
    timer += kTick;
    // The test is strict: five steps reach 0.5 without passing it, so the sixth spawns.
    if (timer > waiting) {
        spawn(explPrefb, object().position() + kAbove);
        timer = 0;
    }
}
