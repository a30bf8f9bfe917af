// A second diamond counter. Nothing raises its count directly: it takes the stored
// "Diamonds" over from the main diamond display one frame later, so both show the same.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/ui/Widgets.h"

class SecondDiamondCounter : public rt::Component {
public:
    static void describe(rt::ClassInfo<SecondDiamondCounter>& c);
    void onBegin();
    void onFrame();

    void Save();
    void Load();

    float diamondCount = 0;

private:
    rt::Ref<rt::Text> countText;
};
