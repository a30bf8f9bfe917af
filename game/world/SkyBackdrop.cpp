/*
 * Sets the layer's height from the camera's drawn height on each frame; the camera is looked up
 * once, in onBegin.
 */
#include "game/world/SkyBackdrop.h"

#include "game/frame/Vocabulary.h"
#include "runtime/render/Camera.h"

void SkyBackdrop::describe(rt::ClassInfo<SkyBackdrop>& c) { c.field("target", &SkyBackdrop::target); }

void SkyBackdrop::onBegin() { target = findByName(objname::MainCamera); }

void SkyBackdrop::onFrame() {
    rt::Vec3 own = object().position();
    object().setPosition({own.x, rt::drawnPosition(*target).y + 1.5f, own.z});
}
