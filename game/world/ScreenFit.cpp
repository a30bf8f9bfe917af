/*
 * Sets the object's local scale from the screen's width divided by its height, at the start and
 * again on each frame.
 */
#include "game/world/ScreenFit.h"

void ScreenFit::describe(rt::ClassInfo<ScreenFit>& c) {
    c.setting("scaleOnRatio", &ScreenFit::scaleOnRatio).describe("scale per unit of the screen's width / height");
    c.field("myTrans", &ScreenFit::scaledObject);
    c.field("widthHightRatio", &ScreenFit::widthHeightRatio);
}

void ScreenFit::onBegin() {
    scaledObject = object().ref();
    Scale();
}

void ScreenFit::onFrame() { Scale(); }

void ScreenFit::Scale() {
    const rt::World::Screen& screen = world().screen();
    // A window with no height yet (minimised) has no ratio: keep the last scale.
    if (screen.height <= 0) return;
    widthHeightRatio = static_cast<float>(screen.width) / static_cast<float>(screen.height);
    // A 1600 by 900 screen gives a ratio of about 1.78, so the default factors of 0.1 scale both
    // sides by about 0.178.
    scaledObject->setLocalScale({widthHeightRatio * scaleOnRatio.x, widthHeightRatio * scaleOnRatio.y, 1});
}
