// Widgets as components: text, slider, toggle and button. They hold their state, their
// look and their bindings to game methods; UiSystem draws them and routes pointers to
// them (runtime/ui/UiSystem.h).
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runtime/core/ClassInfo.h"
#include "runtime/core/Component.h"

namespace rt {

class Text : public Component {
public:
    static void describe(ClassInfo<Text>& c);
    const std::string& text() const { return text_; }
    // Rebuilt every frame by some displays: keeps the old buffer when it fits.
    void setText(std::string_view text) { text_.assign(text.data(), text.size()); }

    std::string text_;
    float size = 32.0f;  // reference pixels of its interface layer
    float align = 0.0f;  // 0 left, 0.5 centred, 1 right
    Color color;
};

// Shows a value between minValue and maxValue; an interactable one follows a finger or
// the mouse along it, and takes the focus of a navigable layer, where Left and Right
// move it by a step.
class Slider : public Component {
public:
    static void describe(ClassInfo<Slider>& c);
    float value() const { return value_; }
    // Clamped; a change calls onChanged with the new value.
    void setValue(float v);
    // One key press: `steps` steps of `step` of the range, up or down.
    void nudge(int steps) { setValue(value_ + static_cast<float>(steps) * step * (maxValue - minValue)); }

    float value_ = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float step = 0.1f;  // of the range, per key press
    // False: a display only (a loading bar), which neither fingers nor keys move.
    bool interactable = true;
    Binding onChanged;
    std::string trackSprite;
    std::string fillSprite;
    std::string knobSprite;
};

class Toggle : public Component {
public:
    static void describe(ClassInfo<Toggle>& c);
    bool isOn() const { return isOn_; }
    // A change calls onChanged with the new state.
    void setIsOn(bool on);
    void flip() { setIsOn(!isOn_); }

    bool isOn_ = false;
    Binding onChanged;
    std::string onSprite;
    std::string offSprite;
};

class Button : public Component {
public:
    static void describe(ClassInfo<Button>& c);
    // A tap: press then release over the button.
    void click();
    void press();
    void release();
    // The finger that pressed it is lifted: a release, and a click when it is lifted over
    // the button.
    void lift(bool over);
    bool pressed() const { return pressed_; }

    Binding onClick;
    Binding onPress;
    Binding onRelease;
    // The game may read this button as one of its own controls: while set, a press and a
    // release go straight to it (down true, then false) instead of through onPress and
    // onRelease, which stay in the data and stay callable.
    std::function<void(bool down)> control;
    bool interactable = true;
    // The scene's pause button: the keyboard's and gamepad's pause keys click it, and so
    // does the game losing focus.
    bool pauseControl = false;
    // The keyboard's and gamepad's jump keys press this button (the on-screen jump
    // control), so every device jumps the same way.
    bool jumpControl = false;
    // The scene's restart control: the keyboard's and gamepad's restart keys click it
    // while no menu has the keys. Set by code only, so it is no part of a scene's state.
    bool restartControl = false;
    std::string sprite;
    std::string pressedSprite;  // while held; empty: the sprite
    Color tint;

private:
    bool pressed_ = false;
};

// The first live Button on an active object that passes the test, or none.
ComponentRefBase findButton(World& world, bool (*wanted)(const Button&));

}  // namespace rt
