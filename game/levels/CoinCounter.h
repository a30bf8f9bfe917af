// The level's coin counter. The player's coin pickups raise coinScore; every frame the
// counter keeps "Coines" in the store in step with it, so the result screen can read the
// level's coins after the scene is gone.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/ui/Widgets.h"

class CoinCounter : public rt::Component {
public:
    static void describe(rt::ClassInfo<CoinCounter>& c);
    void onBegin();
    void onFrame();

    void Save();
    void Load();

    float coinScore = 0;  // coins collected in this level

private:
    rt::Ref<rt::Text> coinText;
};
