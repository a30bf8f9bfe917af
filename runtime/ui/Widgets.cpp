/*
 * Registers the settings of text, slider, toggle and button under their names and turns changes
 * and presses into calls on the game's bindings. Sliders and toggles store the new state first and
 * then invoke the binding, and a call that changes nothing stays silent. A button's tap runs
 * through press, lift and release, which share one held flag so that each press is matched by a
 * single release. A search over the world's objects finds a button by a caller's test.
 */
#include "runtime/ui/Widgets.h"

#include <algorithm>

#include "runtime/core/World.h"

namespace rt {

void Text::describe(ClassInfo<Text>& c) {
    c.setting("text", &Text::text_);
    c.setting("size", &Text::size).describe("glyph height in reference pixels of its interface layer");
    c.setting("align", &Text::align).describe("0 left, 0.5 centred, 1 right");
    c.setting("color", &Text::color);
}

void Slider::describe(ClassInfo<Slider>& c) {
    c.setting("value", &Slider::value_);
    c.setting("minValue", &Slider::minValue);
    c.setting("maxValue", &Slider::maxValue);
    c.setting("step", &Slider::step).describe("of the range, per press of Left or Right while it has the key focus");
    c.setting("interactable", &Slider::interactable).describe("false: a display that fingers and keys leave alone");
    c.setting("onChanged", &Slider::onChanged).describe("called with the new value");
    c.setting("trackSprite", &Slider::trackSprite).describe("the whole rectangle");
    c.setting("fillSprite", &Slider::fillSprite).describe("from the left edge to the value");
    c.setting("knobSprite", &Slider::knobSprite).describe("a square as high as the slider, centred on the value");
}

void Slider::setValue(float v) {
    // Clamping comes before the comparison, so pushing past an end is no change: in a range of 0
    // to 1, a slider at 1 given 1.2 gets 1 again and onChanged stays silent.
    v = std::clamp(v, minValue, maxValue);
    if (v == value_) return;
    value_ = v;
    Arg value = v;
    if (onChanged) world().invoke(onChanged, onChanged.passValue ? &value : nullptr);
}

void Toggle::describe(ClassInfo<Toggle>& c) {
    c.setting("isOn", &Toggle::isOn_);
    c.setting("onChanged", &Toggle::onChanged).describe("called with the new state");
    c.setting("onSprite", &Toggle::onSprite);
    c.setting("offSprite", &Toggle::offSprite);
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    Arg state = on;
    world().invoke(onChanged, onChanged.passValue ? &state : nullptr);
}

void Button::describe(ClassInfo<Button>& c) {
    c.setting("onClick", &Button::onClick);
    c.setting("onPress", &Button::onPress);
    c.setting("onRelease", &Button::onRelease);
    c.setting("interactable", &Button::interactable);
    c.setting("pauseControl", &Button::pauseControl)
        .describe("Esc, P, a gamepad's Start, a phone's back key and losing focus while no menu has the keys click it");
    c.setting("jumpControl", &Button::jumpControl).describe("pressed by the jump keys of keyboards and gamepads");
    c.setting("sprite", &Button::sprite);
    c.setting("pressedSprite", &Button::pressedSprite).describe("while held; empty: the sprite");
    c.setting("tint", &Button::tint).describe("alpha below 1 lets the game show through on-screen controls");
    c.method("Click", &Button::click);
}

// On a button already held, press does nothing and lift ends that hold with a click.
void Button::click() {
    press();
    lift(true);
}

void Button::lift(bool over) {
    // Read before release, which clears the flag. Interactable is read after it, so a release
    // handler that turns the button off also stops the click.
    bool held = pressed_;
    release();
    if (over && held && interactable) world().invoke(onClick);
}

void Button::press() {
    if (!interactable || pressed_) return;
    // Set before the call, so a handler that presses the same button again returns at once.
    pressed_ = true;
    if (control) control(true);
    else world().invoke(onPress);
}

void Button::release() {
    // Interactable is not asked here: a button turned off while held still gets its release.
    if (!pressed_) return;
    pressed_ = false;
    if (control) control(false);
    else world().invoke(onRelease);
}

// Objects are tried in the world's order, and an empty reference means none passed.
ComponentRefBase findButton(World& world, bool (*wanted)(const Button&)) {
    for (GameObject* o : world.objects()) {
        if (o->destroyed() || !o->activeInHierarchy()) continue;
        for (Component* c : o->components()) {
            auto* button = componentCast<Button>(c);
            if (button && button->alive() && wanted(*button)) return button->selfRef();
        }
    }
    return {};
}

}  // namespace rt
