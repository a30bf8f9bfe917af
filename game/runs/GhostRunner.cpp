/*
 * Replays a recorded path beside the live run. Physics steps and rendered frames are counted
 * separately, and onFrame uses both to pick a recorded frame, then poses pooled renderers from its
 * parts. The pool is filled when a path is first seen, before anything is shown; without a path or
 * a matching frame, it is hidden.
 */
#include "game/runs/GhostRunner.h"

#include <algorithm>

#include "game/frame/Vocabulary.h"
#include "runtime/store/Store.h"

void GhostRunner::describe(rt::ClassInfo<GhostRunner>& c) {
    c.setting("level", &GhostRunner::level).describe("the level's number, 1 to 14: whose ghost");
    c.field("steps", &GhostRunner::steps_);
    c.field("frames", &GhostRunner::frames_);
}

void GhostRunner::onBegin() {
    // The ghost is drawn among the hero's parts, under them.
    if (rt::ObjectRef hero = findByName(objname::PlayerObject))
        if (rt::Ref<rt::SpriteRenderer> part = hero->getComponentInChildren<rt::SpriteRenderer>())
            sortingLayer_ = part->sortingLayer;
}

bool GhostRunner::wanted() const { return !store().has(key::ghost) || store().getFloat(key::ghost) == 1; }

int GhostRunner::frameAt(const GhostPath& path, int frame, int steps) {
    const auto& frames = path.frames;
    if (frames.empty() || steps > frames.back().steps) return -1;
    if (frame >= 0 && frame < static_cast<int>(frames.size()) && frames[static_cast<size_t>(frame)].steps == steps)
        return frame;
    // Several frames can share a step count, so the last one not past the live count is taken.
    // With recorded steps 4, 6, 6, 8, a live count of 6 finds the 8 at index 3 and returns 2. A
    // count below 4 returns 0.
    auto after = std::upper_bound(frames.begin(), frames.end(), steps,
                                  [](int s, const GhostPath::Frame& f) { return s < f.steps; });
    if (after == frames.begin()) return 0;
    return static_cast<int>(after - frames.begin()) - 1;
}

void GhostRunner::onFrame() {
    // Counted even when no ghost is drawn, so a path that arrives late is still matched by the
    // right frame number.
    const int frame = frames_++;
    const LevelRuns* runs = LevelRuns::current();
    const GhostPath* path = runs && wanted() ? runs->ghost(level) : nullptr;
    const int at = path ? frameAt(*path, frame, steps_) : -1;
    if (at < 0) return hide();
    // The path is told apart by its address alone, so a new one at the same address would not
    // resize the pool.
    if (path != madeFor_) makePool(*path);
    show(*path, path->frames[static_cast<size_t>(at)]);
}

void GhostRunner::makePool(const GhostPath& path) {
    madeFor_ = &path;
    int most = 0;
    // Sized for the fullest frame. The pool only grows, so a later path adds just the renderers it
    // lacks.
    for (const GhostPath::Frame& f : path.frames) most = std::max(most, f.partCount);
    while (static_cast<int>(pool_.size()) < most) {
        rt::GameObject& o = world().createObject("Ghost Part");
        o.setParent(&object());
        rt::SpriteRenderer& r = world().addComponent<rt::SpriteRenderer>(o);
        r.sortingLayer = sortingLayer_;
        r.color.a = kAlpha;
        r.setVisible(false);
        world().finishCreation({&o});
        pool_.push_back(&r);
    }
}

void GhostRunner::show(const GhostPath& path, const GhostPath::Frame& frame) {
    const int count = std::min(frame.partCount, static_cast<int>(pool_.size()));
    shownParts_ = 0;
    for (int i = 0; i < count; ++i) {
        const GhostPath::Part& p = path.parts[static_cast<size_t>(frame.firstPart + i)];
        rt::SpriteRenderer& r = *pool_[static_cast<size_t>(i)];
        // A hidden part has sprite -1; its renderer is switched off but keeps its place in the
        // pool.
        if (p.sprite < 0 || p.sprite >= static_cast<int>(path.sprites.size())) {
            r.setVisible(false);
            continue;
        }
        const std::string& sprite = path.sprites[static_cast<size_t>(p.sprite)];
        if (r.sprite() != sprite) r.setSprite(sprite);
        // Hero orders 0 to 34 become -40 to -6, under him and still in their own sequence.
        r.order = p.order - kOrderBelowHero;
        r.setVisible(true);
        ++shownParts_;
        rt::GameObject& o = r.object();
        // The recorded position is a world one set as local, so it holds only while this object
        // stands at the origin, unturned and unscaled.
        o.setLocalPosition({p.x, p.y, 0});
        o.setRotation({0, 0, p.angle});
        o.setLocalScale({p.scaleX, p.scaleY, 1});
    }
    // Renderers beyond this frame's parts may still show an earlier frame's.
    for (size_t i = static_cast<size_t>(count); i < pool_.size(); ++i) pool_[i]->setVisible(false);
}

void GhostRunner::hide() {
    for (rt::SpriteRenderer* r : pool_) r->setVisible(false);
    shownParts_ = 0;
}
