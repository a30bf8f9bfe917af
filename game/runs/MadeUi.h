// Interface objects made in code instead of read from a scene: what the game shows over a
// level for racing it. They stand outside the simulation (rt::GameObject::
// setOutsideSimulation), so a level plays the same whether they are made or not.
#pragma once

#include <string>

#include "runtime/core/World.h"
#include "runtime/ui/Layers.h"
#include "runtime/ui/Widgets.h"

namespace madeui {

// Where an object sits in its parent's rectangle (rt::UiRect, anchored at one point).
struct Place {
    rt::Vec2 anchor{0.5f, 0.5f};
    rt::Vec2 pivot{0.5f, 0.5f};
    rt::Vec2 position;
    rt::Vec2 size{100, 100};
};

// An object of `parent`'s interface layer at `place`, outside the simulation. Add its
// components, then call done().
rt::GameObject& object(rt::GameObject& parent, std::string name, const Place& place);
// Attaches the components added to `o` and queues their onBegin.
void done(rt::GameObject& o);

// Centred white text of `size` reference pixels.
rt::Text& text(rt::GameObject& parent, std::string name, const Place& place, float size);

// A call of a component's described method, as scene data binds a widget to one.
template <class T>
rt::Binding call(rt::GameObject& target, const char* method, bool passValue = false) {
    rt::Binding b;
    b.target = target.ref();
    b.cls = target.world().registry().find<T>();
    b.method = b.cls ? b.cls->findMethod(method) : nullptr;
    b.passValue = passValue;
    return b;
}

}  // namespace madeui
