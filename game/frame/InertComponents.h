// Components that scene data places on objects but that have no behaviour of their
// own: they keep older scene files loadable and hold a few references for designers.
// Nothing in the game reads or writes their fields, and they define no hooks, so the
// runtime never calls them.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/Component.h"
#include "runtime/ui/Widgets.h"

class Armcontroller : public rt::Component {
public:
    static void describe(rt::ClassInfo<Armcontroller>& c) {
        c.setting("sortOrder", &Armcontroller::sortOrder);
        c.setting("ob", &Armcontroller::ob);
    }

    int sortOrder = 0;
    rt::ObjectRef ob;
};

class Coin_Controller : public rt::Component {
public:
};

class Savings : public rt::Component {
public:
};

class Orientation : public rt::Component {
public:
};

class WallsCollider : public rt::Component {
public:
    static void describe(rt::ClassInfo<WallsCollider>& c) { c.setting("wall", &WallsCollider::wall); }

    rt::ObjectRef wall;
};

class WinScreen : public rt::Component {
public:
    static void describe(rt::ClassInfo<WinScreen>& c) {
        c.setting("butten1", &WinScreen::butten1);
        c.setting("butten2", &WinScreen::butten2);
        c.setting("butten3", &WinScreen::butten3);
    }

    rt::Ref<rt::Button> butten1;
    rt::Ref<rt::Button> butten2;
    rt::Ref<rt::Button> butten3;
};

class PlayAdd : public rt::Component {
public:
};
