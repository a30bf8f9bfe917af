/*
 * Looks the camera up by name once in onBegin, then copies its drawn x and y every frame and
 * writes back the layer's own z.
 */
#include "game/world/BackGroundScript.h"

#include "game/frame/Vocabulary.h"
#include "runtime/render/Camera.h"

void BackGroundScript::describe(rt::ClassInfo<BackGroundScript>& c) { c.field("target", &BackGroundScript::target); }

void BackGroundScript::onBegin() { target = findByName(objname::MainCamera); }

void BackGroundScript::onFrame() {
    rt::Vec2 cam = rt::drawnPosition(*target);
    object().setPosition({cam.x, cam.y, object().position().z});
}
