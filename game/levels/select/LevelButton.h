// A level button of the level select screen: shows its level open or locked from the
// level's unlock key, decided once when the screen begins. Each level's button is this
// class with the level's number; the scene data names it by a class name of its own per
// level (`Level2_Unlocked`, `Level3` ... `Level14`), registered as a preset.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class LevelButton : public rt::Component {
public:
    // The button of level `level` (2 to 14; level 1 is always open and has none).
    explicit LevelButton(int level) : level_(level) {}

    // Registers the button of every level under its scene class name.
    static void addPresets(rt::Registry& registry);

    void onBegin();

private:
    static void describe(rt::ClassInfo<LevelButton>& c);

    int level_;
    rt::ObjectRef lockedSprite;
    rt::ObjectRef openSprite;
    rt::ObjectRef startButton;
};
