/*
 * Lays out the shown interface layers, draws them, and turns pointers and keys into presses, flips
 * and slides of their widgets. Drawing, hit testing and key navigation all rest on one flat list,
 * items_, rebuilt by collect() before each use: read forwards it is the drawing order, read
 * backwards it finds the topmost widget. Pointers are tracked by id from down to up, and each
 * holds a reference to its widget rather than owning it. Keys take a separate path through a
 * single focus, which is checked against the current targets before any key acts on it.
 */
#include "runtime/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "runtime/input/Input.h"
#include "runtime/render/Drawing.h"
#include "runtime/render/SpriteCatalog.h"
#include "runtime/ui/Layers.h"
#include "runtime/ui/Widgets.h"

namespace rt {

namespace {

bool interactable(const Component& c) {
    if (auto* b = componentCast<Button>(&c)) return b->interactable;
    if (auto* s = componentCast<Slider>(&c)) return s->interactable;
    return componentCast<Toggle>(&c) != nullptr;
}

// Where a slider's value sits along it, 0 to 1.
float fraction(const Slider& s) {
    // A range that is empty or reversed gives 0 instead of dividing by zero; a value of 3 in a
    // range of 1 to 5 gives 0.5.
    return s.maxValue > s.minValue ? std::clamp((s.value() - s.minValue) / (s.maxValue - s.minValue), 0.0f, 1.0f)
                                   : 0.0f;
}

void drawSlider(Painter& painter, const Slider& s, RectF r) {
    float along = r.w * fraction(s);
    if (!s.trackSprite.empty()) painter.image(s.trackSprite, r);
    if (!s.fillSprite.empty()) painter.image(s.fillSprite, {r.x, r.y, along, r.h});
    // The knob is a square as high as the slider, centred on the value, so at either end half of
    // it sticks out. In a slider 200 by 20 at one half, the fill is 100 wide and the knob spans 90
    // to 110.
    if (!s.knobSprite.empty()) painter.image(s.knobSprite, {r.x + along - r.h / 2, r.y, r.h, r.h});
}

// The largest rectangle of a sprite frame's proportions inside r, centred.
RectF fitted(RectF r, const SpriteFrame& f) {
    float w = static_cast<float>(f.sheet->frameWidth()), h = static_cast<float>(f.sheet->frameHeight());
    if (w <= 0 || h <= 0) return r;
    // The smaller ratio wins so that both sides fit: a 100 by 50 frame in a 200 by 200 rectangle
    // is scaled by 2, giving 200 by 100 with 50 free above and below.
    float s = std::min(r.w / w, r.h / h);
    return {r.x + (r.w - w * s) / 2, r.y + (r.h - h * s) / 2, w * s, h * s};
}

void drawImage(Painter& painter, SpriteCatalog& sprites, const Image& image, RectF r) {
    // An image without a sprite is a plain rectangle of its tint. Where the proportions are to be
    // kept but no frame is found, the sprite is drawn over the whole of r.
    if (image.sprite.empty()) return painter.fill(r, image.tint);
    if (image.preserveAspect)
        if (SpriteFrame f = sprites.frame(image.sprite)) r = fitted(r, f);
    painter.image(image.sprite, r, image.tint);
}

// A frame around the focused widget, a little outside it, in whole pixels so its four
// sides are equally thick.
void drawFocus(Painter& painter, RectF r, float scale, Color color) {
    // The minimums keep the frame visible on small screens: at scale 0.5 it is 4 pixels thick and
    // 2 away, at scale 0.1 it is held at 2 and 1.
    float t = std::max(2.0f, std::round(7.0f * scale)), apart = std::max(1.0f, std::round(4.0f * scale));
    float x0 = std::round(r.x) - apart - t, y0 = std::round(r.y) - apart - t;
    float x1 = std::round(r.x + r.w) + apart, y1 = std::round(r.y + r.h) + apart;
    painter.fill({x0, y0, x1 + t - x0, t}, color);
    painter.fill({x0, y1, x1 + t - x0, t}, color);
    // The side bars run only between the top and bottom ones, so no corner is painted twice, which
    // would show with a translucent colour.
    painter.fill({x0, y0 + t, t, y1 - y0 - t}, color);
    painter.fill({x1, y0 + t, t, y1 - y0 - t}, color);
}

// Keys that work a navigable layer, by Input name: a direction in screen pixels (y
// down), or none for the press keys.
struct NavKey {
    const char* name;
    int dx, dy;
};
// Entries with both steps 0 are the press keys: navigate() skips them and pressKeys() reads only
// them. No entry moves on both axes, which moveFocus() relies on.
constexpr NavKey kNavKeys[] = {
    {"Left", -1, 0}, {"A", -1, 0}, {"Pad Left", -1, 0}, {"Right", 1, 0}, {"D", 1, 0}, {"Pad Right", 1, 0},
    {"Up", 0, -1},   {"W", 0, -1}, {"Pad Up", 0, -1},   {"Down", 0, 1},  {"S", 0, 1}, {"Pad Down", 0, 1},
    {"Return", 0, 0}, {"Keypad Enter", 0, 0}, {"Space", 0, 0}, {"Pad A", 0, 0},
};

bool focusable(const Component& c) { return c.alive() && interactable(c); }

Vec2 centre(RectF r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

// How far apart two rectangles are: 0 when they touch or overlap.
float gap(RectF a, RectF b) {
    // On each axis at most one difference is positive, the one on the side where the gap lies.
    // Rectangles 3 apart across and 4 apart down are 5 apart.
    float dx = std::max({0.0f, b.x - (a.x + a.w), a.x - (b.x + b.w)});
    float dy = std::max({0.0f, b.y - (a.y + a.h), a.y - (b.y + b.h)});
    // Not std::hypot, which the C libraries round differently: the squares of floats are
    // exact in double, so this rounds only twice, the same in every build.
    return static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

void drawWidget(Painter& painter, SpriteCatalog& sprites, const Component& c, RectF r, float scale) {
    if (auto* image = componentCast<Image>(&c)) {
        drawImage(painter, sprites, *image, r);
    } else if (auto* text = componentCast<Text>(&c)) {
        if (!text->text().empty()) painter.text(text->text(), r, text->size * scale, text->align, text->color);
    } else if (auto* button = componentCast<Button>(&c)) {
        // A held button without a pressed sprite of its own keeps its normal one.
        const std::string& sprite =
            button->pressed() && !button->pressedSprite.empty() ? button->pressedSprite : button->sprite;
        if (!sprite.empty()) painter.image(sprite, r, button->tint);
    } else if (auto* toggle = componentCast<Toggle>(&c)) {
        const std::string& sprite = toggle->isOn() ? toggle->onSprite : toggle->offSprite;
        if (!sprite.empty()) painter.image(sprite, r);
    } else if (auto* slider = componentCast<Slider>(&c)) {
        drawSlider(painter, *slider, r);
    }
}

}  // namespace

UiSystem::UiSystem(World& world) : System("interface", {Stage::Interface, Stage::Draw}), world_(world) {}

// Keys are worked even where there is no painter; only the drawing is left out then.
void UiSystem::run(Stage stage) {
    if (stage == Stage::Interface) navigate();
    else if (Painter* painter = world_.system<Drawing>().painter()) draw(*painter);
}

void UiSystem::addLayer(Canvas& canvas) {
    layers_.emplace_back(canvas.selfRef());
    // Zooms are remembered by the layer's address, so a new canvas must not find an answer stored
    // for an earlier one at the same place.
    zoom_.forget();
}

RectF UiSystem::screenRect() const {
    const World::Screen& s = world_.screen();
    return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

RectF UiSystem::safeRect() const {
    RectF s = screenRect();
    const World::Insets& in = world_.safeArea();
    return {s.x + in.left, s.y + in.top, std::max(0.0f, s.w - in.left - in.right),
            std::max(0.0f, s.h - in.top - in.bottom)};
}

float UiSystem::scaleOf(const Canvas& layer) const {
    // The layout scale comes from the safe width but the full screen height. The zoom is asked for
    // with this unzoomed scale, then multiplied in once.
    const float scale = layer.scale(safeRect().w, static_cast<float>(world_.screen().height));
    return scale * zoom_.of(layer, scale, screenRect(), safeRect(), minTouch_);
}

RectF UiSystem::rectOf(const GameObject& object) const {
    float scale = 1;
    RectF safe;
    return rectOf(object, scale, safe);
}

RectF UiSystem::rectOf(const GameObject& object, float& scale, RectF& safe) const {
    Ref<Canvas> canvas = object.getComponent<Canvas>();
    // The climb ends at the nearest Canvas or at the root. Without a Canvas, scale keeps the value
    // the caller passed in.
    if (canvas || !object.parent()) {
        if (canvas) scale = scaleOf(*canvas);
        safe = safeRect();
        return screenRect();
    }
    RectF parentSafe;
    // The parent comes first because this call also sets scale, which place() needs below.
    RectF parent = rectOf(*object.parent(), scale, parentSafe);
    Ref<UiRect> r = object.getComponent<UiRect>();
    // An object without a UiRect takes its parent's rectangle, just as in collectTree(); the two
    // must agree, or a slider would follow a finger along a different rectangle than the one
    // drawn.
    if (!r) {
        safe = parentSafe;
        return parent;
    }
    RectF rect = r->place(parent, parentSafe, scale);
    safe = r->safeInside(rect, parentSafe);
    return rect;
}

// The items hold plain pointers to objects and layers, so the list is refilled before it is read
// rather than kept from one frame to the next.
void UiSystem::collect() {
    sortLayers();
    items_.clear();
    for (const Ref<Canvas>& canvas : layers_)
        if (canvas->shown())
            collectTree(canvas->object(), screenRect(), safeRect(), scaleOf(*canvas), *canvas);
}

void UiSystem::sortLayers() {
    // Dead references go first, since the comparison below dereferences both of its sides.
    std::erase_if(layers_, [](const Ref<Canvas>& c) { return !c; });
    // An insertion sort keeps layers of equal order in the order they were made, and
    // allocates nothing.
    auto below = [](const Ref<Canvas>& a, const Ref<Canvas>& b) { return a->order < b->order; };
    // upper_bound lands after layers of equal order: orders 0, 5, 0 become 0, 0, 5 with the later
    // 0 second.
    for (auto it = layers_.begin(); it != layers_.end(); ++it)
        std::rotate(std::upper_bound(layers_.begin(), it, *it, below), it, it + 1);
}

void UiSystem::collectTree(GameObject& object, RectF rect, RectF safe, float scale, const Canvas& layer) {
    items_.push_back({&object, rect, scale, &layer});
    for (GameObject* child : object.children()) {
        // A layer inside a layer draws in its own turn.
        if (!child->activeInHierarchy() || child->getComponent<Canvas>()) continue;
        Ref<UiRect> r = child->getComponent<UiRect>();
        if (!r) {
            collectTree(*child, rect, safe, scale, layer);
            continue;
        }
        RectF childRect = r->place(rect, safe, scale);
        collectTree(*child, childRect, r->safeInside(childRect, safe), scale, layer);
    }
}

void UiSystem::draw(Painter& painter) {
    collect();
    SpriteCatalog& sprites = world_.system<SpriteCatalog>();
    Input::Device device = world_.input().lastDevice();
    bool keys = device == Input::Device::Keyboard || device == Input::Device::Gamepad;
    const Component* focus = keys ? focus_.getBase() : nullptr;
    // The cast holds because focusLayer_ is only ever given a Canvas's reference or emptied.
    auto* layer = static_cast<const Canvas*>(focusLayer_.getBase());
    for (const Item& item : items_) {
        for (const Component* c : item.object->components())
            if (c->alive()) drawWidget(painter, sprites, *c, item.rect, item.scale);
        // Under the widget's children (its label), over everything drawn before it.
        if (focus && layer && item.object == &focus->object())
            drawFocus(painter, item.rect, item.scale, layer->focusColor);
    }
}

// --- keys ---

const Canvas* UiSystem::keyLayer() {
    // Sorting also drops dead layers, so the walk from the back meets the topmost first and
    // dereferences only live references.
    sortLayers();
    for (auto it = layers_.rbegin(); it != layers_.rend(); ++it)
        if ((*it)->navigable && (*it)->shown()) return it->get();
    return nullptr;
}

bool UiSystem::takesKeys() {
    bool taken = keyLayer() != nullptr;
    // The answer is passed on to Input as well, so asking brings its state up to date between
    // frames.
    world_.input().setKeysToInterface(taken);
    return taken;
}

std::vector<std::string_view> UiSystem::keyNames() {
    std::vector<std::string_view> names;
    for (const NavKey& k : kNavKeys) names.emplace_back(k.name);
    return names;
}

void UiSystem::findTargets(const Canvas& layer) {
    targets_.clear();
    RectF screen = screenRect();
    for (const Item& item : items_) {
        // Reads the items as collect() left them, so that has to run first. Judging by the centre
        // keeps a widget that only partly hangs over the edge.
        if (item.layer != &layer || !screen.contains(centre(item.rect))) continue;
        for (Component* c : item.object->components())
            if (focusable(*c)) {
                targets_.push_back({c, item.rect});
                // One target per object, its first focusable component, so the focus cannot step
                // between two widgets on the same rectangle.
                break;
            }
    }
}

// The pointer returned leads into targets_ and is good only until findTargets() fills it again.
const UiSystem::Target* UiSystem::target(const Component* widget) const {
    if (!widget) return nullptr;
    for (const Target& t : targets_)
        if (t.widget == widget) return &t;
    return nullptr;
}

void UiSystem::setFocus(const Target& t) {
    focus_ = t.widget->selfRef();
    // Stored anew each frame the widget is found, so a widget that vanishes leaves behind its
    // latest place for refocus() to search from.
    focusRect_ = t.rect;
    focusSeen_ = true;
}

void UiSystem::refocus(const Canvas& layer) {
    if (focusLayer_.getBase() != &layer) {
        // A layer shown over another keeps the one below's focus for its return (a
        // settings screen over a menu).
        ComponentRefBase back;
        for (const Remembered& r : remembered_)
            if (r.layer.getBase() == &layer) back = r.focus;
        // This layer's entry is taken out as it is used, and those of destroyed layers with it, so
        // a layer has at most one entry.
        std::erase_if(remembered_, [&](const Remembered& r) { return !r.layer.getBase() || r.layer.getBase() == &layer; });
        if (focusLayer_.getBase() && focus_.getBase()) remembered_.push_back({focusLayer_, focus_});
        focusLayer_ = layer.selfRef();
        focus_ = {};
        // The old rectangle belongs to the other layer. Clearing this makes a layer with nothing
        // to restore start at its first focus instead of near that place.
        focusSeen_ = false;
        if (const Target* t = target(back.getBase())) setFocus(*t);
    }
    // Reached after a restore as well; for a focus that is still a target it just renews the
    // rectangle.
    if (const Target* t = target(focus_.getBase())) return setFocus(*t);
    focus_ = {};
    if (targets_.empty()) return;
    const Target* next = nullptr;
    if (focusSeen_) {
        // Its widget was switched off: the nearest one takes over.
        Vec2 was = centre(focusRect_);
        for (const Target& t : targets_)
            if (!next || (centre(t.rect) - was).length() < (centre(next->rect) - was).length()) next = &t;
    } else {
        for (const Target& t : targets_)
            if (&t.widget->object() == layer.firstFocus.get()) next = &t;
        // Used when firstFocus is unset or is not among the targets now, for instance because it
        // is switched off.
        if (!next) next = &targets_.front();
    }
    setFocus(*next);
}

void UiSystem::moveFocus(int dx, int dy) {
    const Target* from = target(focus_.getBase());
    if (!from) return;
    RectF f = from->rect;
    const Target* best = nullptr;
    float bestGap = 0, bestDistance = 0;
    for (const Target& t : targets_) {
        // Only what lies beyond the focus's edge that way: a column's buttons, a few
        // pixels out of line, are not to each other's right.
        Vec2 c = centre(t.rect);
        // With the focus spanning x from 100 to 200, Right considers centres past 200, so a wider
        // button below it centred at 150 is left out.
        bool beyond = dx < 0 ? c.x < f.x : dx > 0 ? c.x > f.x + f.w : dy < 0 ? c.y < f.y : c.y > f.y + f.h;
        if (!beyond) continue;
        float g = gap(f, t.rect), d = (c - centre(f)).length();
        // The gap between edges decides, so a long button close by beats a small one further off
        // whose centre is nearer. Centre distance only settles equal gaps, such as several targets
        // touching the focus.
        if (!best || g < bestGap || (g == bestGap && d < bestDistance)) {
            best = &t;
            bestGap = g;
            bestDistance = d;
        }
    }
    if (best) setFocus(*best);
}

void UiSystem::pressKeys(bool taken) {
    const Input& input = world_.input();
    bool down = false, held = false;
    // The press keys count as one: pressing Space while Return is held starts no second press, and
    // the release waits until none of them is held.
    for (const NavKey& k : kNavKeys)
        if (k.dx == 0 && k.dy == 0) {
            down = down || input.keyPressed(k.name);
            held = held || input.keyHeld(k.name);
        }
    // Only the start of a press needs a layer that takes the keys. The release below runs
    // regardless, or a button pressed just before its layer closed would stay down.
    if (down && taken && !pressing_) {
        pressing_ = true;
        pressed_ = focus_;
        if (auto* button = componentCast<Button>(focus_.getBase())) button->press();
    }
    // Pressed and let go within one frame, the press and the click come together.
    if (pressing_ && !held) {
        pressing_ = false;
        Component* widget = pressed_.getBase();
        pressed_ = {};
        // If the focus moved on while the key was held, the button is lifted without a click and a
        // toggle stays as it was.
        bool over = widget && widget == focus_.getBase();
        if (auto* button = componentCast<Button>(widget)) button->lift(over);
        else if (auto* toggle = componentCast<Toggle>(widget); toggle && over) toggle->flip();
    }
}

// The order matters: targets come from the fresh layout, the focus is settled on one of them, the
// direction keys move it, and pressKeys() comes last so that a press in the same frame lands on
// the widget the focus has moved to.
void UiSystem::navigate() {
    const Canvas* layer = keyLayer();
    Input& input = world_.input();
    input.setKeysToInterface(layer != nullptr);
    if (layer) {
        collect();  // laid out only when there is a layer to move about in
        findTargets(*layer);
        refocus(*layer);
        auto* slider = componentCast<Slider>(focus_.getBase());
        for (const NavKey& k : kNavKeys) {
            if ((!k.dx && !k.dy) || !input.keyPressed(k.name)) continue;
            // Sideways keys move a focused slider; up and down leave it.
            if (slider && k.dx) slider->nudge(k.dx);
            else moveFocus(k.dx, k.dy);
        }
    } else {
        // Nothing is added to remembered_ here, unlike when another layer takes over in refocus().
        focusLayer_ = {};
        focus_ = {};
    }
    pressKeys(layer != nullptr);
}

std::vector<UiSystem::Touchable> UiSystem::touchables() {
    collect();
    std::vector<Touchable> out;
    for (const Item& item : items_) {
        // The touch area comes from the UiRect and may differ from the drawn rectangle; without a
        // UiRect the two are the same.
        Ref<UiRect> r = item.object->getComponent<UiRect>();
        for (Component* c : item.object->components())
            if (c->alive() && interactable(*c))
                out.push_back({c, item.rect, r ? r->hitArea(item.rect, item.scale) : item.rect});
    }
    return out;
}

Component* UiSystem::widgetAt(Vec2 p) {
    collect();
    // Objects without a usable widget do not stop the search, so an image or a label lying over a
    // button lets the touch through to it.
    for (auto item = items_.rbegin(); item != items_.rend(); ++item) {
        Ref<UiRect> r = item->object->getComponent<UiRect>();
        RectF area = r ? r->hitArea(item->rect, item->scale) : item->rect;
        if (!area.contains(p)) continue;
        for (Component* c : item->object->components())
            if (c->alive() && interactable(*c)) return c;
    }
    return nullptr;
}

void UiSystem::follow(Component& widget, Vec2 p) {
    auto* slider = componentCast<Slider>(&widget);
    if (!slider) return;
    RectF r = rectOf(widget.object());
    // A finger at x = 150 on a slider from 100 to 300 gives 0.25, hence 2.5 in a range of 0 to 10.
    // Beyond the ends the value stays at the limit.
    float f = r.w > 0 ? std::clamp((p.x - r.x) / r.w, 0.0f, 1.0f) : 0.0f;
    float before = slider->value();
    slider->setValue(slider->minValue + f * (slider->maxValue - slider->minValue));
    // Compared after setting, so a finger moving without changing the value tells the observer
    // nothing.
    if (slider->value() != before) worked(*slider, WidgetUse::Slide);
}

std::vector<UiSystem::Pointer>::iterator UiSystem::findPointer(int64_t id) {
    return std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
}

// The pointer must already be out of pointers_, as each caller sees to; otherwise it would find
// itself in the search below and the button would never be lifted.
void UiSystem::finish(const Pointer& pointer, bool over) {
    Component* widget = pointer.widget.getBase();
    if (auto* button = componentCast<Button>(widget)) {
        // Another finger on the same button keeps it held.
        bool held = std::any_of(pointers_.begin(), pointers_.end(),
                                [&](const Pointer& p) { return p.widget == pointer.widget; });
        if (!held) {
            // The observer hears of the use before the button or toggle acts on it, whereas a
            // slide is told afterwards, with the new value in place.
            worked(*button, over ? WidgetUse::Click : WidgetUse::Release);
            button->lift(over);
        }
    } else if (auto* toggle = componentCast<Toggle>(widget); toggle && over) {
        worked(*toggle, WidgetUse::Flip);
        toggle->flip();
    }
}

bool UiSystem::pointerDown(int64_t id, float x, float y) {
    if (auto it = findPointer(id); it != pointers_.end()) {  // its up went missing
        // Copied because erasing destroys the entry, and finish() still needs its widget.
        Pointer lost = *it;
        pointers_.erase(it);
        finish(lost, false);
    }
    // Looked up before the device changes: the first touch after playing on keys brings
    // the on-screen controls back but does not press one the player could not see.
    Component* widget = widgetAt({x, y});
    world_.input().setLastDevice(Input::Device::Touch);
    if (!widget) return false;
    pointers_.push_back({id, widget->selfRef()});
    if (auto* button = componentCast<Button>(widget)) {
        worked(*button, WidgetUse::Press);
        button->press();
    }
    // A slider jumps to the finger at once, without waiting for a move; follow() does nothing for
    // other widgets.
    follow(*widget, {x, y});
    return true;
}

bool UiSystem::pointerMove(int64_t id, float x, float y) {
    auto it = findPointer(id);
    if (it == pointers_.end()) return false;
    // When the widget has been destroyed the pointer still counts as the interface's until it goes
    // up.
    if (Component* widget = it->widget.getBase()) follow(*widget, {x, y});
    return true;
}

bool UiSystem::pointerUp(int64_t id, float x, float y) {
    auto it = findPointer(id);
    if (it == pointers_.end()) return false;
    Pointer done = *it;
    pointers_.erase(it);
    Component* widget = done.widget.getBase();
    // Over means the widget is still the topmost one at that point, so one that has been covered
    // by another widget or switched off meanwhile is released without a click.
    finish(done, widget && widgetAt({x, y}) == widget);
    return true;
}

void UiSystem::cancelPointers() {
    while (!pointers_.empty()) {
        // Taken out one at a time: with two fingers on one button, the first finish() finds it
        // still held and the second releases it, so it is lifted once.
        Pointer p = pointers_.back();
        pointers_.pop_back();
        finish(p, false);
    }
}

bool UiSystem::clickPauseControl() { return clickControl([](const Button& b) { return b.pauseControl; }); }

bool UiSystem::clickRestartControl() { return clickControl([](const Button& b) { return b.restartControl; }); }

bool UiSystem::clickControl(bool (*wanted)(const Button&)) {
    auto* button = static_cast<Button*>(findButton(world_, wanted).getBase());
    if (!button) return false;
    // A device key has no down and up here, so the observer is told of a single click and the
    // button is clicked without being pressed first.
    worked(*button, WidgetUse::Click);
    button->click();
    return true;
}

void UiSystem::focusLost() {
    if (away_) return;  // focus loss and the background events may come together
    // Set even when nothing gets clicked below, so a repeated loss stays without effect until
    // focusGained(), also if the navigable layer has closed by then.
    away_ = true;
    if (!takesKeys()) clickPauseControl();
}

}  // namespace rt
