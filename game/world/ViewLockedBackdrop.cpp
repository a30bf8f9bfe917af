/*
 * Places the layer at the camera's drawn x and y on each frame; the camera is looked up once, in
 * onBegin.
 */
#include "game/world/ViewLockedBackdrop.h"

#include "game/frame/Vocabulary.h"
#include "runtime/render/Camera.h"

void ViewLockedBackdrop::describe(rt::ClassInfo<ViewLockedBackdrop>& c) { c.field("target", &ViewLockedBackdrop::target); }

void ViewLockedBackdrop::onBegin() { target = findByName(objname::MainCamera); }

void ViewLockedBackdrop::onFrame() {
    rt::Vec2 cam = rt::drawnPosition(*target);
    object().setPosition({cam.x, cam.y, object().position().z});
}
