// Scales its object with the screen's width-to-height ratio, so art made for the
// screen (the sky behind a level) keeps filling a wider or narrower display. Checked on
// every frame, so a resized window or a turned phone shows on the next one.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class ScreenFit : public rt::Component {
public:
    static void describe(rt::ClassInfo<ScreenFit>& c);
    void onBegin();
    void onFrame();

    rt::Vec2 scaleOnRatio{0.1f, 0.1f};  // scale per unit of width / height
    rt::ObjectRef scaledObject;
    float widthHeightRatio = 0;

private:
    void Scale();
};
