#include "runtime/ui/UiSystem.h"

#include <algorithm>

#include "runtime/render/SpriteCatalog.h"
#include "runtime/ui/Layers.h"
#include "runtime/ui/Widgets.h"

namespace rt {

namespace {

bool interactable(const Component& c) {
    if (auto* b = dynamic_cast<const Button*>(&c)) return b->interactable;
    return dynamic_cast<const Toggle*>(&c) || dynamic_cast<const Slider*>(&c);
}

// Where a slider's value sits along it, 0 to 1.
float fraction(const Slider& s) {
    return s.maxValue > s.minValue ? std::clamp((s.value() - s.minValue) / (s.maxValue - s.minValue), 0.0f, 1.0f)
                                   : 0.0f;
}

void drawSlider(Painter& painter, const Slider& s, RectF r) {
    float along = r.w * fraction(s);
    if (!s.trackSprite.empty()) painter.image(s.trackSprite, r);
    if (!s.fillSprite.empty()) painter.image(s.fillSprite, {r.x, r.y, along, r.h});
    if (!s.knobSprite.empty()) painter.image(s.knobSprite, {r.x + along - r.h / 2, r.y, r.h, r.h});
}

// The largest rectangle of a sprite frame's proportions inside r, centred.
RectF fitted(RectF r, const SpriteFrame& f) {
    float w = static_cast<float>(f.sheet->frameWidth()), h = static_cast<float>(f.sheet->frameHeight());
    if (w <= 0 || h <= 0) return r;
    float s = std::min(r.w / w, r.h / h);
    return {r.x + (r.w - w * s) / 2, r.y + (r.h - h * s) / 2, w * s, h * s};
}

void drawImage(Painter& painter, SpriteCatalog& sprites, const Image& image, RectF r) {
    if (image.sprite.empty()) return painter.fill(r, image.tint);
    if (image.preserveAspect)
        if (SpriteFrame f = sprites.frame(image.sprite)) r = fitted(r, f);
    painter.image(image.sprite, r, image.tint);
}

void drawWidget(Painter& painter, SpriteCatalog& sprites, const Component& c, RectF r, float scale) {
    if (auto* image = dynamic_cast<const Image*>(&c)) {
        drawImage(painter, sprites, *image, r);
    } else if (auto* text = dynamic_cast<const Text*>(&c)) {
        if (!text->text().empty()) painter.text(text->text(), r, text->size * scale, text->align, text->color);
    } else if (auto* button = dynamic_cast<const Button*>(&c)) {
        const std::string& sprite =
            button->pressed() && !button->pressedSprite.empty() ? button->pressedSprite : button->sprite;
        if (!sprite.empty()) painter.image(sprite, r, button->tint);
    } else if (auto* toggle = dynamic_cast<const Toggle*>(&c)) {
        const std::string& sprite = toggle->isOn() ? toggle->onSprite : toggle->offSprite;
        if (!sprite.empty()) painter.image(sprite, r);
    } else if (auto* slider = dynamic_cast<const Slider*>(&c)) {
        drawSlider(painter, *slider, r);
    }
}

}  // namespace

void UiSystem::addLayer(Canvas& canvas) { layers_.emplace_back(canvas.selfRef()); }

RectF UiSystem::screenRect() const {
    const World::Screen& s = world_.screen();
    return {0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

RectF UiSystem::rectOf(const GameObject& object) const {
    float scale = 1;
    return rectOf(object, scale);
}

RectF UiSystem::rectOf(const GameObject& object, float& scale) const {
    Ref<Canvas> canvas = object.getComponent<Canvas>();
    if (canvas || !object.parent()) {
        if (canvas) scale = canvas->scale(world_.screen().height);
        return screenRect();
    }
    RectF parent = rectOf(*object.parent(), scale);
    Ref<UiRect> r = object.getComponent<UiRect>();
    return r ? r->place(parent, scale) : parent;
}

void UiSystem::collect() {
    std::erase_if(layers_, [](const Ref<Canvas>& c) { return !c; });
    // An insertion sort keeps layers of equal order in the order they were made, and
    // allocates nothing.
    auto below = [](const Ref<Canvas>& a, const Ref<Canvas>& b) { return a->order < b->order; };
    for (auto it = layers_.begin(); it != layers_.end(); ++it)
        std::rotate(std::upper_bound(layers_.begin(), it, *it, below), it, it + 1);

    items_.clear();
    for (const Ref<Canvas>& canvas : layers_)
        if (canvas->shown()) collectTree(canvas->object(), screenRect(), canvas->scale(world_.screen().height));
}

void UiSystem::collectTree(GameObject& object, RectF rect, float scale) {
    items_.push_back({&object, rect, scale});
    for (GameObject* child : object.children()) {
        // A layer inside a layer draws in its own turn.
        if (!child->activeInHierarchy() || child->getComponent<Canvas>()) continue;
        Ref<UiRect> r = child->getComponent<UiRect>();
        collectTree(*child, r ? r->place(rect, scale) : rect, scale);
    }
}

void UiSystem::draw(Painter& painter) {
    collect();
    SpriteCatalog& sprites = world_.service<SpriteCatalog>();
    for (const Item& item : items_)
        for (const Component* c : item.object->components())
            if (c->alive()) drawWidget(painter, sprites, *c, item.rect, item.scale);
}

Component* UiSystem::widgetAt(Vec2 p) {
    collect();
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
    auto* slider = dynamic_cast<Slider*>(&widget);
    if (!slider) return;
    RectF r = rectOf(widget.object());
    float f = r.w > 0 ? std::clamp((p.x - r.x) / r.w, 0.0f, 1.0f) : 0.0f;
    slider->setValue(slider->minValue + f * (slider->maxValue - slider->minValue));
}

std::vector<UiSystem::Pointer>::iterator UiSystem::findPointer(int64_t id) {
    return std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
}

void UiSystem::finish(const Pointer& pointer, bool over) {
    Component* widget = pointer.widget.getBase();
    if (auto* button = dynamic_cast<Button*>(widget)) {
        // Another finger on the same button keeps it held.
        bool held = std::any_of(pointers_.begin(), pointers_.end(),
                                [&](const Pointer& p) { return p.widget == pointer.widget; });
        if (!held) button->lift(over);
    } else if (auto* toggle = dynamic_cast<Toggle*>(widget); toggle && over) {
        toggle->flip();
    }
}

bool UiSystem::pointerDown(int64_t id, float x, float y) {
    if (auto it = findPointer(id); it != pointers_.end()) {  // its up went missing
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
    if (auto* button = dynamic_cast<Button*>(widget)) button->press();
    follow(*widget, {x, y});
    return true;
}

bool UiSystem::pointerMove(int64_t id, float x, float y) {
    auto it = findPointer(id);
    if (it == pointers_.end()) return false;
    if (Component* widget = it->widget.getBase()) follow(*widget, {x, y});
    return true;
}

bool UiSystem::pointerUp(int64_t id, float x, float y) {
    auto it = findPointer(id);
    if (it == pointers_.end()) return false;
    Pointer done = *it;
    pointers_.erase(it);
    Component* widget = done.widget.getBase();
    finish(done, widget && widgetAt({x, y}) == widget);
    return true;
}

void UiSystem::cancelPointers() {
    while (!pointers_.empty()) {
        Pointer p = pointers_.back();
        pointers_.pop_back();
        finish(p, false);
    }
}

}  // namespace rt
