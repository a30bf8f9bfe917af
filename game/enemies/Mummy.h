// The mummy: the armed enemy that blows smoke. Shot dead it stays where it fell.
#pragma once

#include "game/enemies/ArmedEnemy.h"

class Mummy : public ArmedEnemy {
public:
    Mummy();
    static void describe(rt::ClassInfo<Mummy>& c);

    void onBegin();

protected:
    void whileDead() override;

private:
    bool deathSoundToPlay = true;
};
