#include "game/world/BackGroundScript.h"

#include "game/frame/Vocabulary.h"

void BackGroundScript::describe(rt::ClassInfo<BackGroundScript>& c) { c.field("target", &BackGroundScript::target); }

void BackGroundScript::onBegin() { target = findByName(objname::MainCamera); }

void BackGroundScript::onFrame() {
    rt::Vec3 cam = target->position();
    object().setPosition({cam.x, cam.y, object().position().z});
}
