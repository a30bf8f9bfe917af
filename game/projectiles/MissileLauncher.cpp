#include "game/projectiles/MissileLauncher.h"

#include "game/frame/Vocabulary.h"

namespace {
constexpr float kFlagClearance = 14.0f;  // launches stop once the player is this near the flag
constexpr rt::Vec3 kLaunchOffset{15, 0, 10};
constexpr float kSpread = 3.0f;          // height scatter, either way
constexpr float kMinInterval = 3.0f, kMaxInterval = 7.0f;
}  // namespace

void MissileLauncher::describe(rt::ClassInfo<MissileLauncher>& c) {
    c.setting("missilePrefab", &MissileLauncher::missilePrefab).describe("the missile (MissileScripte)");
    c.field("timing", &MissileLauncher::timing);
    c.field("time", &MissileLauncher::time);
}

void MissileLauncher::onFrame() {
    time += deltaTime();
    if (time <= timing) return;
    float flagX = findByName(objname::Flag_2)->position().x;
    float playerX = findByName(objname::PlayerObject)->position().x;
    // Held back, the clock runs on: the first frame the player is clear again launches.
    if (flagX - playerX > kFlagClearance) {
        time = 0;
        rt::Vec3 at = object().position() + kLaunchOffset;
        at.y += random().range(-kSpread, kSpread);
        spawn(missilePrefab, at, {0, 0, 180});
        timing = random().range(kMinInterval, kMaxInterval);
    }
}
