// How much larger than its layout a layer is drawn so that a finger can press its
// controls: a touch screen's controls must be about 7 mm tall (44 CSS pixels), and a
// layer made for a 1080-high reference is, on a 360-pixel-high phone, a third of that
// high, its buttons 30 pixels tall.
//
// Each layer is zoomed by one factor, all of it alike, so nothing in it moves against
// anything else: its smallest Button, Toggle or Slider reaches the platform's minimum
// touch height (UiSystem::setTouchMinimum), as far as the layer still holds on the
// screen. That is: no control that lay on the screen leaves it (a decoration such as the
// next level's card peeking in at the edge may, and so may a hidden control, such as a
// locked level's button), and no two of the layer's parts (its children, each with
// everything under it) that were apart come to overlap.
// The layout is measured at rest (objects' animated offsets left out, shown or hidden
// alike), so a panel sliding in or a screen opening never changes the zoom. Where the
// layer cannot hold at the minimum it is zoomed as far as it holds: its layout is then
// too tight for that screen, and the browser tests say so.
#pragma once

#include <vector>

#include "runtime/core/Handle.h"
#include "runtime/render/Painter.h"

namespace rt {

class Canvas;
class GameObject;

class TouchZoom {
public:
    // The zoom of a layer whose layout scale is `scale` (pixels per reference pixel) on
    // `screen` with its `safe` part, for controls at least `minTouch` pixels tall; 1 when
    // they are already (or no minimum is set).
    float of(const Canvas& layer, float scale, RectF screen, RectF safe, float minTouch);
    // The scene's objects changed: measure again.
    void forget() { known_.clear(); }

private:
    struct Part {
        RectF rect;
        int group;   // which child of the layer it lies under
        bool touch;  // a usable Button, Toggle or Slider, shown when the layer is
    };
    struct Known {
        const Canvas* layer;
        float scale, minTouch;
        RectF screen, safe;
        float zoom;
    };

    // The bounding box of each group.
    static std::vector<RectF> groupBoxes(const std::vector<Part>& parts, RectF screen, int groups);
    // Every object under `object` at rest; `shown`: active, as far as up to the layer.
    void layOut(const GameObject& object, RectF rect, RectF safe, float scale, int group, bool shown);
    // Whether the layer laid out at `zoomed` holds as it did at `parts` (see the top).
    bool holds(const std::vector<Part>& base, const std::vector<Part>& zoomed, RectF screen, int groups) const;
    std::vector<Part> measure(const Canvas& layer, float scale, RectF screen, RectF safe, int& groups);

    std::vector<Part> parts_;
    std::vector<Known> known_;
};

}  // namespace rt
