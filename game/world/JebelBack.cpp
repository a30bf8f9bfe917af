/*
 * Sets the hills 1.5 above the drawn camera's height, 9 giving 10.5, while onFrame's range test
 * passes; otherwise the early return leaves the last position standing.
 */
#include "game/world/JebelBack.h"

#include "game/frame/Vocabulary.h"
#include "runtime/render/Camera.h"

void JebelBack::describe(rt::ClassInfo<JebelBack>& c) { c.field("target", &JebelBack::target); }

void JebelBack::onBegin() { target = findByName(objname::MainCamera); }

void JebelBack::onFrame() {
    float camY = rt::drawnPosition(*target).y;
    if (!(camY > kLowest && camY < kHighest)) return;
    rt::Vec3 own = object().position();
    object().setPosition({own.x, camY + 1.5f, own.z});
}
