// Interface layers: a Canvas object's subtree is drawn in screen space over the world,
// each object laid out by its UiRect, and Image draws a picture in that rectangle.
//
// Sizes are reference pixels: the screen is `referenceHeight` of them from top to
// bottom, whatever its real height, so a widget keeps its proportions on every screen;
// the width in reference pixels follows the aspect ratio. UiSystem draws the layers and
// routes pointers to their widgets (runtime/ui/UiSystem.h).
#pragma once

#include <string>

#include "runtime/core/ClassInfo.h"
#include "runtime/core/Component.h"
#include "runtime/render/Painter.h"

namespace rt {

class Canvas : public Component {
public:
    static void describe(ClassInfo<Canvas>& c);

    // Pixels per reference pixel on a screen this many pixels high whose safe area is
    // this many pixels wide.
    float scale(float safeWidth, float screenHeight) const;
    // Drawn and touchable: active, and not on-screen controls while the player uses keys
    // or a gamepad. The active flag stays the game's own.
    bool shown() const;

    float referenceHeight = 1080.0f;
    // The fewest reference pixels across the safe area: a screen narrower than that for
    // its height (an upright phone) scales the layer down until they fit, so a layout
    // made for 4:3 holds upright too. 0: the height alone sets the scale.
    float minReferenceWidth = 0.0f;
    int order = 0;
    bool touchControls = false;
    // Keys and gamepads move a focus over its Buttons and Toggles and press them; the
    // topmost such layer shown takes the keys (runtime/ui/UiSystem.h).
    bool navigable = false;
    ObjectRef firstFocus;  // the object whose widget has the focus first; empty: the first widget
    Color focusColor;  // the frame around the focused widget

protected:
    void attach() override;
};

// Where an object of a layer sits inside its parent's rectangle. Fractions and the
// pivot count from the parent's bottom-left corner, offsets point right and up. On each
// axis:
//   length = (anchorMax - anchorMin) * parent length + size
//   the pivot point lies at the anchor point lerp(anchorMin, anchorMax, pivot) plus
//   position plus the object's local position, `pivot` of the way along the rectangle.
// With anchorMin = anchorMax, size is the rectangle's size; with them apart the
// rectangle stretches with the parent and size is added to the stretch (-40 makes it 40
// shorter). An object under a layer without a UiRect takes its parent's rectangle.
//
// A layout made for wide screens can move a rectangle on narrower ones: while the
// screen's width over its height is below `narrowBelow`, the rectangle is anchored at
// the point `narrowAnchor` with `narrowPivot` and `narrowPosition` instead, keeping its
// size. At 0, the default, it never moves.
//
// The screen's safe area (World::safeArea, clear of notches and rounded corners) holds
// what is anchored: on an axis where anchorMin = anchorMax the rectangle is placed in the
// part of its parent inside the safe area, while a stretched axis spans the whole parent,
// so shades and backdrops still cover the screen. A stretched axis hands the safe area on
// to the children; on an anchored one the rectangle is safe as a whole, so what lies on a
// card stays on it while the card slides off the screen.
class UiRect : public Component {
public:
    static void describe(ClassInfo<UiRect>& c);

    // The rectangle in screen pixels (y down) inside `parent`, `scale` pixels per
    // reference pixel; anchored axes are placed in `safe`, the part of the parent
    // inside the safe area. `moved` false leaves the object's local position (an
    // animation's offset) out: where it rests.
    RectF place(RectF parent, RectF safe, float scale, bool moved = true) const;
    RectF place(RectF parent, float scale) const { return place(parent, parent, scale); }
    // The part of `rect`, as placed in a parent whose safe part is `safe`, that holds
    // the children's anchored axes.
    RectF safeInside(RectF rect, RectF safe) const;
    // The rectangle a touch may land in.
    RectF hitArea(RectF rect, float scale) const;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position;
    Vec2 size{100, 100};
    float touchPadding = 0.0f;
    float narrowBelow = 0.0f;
    Vec2 narrowAnchor{0.5f, 0.5f};
    Vec2 narrowPivot{0.5f, 0.5f};
    Vec2 narrowPosition;

private:
    bool narrow() const;
    Vec2 minAnchor() const { return narrow() ? narrowAnchor : anchorMin; }
    Vec2 maxAnchor() const { return narrow() ? narrowAnchor : anchorMax; }
};

// A sprite stretched over the rectangle, or with no sprite a rectangle of the tint.
class Image : public Component {
public:
    static void describe(ClassInfo<Image>& c);

    std::string sprite;
    Color tint;
    // Fit the sprite inside the rectangle, centred, keeping its width to height.
    bool preserveAspect = false;
};

}  // namespace rt
