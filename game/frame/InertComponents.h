// Components that scene data places on objects but that have no behaviour of their
// own: they keep older scene files loadable and hold a few references for designers.
// Nothing in the game reads or writes their fields, and they define no hooks, so the
// runtime never calls them.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/Component.h"
#include "runtime/ui/Widgets.h"

class LegacyArmController : public rt::Component {
public:
    static void describe(rt::ClassInfo<LegacyArmController>& c) {
        c.setting("sortOrder", &LegacyArmController::sortOrder);
        c.setting("ob", &LegacyArmController::arm);
    }

    int sortOrder = 0;
    rt::ObjectRef arm;
};

class LegacyCoinController : public rt::Component {
public:
};

class LegacySavings : public rt::Component {
public:
};

class LegacyOrientation : public rt::Component {
public:
};

class LegacyWallsCollider : public rt::Component {
public:
    static void describe(rt::ClassInfo<LegacyWallsCollider>& c) { c.setting("wall", &LegacyWallsCollider::wall); }

    rt::ObjectRef wall;
};

class LegacyWinScreen : public rt::Component {
public:
    static void describe(rt::ClassInfo<LegacyWinScreen>& c) {
        c.setting("butten1", &LegacyWinScreen::button1);
        c.setting("butten2", &LegacyWinScreen::button2);
        c.setting("butten3", &LegacyWinScreen::button3);
    }

    rt::Ref<rt::Button> button1;
    rt::Ref<rt::Button> button2;
    rt::Ref<rt::Button> button3;
};

class LegacyPlayAd : public rt::Component {
public:
};
