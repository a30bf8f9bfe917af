/*
 * Works out the factor by which a layer is enlarged so that its smallest usable control reaches a
 * minimum height. The layer is measured at its plain scale, which flattens its object tree into a
 * list of parts, and again at every zoom tried; the two lists are compared part by part and group
 * by group to accept or refuse that zoom. Measuring fills one shared buffer, so a result has to be
 * copied out before the next begins. Answers are kept for repeated questions until they are
 * forgotten.
 */
#include "runtime/ui/TouchZoom.h"

#include <algorithm>

#include "runtime/core/World.h"
#include "runtime/ui/Layers.h"
#include "runtime/ui/Widgets.h"

namespace rt {

namespace {

bool usable(const Component& c) {
    if (auto* b = componentCast<Button>(&c)) return b->interactable;
    if (auto* s = componentCast<Slider>(&c)) return s->interactable;
    return componentCast<Toggle>(&c) != nullptr;
}

// A pixel of give, for rounding.
constexpr float kSlack = 1.0f;

bool inside(RectF r, RectF screen) {
    return r.x >= screen.x - kSlack && r.y >= screen.y - kSlack && r.x + r.w <= screen.x + screen.w + kSlack &&
           r.y + r.h <= screen.y + screen.h + kSlack;
}

// Rectangles must share more than kSlack on both axes: one ending at x = 100 and one starting at
// 99.5 still count as apart.
bool overlap(RectF a, RectF b) {
    return a.x + kSlack < b.x + b.w && b.x + kSlack < a.x + a.w && a.y + kSlack < b.y + b.h && b.y + kSlack < a.y + a.h;
}

RectF unite(RectF a, RectF b) {
    if (a.w <= 0 && a.h <= 0) return b;
    const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

}  // namespace

void TouchZoom::layOut(const GameObject& object, RectF rect, RectF safe, float scale, int group, bool shown) {
    for (GameObject* child : object.children()) {
        if (child->getComponent<Canvas>()) continue;  // a layer of its own
        RectF r = rect, s = safe;
        if (Ref<UiRect> ui = child->getComponent<UiRect>()) {
            r = ui->place(rect, safe, scale, false);
            s = ui->safeInside(r, safe);
        }
        // A direct child's group is its own index in parts_, so numbers skip: a first child with
        // two descendants is group 0 and the next child is group 3.
        const int g = group < 0 ? static_cast<int>(parts_.size()) : group;
        // Shown with the layer: a locked level's button does not count, the pause screen's
        // do while the screen is hidden.
        const bool childShown = shown && child->activeSelf();
        bool touch = false;
        for (Component* c : child->components())
            if (c->alive() && usable(*c)) touch = childShown;
        // Hidden children are added too, parent first, so two measurements of an unchanged layer
        // line up index by index, as holds() needs.
        parts_.push_back({r, g, touch});
        layOut(*child, r, s, scale, g, childShown);
    }
}

std::vector<TouchZoom::Part> TouchZoom::measure(const Canvas& layer, float scale, RectF screen, RectF safe,
                                                int& groups) {
    parts_.clear();
    layOut(layer.object(), screen, safe, scale, -1, true);
    groups = 0;
    for (const Part& p : parts_) groups = std::max(groups, p.group + 1);
    // Returned as a copy: of() keeps the base list while fits() overwrites parts_.
    return parts_;
}

// Leaves out what covers the whole screen (shades, backdrops), which overlaps everything
// at every zoom.
std::vector<RectF> TouchZoom::groupBoxes(const std::vector<Part>& parts, RectF screen, int groups) {
    std::vector<RectF> boxes(static_cast<std::size_t>(groups));
    for (const Part& p : parts) {
        if (p.rect.w >= screen.w - kSlack && p.rect.h >= screen.h - kSlack) continue;
        if (p.rect.w <= 0 || p.rect.h <= 0) continue;
        RectF& box = boxes[static_cast<std::size_t>(p.group)];
        box = unite(box, p.rect);
    }
    return boxes;
}

bool TouchZoom::holds(const std::vector<Part>& base, const std::vector<Part>& zoomed, RectF screen, int groups) const {
    for (std::size_t i = 0; i < base.size() && i < zoomed.size(); ++i)
        if (base[i].touch && inside(base[i].rect, screen) && !inside(zoomed[i].rect, screen)) return false;
    const std::vector<RectF> before = groupBoxes(base, screen, groups), after = groupBoxes(zoomed, screen, groups);
    // Groups that already overlapped at the base scale are not held against the zoom.
    for (std::size_t a = 0; a < before.size(); ++a)
        for (std::size_t b = a + 1; b < before.size(); ++b)
            if (!overlap(before[a], before[b]) && overlap(after[a], after[b])) return false;
    return true;
}

float TouchZoom::of(const Canvas& layer, float scale, RectF screen, RectF safe, float minTouch) {
    if (minTouch <= 0 || scale <= 0) return 1.0f;
    // The floats must match exactly, so a resized screen or a new minimum is measured afresh.
    for (const Known& k : known_)
        if (k.layer == &layer && k.scale == scale && k.minTouch == minTouch && k.screen == screen && k.safe == safe)
            return k.zoom;
    int groups = 0;
    const std::vector<Part> base = measure(layer, scale, screen, safe, groups);
    float smallest = 0;
    for (const Part& p : base)
        if (p.touch && p.rect.h > 0) smallest = smallest > 0 ? std::min(smallest, p.rect.h) : p.rect.h;
    float zoom = 1.0f;
    // With a smallest control of 30 pixels and a minimum of 44, the wanted zoom is about 1.47.
    const float wanted = smallest > 0 ? minTouch / smallest : 1.0f;
    if (wanted > 1.0f) {
        // The largest zoom up to the wanted one at which the layer still holds.
        const auto fits = [&](float z) {
            int g = 0;
            return holds(base, measure(layer, scale * z, screen, safe, g), screen, groups);
        };
        if (fits(wanted)) {
            zoom = wanted;
        } else {
            // lo is 1 or a zoom that fitted, hi one that did not. Twelve halvings leave a gap of
            // (wanted - 1) / 4096, and taking lo means the result is never a refused zoom.
            float lo = 1.0f, hi = wanted;
            for (int i = 0; i < 12; ++i) {
                const float mid = (lo + hi) / 2;
                (fits(mid) ? lo : hi) = mid;
            }
            zoom = lo;
        }
    }
    known_.push_back({&layer, scale, minTouch, screen, safe, zoom});
    return zoom;
}

}  // namespace rt
