/*
 * Keeps a record of how the controls were made and rebuilds their rectangles and button tints from
 * it whenever the stored settings differ from those last applied. onBegin fills parts_ from the
 * children and grandchildren and empties applied_, so the first onFrame always applies; later
 * frames return early while the settings hold. Each pass starts from the made values, not the
 * current ones, so repeated changes do not add up.
 */
#include "game/player/TouchControlsLook.h"

#include <algorithm>

#include "game/frame/Vocabulary.h"
#include "runtime/store/Store.h"

void TouchControlsLook::describe(rt::ClassInfo<TouchControlsLook>&) {}

void TouchControlsLook::keep(rt::GameObject& o, bool control) {
    rt::Ref<rt::UiRect> rect = o.getComponent<rt::UiRect>();
    if (!rect) return;
    // Only a direct child has its button looked up; the null ref of an inner part later exempts it
    // from mirroring and fading.
    rt::Ref<rt::Button> button = control ? o.getComponent<rt::Button>() : rt::Ref<rt::Button>();
    const rt::UiRect& r = *rect;
    parts_.push_back({rect, {r.anchorMin, r.anchorMax, r.pivot, r.position, r.size, r.touchPadding}, button,
                      button ? button->tint.a : 1.0f});
}

void TouchControlsLook::onBegin() {
    parts_.clear();
    applied_.reset();
    for (rt::GameObject* control : object().children()) {
        keep(*control, true);
        for (rt::GameObject* inside : control->children()) keep(*inside, false);
    }
}

void TouchControlsLook::onFrame() {
    const rt::Store& s = store();
    // A stored 0.5 gives scale 1.5; a stored -0.4 is held at -0.25 and gives 0.75.
    const float scale = 1 + std::clamp(s.getFloat(key::touchSizeOffset), kSmallest, kLargest);
    const float opacity = std::clamp(s.getFloat(key::touchOpacityOffset), -kOpacityRange, kOpacityRange);
    const bool mirrored = s.getFloat(key::leftHanded) == 1;
    // The settings change only on the settings screen: place the controls again only then.
    const Look look{scale, opacity, mirrored};
    if (applied_ && *applied_ == look) return;
    applied_ = look;
    for (Part& p : parts_) {
        if (!p.rect) continue;
        rt::UiRect& r = *p.rect;
        const Placement& m = p.made;
        // Positions grow with sizes, so the gaps between the controls grow with them.
        r.size = {m.size.x * scale, m.size.y * scale};
        r.position = {m.position.x * scale, m.position.y * scale};
        r.touchPadding = m.touchPadding * scale;
        r.anchorMin = m.anchorMin;
        r.anchorMax = m.anchorMax;
        r.pivot = m.pivot;
        if (p.button && mirrored) {
            // Min comes from the made max and max from the made min, so they stay in order: 0.1 to
            // 0.3 becomes 0.7 to 0.9.
            r.anchorMin.x = 1 - m.anchorMax.x;
            r.anchorMax.x = 1 - m.anchorMin.x;
            r.pivot.x = 1 - m.pivot.x;
            // Negates the x already scaled above, so the mirrored control keeps its scaled
            // distance from the anchor.
            r.position.x = -r.position.x;
        }
        // Never quite invisible: a control the player cannot find is no control.
        if (p.button) p.button->tint.a = std::clamp(p.madeAlpha + opacity, 0.05f, 1.0f);
    }
}
