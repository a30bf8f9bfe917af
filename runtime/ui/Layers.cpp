/*
 * Works out where interface layers and their rectangles fall on the screen, and registers the
 * settings of the three component types. Canvas::scale() gives the pixels per reference pixel that
 * UiRect::place() and hitArea() take; place() applies one rule to each axis apart, and
 * safeInside() gives the safe part to use for the children. Results are not stored but worked out
 * afresh on each call. A Canvas hands itself to UiSystem when attached.
 */
#include "runtime/ui/Layers.h"

#include <algorithm>

#include "runtime/core/World.h"
#include "runtime/input/Input.h"
#include "runtime/ui/UiSystem.h"

namespace rt {

namespace {

struct Span {
    float start;   // from the parent's start (left or bottom edge)
    float length;
};

// One axis of the layout rule (see UiRect), in pixels.
Span placeAxis(float parent, float anchorMin, float anchorMax, float pivot, float offset, float size) {
    // A negative size can outweigh the stretch, so the length stops at 0. Parent 1000, anchors 0
    // and 1, pivot 0.5, offset 0, size -40: length 960, pivot at 500, start 20, which leaves 20
    // pixels free at each end.
    float length = std::max(0.0f, (anchorMax - anchorMin) * parent + size);
    float pivotAt = (anchorMin + (anchorMax - anchorMin) * pivot) * parent + offset;
    return {pivotAt - pivot * length, length};
}

}  // namespace

void Canvas::describe(ClassInfo<Canvas>& c) {
    c.setting("referenceHeight", &Canvas::referenceHeight)
        .describe("reference pixels from the top of the screen to the bottom; sizes below are in them");
    c.setting("minReferenceWidth", &Canvas::minReferenceWidth)
        .describe("the fewest reference pixels across the safe area: narrower screens scale the layer down; 0: the "
                  "height alone sets the scale");
    c.setting("order", &Canvas::order).describe("higher layers draw above and get touches first");
    c.setting("touchControls", &Canvas::touchControls)
        .describe("on-screen game controls: hidden while the player uses a keyboard or gamepad");
    c.setting("navigable", &Canvas::navigable)
        .describe("arrows, WASD and a gamepad's d-pad and stick move a focus over its Buttons and Toggles; Enter, "
                  "Space and a gamepad's south button press them");
    c.setting("firstFocus", &Canvas::firstFocus).describe("the object whose Button or Toggle is focused first; empty: the first");
    c.setting("focusColor", &Canvas::focusColor).describe("the frame around the focused widget while keys are used");
}

float Canvas::scale(float safeWidth, float screenHeight) const {
    if (referenceHeight <= 0) return 1.0f;
    float scale = screenHeight / referenceHeight;
    // The smaller scale wins. A screen 1080 wide and 2400 high, all of it safe, with
    // referenceHeight 1080 and minReferenceWidth 1440 gives 2.22 by height and 0.75 by width, so
    // 0.75.
    if (minReferenceWidth > 0 && safeWidth > 0) scale = std::min(scale, safeWidth / minReferenceWidth);
    return scale;
}

bool Canvas::shown() const {
    if (!object().activeInHierarchy()) return false;
    Input::Device device = world().input().lastDevice();
    return !(touchControls && (device == Input::Device::Keyboard || device == Input::Device::Gamepad));
}

void Canvas::attach() { world().system<UiSystem>().addLayer(*this); }

void UiRect::describe(ClassInfo<UiRect>& c) {
    c.setting("anchorMin", &UiRect::anchorMin).describe("fractions of the parent from its bottom-left corner");
    c.setting("anchorMax", &UiRect::anchorMax).describe("apart from anchorMin: the rectangle stretches");
    c.setting("pivot", &UiRect::pivot).describe("the rectangle's point placed at the anchor, from its bottom left");
    c.setting("position", &UiRect::position).describe("reference pixels from the anchor, right and up");
    c.setting("size", &UiRect::size).describe("reference pixels; on a stretched axis added to the stretch");
    c.setting("touchPadding", &UiRect::touchPadding).describe("reference pixels around the rectangle that touches hit");
    c.setting("narrowBelow", &UiRect::narrowBelow)
        .describe("safe area width over height below which the narrow* placement holds; 0: never");
    c.setting("narrowAnchor", &UiRect::narrowAnchor).describe("on narrow screens: the anchor point");
    c.setting("narrowPivot", &UiRect::narrowPivot).describe("on narrow screens: the pivot");
    c.setting("narrowPosition", &UiRect::narrowPosition).describe("on narrow screens: the position");
}

// The shape that counts is the safe area's: a wide screen with a notch at each side has
// no more room across for the interface than a narrower one without.
bool UiRect::narrow() const {
    const World::Screen& screen = world().screen();
    const World::Insets& inset = world().safeArea();
    float width = static_cast<float>(screen.width) - inset.left - inset.right;
    float height = static_cast<float>(screen.height) - inset.top - inset.bottom;
    // The height test guards the division; a ratio equal to narrowBelow still counts as wide.
    return narrowBelow > 0 && height > 0 && width / height < narrowBelow;
}

RectF UiRect::place(RectF parent, RectF safe, float scale, bool moved) const {
    const bool isNarrow = narrow();
    // On a narrow screen both are narrowAnchor, so an axis that stretches otherwise gets the
    // length of size alone.
    Vec2 min = minAnchor(), max = maxAnchor();
    Vec2 at = isNarrow ? narrowPivot : pivot;
    // The object's local position adds to `position`, so animations can slide panels.
    Vec2 offset = (isNarrow ? narrowPosition : position) + (moved ? object().localPosition().xy() : Vec2{});
    // Chosen for each axis on its own: a bar can stretch across the whole parent and still be
    // placed below a notch.
    RectF across = min.x == max.x ? safe : parent, down = min.y == max.y ? safe : parent;
    Span x = placeAxis(across.w, min.x, max.x, at.x, offset.x * scale, size.x * scale);
    Span y = placeAxis(down.h, min.y, max.y, at.y, offset.y * scale, size.y * scale);
    // Spans count up from the bottom but screen y runs down, so y is flipped: in a parent at 0 and
    // 1080 high, start 20 and length 100 put the top at 960.
    return {across.x + x.start, down.y + down.h - y.start - y.length, x.length, y.length};
}

RectF UiRect::safeInside(RectF rect, RectF safe) const {
    Vec2 min = minAnchor(), max = maxAnchor();
    RectF r = rect;
    // Uses the same anchors as place(), so both agree on which axes stretch. An anchored axis
    // keeps the whole rectangle.
    if (min.x != max.x) {
        r.x = std::max(rect.x, safe.x);
        // Measured from the r.x just moved, so that line goes first; a rectangle wholly outside
        // safe gets 0.
        r.w = std::max(0.0f, std::min(rect.x + rect.w, safe.x + safe.w) - r.x);
    }
    if (min.y != max.y) {
        r.y = std::max(rect.y, safe.y);
        r.h = std::max(0.0f, std::min(rect.y + rect.h, safe.y + safe.h) - r.y);
    }
    return r;
}

RectF UiRect::hitArea(RectF rect, float scale) const {
    float pad = touchPadding * scale;
    // Each side gains the padding, so width and height grow by twice as much.
    return {rect.x - pad, rect.y - pad, rect.w + 2 * pad, rect.h + 2 * pad};
}

void Image::describe(ClassInfo<Image>& c) {
    c.setting("sprite", &Image::sprite).describe("empty: the rectangle is filled with the tint");
    c.setting("tint", &Image::tint);
    c.setting("preserveAspect", &Image::preserveAspect)
        .describe("fit the sprite inside the rectangle, centred, keeping its proportions");
}

}  // namespace rt
