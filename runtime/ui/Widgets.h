// Widgets as components: text, slider, toggle and button. They hold their state and
// their bindings to game methods; drawing and pointer routing belong to the window.
#pragma once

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
    float size = 32.0f;  // pixels at the reference screen height
};

class Slider : public Component {
public:
    static void describe(ClassInfo<Slider>& c);
    float value() const { return value_; }
    void setValue(float v);

    float value_ = 0.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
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
};

class Button : public Component {
public:
    static void describe(ClassInfo<Button>& c);
    // A tap: press then release over the button.
    void click();
    void press();
    void release();
    bool pressed() const { return pressed_; }

    Binding onClick;
    Binding onPress;
    Binding onRelease;
    bool interactable = true;

private:
    bool pressed_ = false;
};

}  // namespace rt
