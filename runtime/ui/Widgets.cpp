#include "runtime/ui/Widgets.h"

#include <algorithm>

#include "runtime/core/World.h"

namespace rt {

void Text::describe(ClassInfo<Text>& c) {
    c.setting("text", &Text::text_);
    c.setting("size", &Text::size).describe("pixels at a 1080-pixel-high screen");
}

void Slider::describe(ClassInfo<Slider>& c) {
    c.setting("value", &Slider::value_);
    c.setting("minValue", &Slider::minValue);
    c.setting("maxValue", &Slider::maxValue);
}

void Slider::setValue(float v) { value_ = std::clamp(v, minValue, maxValue); }

void Toggle::describe(ClassInfo<Toggle>& c) {
    c.setting("isOn", &Toggle::isOn_);
    c.setting("onChanged", &Toggle::onChanged).describe("called with the new state");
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
    c.method("Click", &Button::click);
}

void Button::click() {
    press();
    release();
    if (interactable) world().invoke(onClick);
}

void Button::press() {
    if (!interactable || pressed_) return;
    pressed_ = true;
    world().invoke(onPress);
}

void Button::release() {
    if (!pressed_) return;
    pressed_ = false;
    world().invoke(onRelease);
}

}  // namespace rt
