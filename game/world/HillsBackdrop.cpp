/*
 * Sets the layer's height from the camera's drawn height on each frame, using the camera looked up
 * once at the start.
 */
#include "game/world/HillsBackdrop.h"

#include "game/frame/Vocabulary.h"
#include "runtime/render/Camera.h"

void HillsBackdrop::describe(rt::ClassInfo<HillsBackdrop>& c) { c.field("target", &HillsBackdrop::target); }

void HillsBackdrop::onBegin() { target = findByName(objname::MainCamera); }

void HillsBackdrop::onFrame() {
    float camY = rt::drawnPosition(*target).y;
    // With the camera at 9 the layer sits at 10.5; at exactly 10 it is left alone.
    if (!(camY > kLowest && camY < kHighest)) return;
    rt::Vec3 own = object().position();
    object().setPosition({own.x, camY + 1.5f, own.z});
}
