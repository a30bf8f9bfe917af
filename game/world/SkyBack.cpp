/*
 * Takes only the camera's drawn height each frame, adds 1.5, and writes back the layer's own x and
 * z unchanged.
 */
#include "game/world/SkyBack.h"

#include "game/frame/Vocabulary.h"
#include "runtime/render/Camera.h"

void SkyBack::describe(rt::ClassInfo<SkyBack>& c) { c.field("target", &SkyBack::target); }

void SkyBack::onBegin() { target = findByName(objname::MainCamera); }

void SkyBack::onFrame() {
    rt::Vec3 own = object().position();
    object().setPosition({own.x, rt::drawnPosition(*target).y + 1.5f, own.z});
}
