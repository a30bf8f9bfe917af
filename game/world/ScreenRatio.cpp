/*
 * Sets the object's local scale to the screen's width over height times scaleOnRatio, once in
 * onBegin and again on every frame.
 */
#include "game/world/ScreenRatio.h"

void ScreenRatio::describe(rt::ClassInfo<ScreenRatio>& c) {
    c.setting("scaleOnRatio", &ScreenRatio::scaleOnRatio).describe("scale per unit of the screen's width / height");
    c.field("myTrans", &ScreenRatio::myTrans);
    c.field("widthHightRatio", &ScreenRatio::widthHightRatio);
}

void ScreenRatio::onBegin() {
    // Scale writes through myTrans, so the reference has to be set before the first call.
    myTrans = object().ref();
    Scale();
}

void ScreenRatio::onFrame() { Scale(); }

void ScreenRatio::Scale() {
    const rt::World::Screen& screen = world().screen();
    // A window with no height yet (minimised) has no ratio: keep the last scale.
    if (screen.height <= 0) return;
    // A 1920 by 1080 screen gives about 1.78, which a factor of 0.1 turns into a scale of 0.178.
    widthHightRatio = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    myTrans->setLocalScale({widthHightRatio * scaleOnRatio.x, widthHightRatio * scaleOnRatio.y, 1});
}
