// The player's sound bank: jumps, gunshots, hits, the death sound and interface clicks.
#pragma once

#include <string_view>

#include "runtime/core/Component.h"
#include "runtime/core/World.h"

class PlayerSoundBank : public rt::Component {
public:
    void onBegin();
    static void PlaySound(rt::World& world, std::string_view clip);
    // The same, panned by where the source of the sound is on the screen.
    static void PlaySoundAt(rt::World& world, std::string_view clip, const rt::GameObject& source);
};
