#include "game/world/SkyBack.h"

#include "game/frame/Vocabulary.h"

void SkyBack::describe(rt::ClassInfo<SkyBack>& c) { c.field("target", &SkyBack::target); }

void SkyBack::onBegin() { target = findByName(objname::MainCamera); }

void SkyBack::onFrame() {
    rt::Vec3 own = object().position();
    object().setPosition({own.x, target->position().y + 1.5f, own.z});
}
