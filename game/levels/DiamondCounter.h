// The level's diamond counter: the player's diamond pickups raise diamondScore, and every
// frame it keeps "Diamonds" in the store in step with it, as the coin counter does.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/ui/Widgets.h"

class DiamondCounter : public rt::Component {
public:
    static void describe(rt::ClassInfo<DiamondCounter>& c);
    void onBegin();
    void onFrame();

    void Save();
    void Load();

    float diamondScore = 0;  // diamonds collected in this level

private:
    rt::Ref<rt::Text> countText;
};
