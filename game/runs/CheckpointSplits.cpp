/*
 * Compares the live run with the ghost at the checkpoint markers. onBegin gathers their x
 * positions once and sorts them; onFrame walks next_ along that list and hands each passed marker
 * to split, which writes the text and sets when it goes. Times stay in whole physics steps until
 * they are formatted.
 */
#include "game/runs/CheckpointSplits.h"

#include <algorithm>

#include "game/frame/Vocabulary.h"

const rt::Color CheckpointSplits::kAhead{0.35f, 1.0f, 0.4f, 1};
const rt::Color CheckpointSplits::kBehind{1.0f, 0.35f, 0.3f, 1};
const rt::Color CheckpointSplits::kNoBest{1, 1, 1, 1};

// Frames without parts are skipped, as they have no first part to measure.
int stepsReaching(const GhostPath& path, float x) {
    for (const GhostPath::Frame& f : path.frames)
        if (f.partCount > 0 && path.parts[static_cast<size_t>(f.firstPart)].x >= x) return f.steps;
    return -1;
}

void CheckpointSplits::describe(rt::ClassInfo<CheckpointSplits>& c) {
    c.setting("level", &CheckpointSplits::level).describe("the level's number, 1 to 14: whose ghost");
    c.setting("clock", &CheckpointSplits::clock).required();
    c.setting("display", &CheckpointSplits::display).describe("shows the last split for two seconds");
}

void CheckpointSplits::onBegin() {
    rt::ObjectRef hero = findByName(objname::PlayerObject);
    // Without a hero, heroPart_ stays null and onFrame takes no splits.
    if (!hero) return;
    heroPart_ = hero->getComponentInChildren<rt::SpriteRenderer>();
    const float start = heroPart_ ? heroPart_->object().position().x : hero->position().x;
    std::vector<rt::ObjectRef> found;
    for (std::string_view t : {tag::edgeL, tag::edgeR}) {
        findAllWithTag(t, found);
        for (const rt::ObjectRef& m : found)
            if (m->position().x > start) markers_.push_back(m->position().x);
    }
    // onFrame tests only the next marker, so the list must ascend. As next_ never goes back, a
    // marker passed again gives no second split.
    std::sort(markers_.begin(), markers_.end());
}

void CheckpointSplits::onFrame() {
    rt::SpriteRenderer* part = heroPart_.get();
    if (part && !clock->stopped()) {
        const float x = part->object().position().x;
        // Markers passed in one frame show the last one's split.
        while (next_ < markers_.size() && x >= markers_[next_]) split(markers_[next_++]);
    }
    if (shownUntil_ >= 0 && clock->steps() >= shownUntil_) {
        shownUntil_ = -1;
        if (rt::Text* t = display.get()) t->setText("");
    }
}

void CheckpointSplits::split(float markerX) {
    rt::Text* t = display.get();
    if (!t) return;
    const int now = clock->steps();
    const LevelRuns* runs = LevelRuns::current();
    const GhostPath* best = runs ? runs->ghost(level) : nullptr;
    // -1 covers no runs, no ghost and a ghost that never got this far; the plain time is shown for
    // all three.
    const int bestSteps = best ? stepsReaching(*best, markerX) : -1;
    if (bestSteps < 0) {
        t->setText(formatSteps(now, fixedStep()));
        t->color = kNoBest;
    } else {
        // With steps of 0.02 s, 1200 against the ghost's 1262 is -62 steps, or -1.24. Equal counts
        // take the behind colour.
        t->setText(formatSplit(now - bestSteps, fixedStep()));
        t->color = now < bestSteps ? kAhead : kBehind;
    }
    shownUntil_ = now + kShownSteps;
}
