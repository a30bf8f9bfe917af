// The on-screen controls as the player set them on the settings screen: larger or
// smaller, more or less see-through, and mirrored for the left hand (movement on the
// right, jump and fire on the left). It keeps the look the level was made with and
// applies the settings to it in the first frame after they change, so a change on the
// pause screen shows at once; with the settings at their defaults the controls stay
// exactly as made.
#pragma once

#include <optional>
#include <vector>

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/ui/Layers.h"
#include "runtime/ui/Widgets.h"

class TouchControlsLook : public rt::Component {
public:
    static void describe(rt::ClassInfo<TouchControlsLook>& c);
    void onBegin();
    void onFrame();

    // The settings' ranges, offsets from the look the level was made with: size 75 % to
    // 150 %, opacity 0.4 less to 0.4 more (the controls are made at 0.6).
    static constexpr float kSmallest = -0.25f, kLargest = 0.5f;
    static constexpr float kOpacityRange = 0.4f;

private:
    // A control or a picture on it, with its rectangle and the control's tint as made
    // (a picture's tint is its own: the fire button's icon tells the weapon by it).
    struct Placement {
        rt::Vec2 anchorMin, anchorMax, pivot, position, size;
        float touchPadding;
    };
    struct Part {
        rt::Ref<rt::UiRect> rect;
        Placement made;
        rt::Ref<rt::Button> button;  // a control itself, placed on the screen; else inside one
        float madeAlpha;
    };
    // The settings as last applied.
    struct Look {
        float scale, opacity;
        bool mirrored;
        bool operator==(const Look&) const = default;
    };
    void keep(rt::GameObject& o, bool control);

    std::vector<Part> parts_;
    std::optional<Look> applied_;
};
