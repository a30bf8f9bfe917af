/*
 * Loads the stored resolution setting into the toggle on its own object at the start, and writes 1
 * or 0 back when Full is called.
 */
#include "game/pause/ResolutionSwitch.h"

#include "game/frame/Vocabulary.h"
#include "runtime/store/Store.h"
#include "runtime/ui/Widgets.h"

void ResolutionSwitch::describe(rt::ClassInfo<ResolutionSwitch>& c) { c.method("Full", &ResolutionSwitch::Full); }

void ResolutionSwitch::onBegin() {
    if (rt::Ref<rt::Toggle> toggle = object().getComponent<rt::Toggle>()) toggle->isOn_ = store().getFloat(key::resolution) == 1;
}

void ResolutionSwitch::Full(bool on) { store().setFloat(key::resolution, on ? 1.0f : 0.0f); }
