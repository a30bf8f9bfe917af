// The soldier: the armed enemy with a rifle. It fires one bullet per weapon cycle,
// and once shot dead it lies for 300 frames before it is removed and counted.
#pragma once

#include "game/enemies/ArmedEnemy.h"

class Soldier : public ArmedEnemy {
public:
    Soldier();
    static void describe(rt::ClassInfo<Soldier>& c);

    // Counts frames, not time: the countdown and the idle draw go on while the game is
    // frozen.
    void onFrame();

protected:
    void whileDead() override;

private:
    float deadTimer = 0;  // +0.2 per frame after death
    bool deathSoundToPlay = true;
};
