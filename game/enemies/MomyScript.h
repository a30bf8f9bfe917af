// The mummy: the armed enemy that blows smoke. Shot dead it stays where it fell.
#pragma once

#include "game/enemies/ArmedEnemy.h"

class MomyScript : public ArmedEnemy {
public:
    MomyScript();
    static void describe(rt::ClassInfo<MomyScript>& c);

    void onBegin();

protected:
    void whileDead() override;

private:
    bool deathsound = true;
};
