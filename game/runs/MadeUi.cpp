/*
 * Builds interface objects in code, in a fixed order. object() creates one, takes the layer from
 * its parent and places it; the caller then adds components, and done() finishes it. text() runs
 * through all of that itself, so its result needs no done() from the caller.
 */
#include "game/runs/MadeUi.h"

#include "runtime/core/World.h"

namespace madeui {

rt::GameObject& object(rt::GameObject& parent, std::string name, const Place& place) {
    rt::World& world = parent.world();
    rt::GameObject& o = world.createObject(std::move(name));
    o.setOutsideSimulation(true);
    o.setLayer(parent.layer());
    o.setParent(&parent);
    o.setLocalPosition({});
    // The rectangle is added here, so callers can rely on it when they adjust the object before
    // done().
    rt::UiRect& rect = world.addComponent<rt::UiRect>(o);
    rect.anchorMin = rect.anchorMax = place.anchor;
    rect.pivot = place.pivot;
    rect.position = place.position;
    rect.size = place.size;
    return o;
}

void done(rt::GameObject& o) { o.world().finishCreation({&o}); }

rt::Text& text(rt::GameObject& parent, std::string name, const Place& place, float size) {
    rt::GameObject& o = object(parent, std::move(name), place);
    rt::Text& t = o.world().addComponent<rt::Text>(o);
    t.size = size;
    t.align = 0.5f;
    done(o);
    return t;
}

}  // namespace madeui
