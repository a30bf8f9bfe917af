// The missile launcher: at random intervals it sends a missile in from 15 units to its
// +x side, for as long as the player is still well short of the level's "Flag_2". Its
// clock is frame time, so nothing is launched while the game is frozen.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class MissileLauncher : public rt::Component {
public:
    static void describe(rt::ClassInfo<MissileLauncher>& c);

    void onBegin() { timing = kFirstLaunch; }
    void onFrame();

    // --- fields, in their declared order ---
    rt::Prefab missilePrefab;
    float timing = 0;  // seconds until the next launch
    float time = 0;    // seconds since the last launch

private:
    static constexpr float kFirstLaunch = 5.0f;
};
