// A level button of the level select screen: shows its level open or locked from the
// level's unlock key, decided once when the screen begins. Each level has its own class,
// which only names the key it reads.
#pragma once

#include <string_view>

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class LevelButton : public rt::Component {
public:
    void onBegin();

protected:
    explicit LevelButton(std::string_view unlockKey) : unlockKey_(unlockKey) {}

    template <class T>
    static void describeButton(rt::ClassInfo<T>& c) {
        c.setting("LockedSprite", &LevelButton::LockedSprite).describe("shown while the level is locked");
        c.setting("levelsprite", &LevelButton::levelsprite).describe("shown while the level is open");
        c.setting("Button", &LevelButton::Button).describe("starts the level; active only while it is open");
    }

private:
    std::string_view unlockKey_;
    rt::ObjectRef LockedSprite;
    rt::ObjectRef levelsprite;
    rt::ObjectRef Button;
};
