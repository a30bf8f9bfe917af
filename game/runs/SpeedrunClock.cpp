/*
 * Counts physics steps and shows them as a time. onBegin finds the goal flag, onPhysicsStep
 * counts, and onFrame stops the count once the flag is reached, then updates what is visible. The
 * count runs on while the display is hidden, so turning the setting on in mid-level shows the full
 * time.
 */
#include "game/runs/SpeedrunClock.h"

#include "game/frame/Vocabulary.h"
#include "game/runs/LevelRuns.h"
#include "runtime/store/Store.h"

void SpeedrunClock::describe(rt::ClassInfo<SpeedrunClock>& c) {
    c.setting("display", &SpeedrunClock::display).describe("shows the steps as m:ss.cc");
    c.setting("shownWith", &SpeedrunClock::shownWith).describe("shown while the speedrun clock setting is on");
    c.field("steps", &SpeedrunClock::steps_);
    c.field("stopped", &SpeedrunClock::stopped_);
}

void SpeedrunClock::onBegin() {
    // The first flag found is the one watched; with none in the level, flag_ stays empty and
    // onFrame does not stop the count.
    for (rt::GameObject* o : world().objects())
        if (rt::Ref<GoalFlag> f = o->getComponent<GoalFlag>()) {
            flag_ = f;
            break;
        }
}

void SpeedrunClock::onPhysicsStep() {
    if (!stopped_) ++steps_;
}

bool SpeedrunClock::shown() const { return store().getFloat(key::speedrunClock) == 1; }

void SpeedrunClock::onFrame() {
    // The frame that touched the flag counts whole, as a run's outcome counts it.
    if (GoalFlag* f = flag_.get(); f && f->reached()) stopped_ = true;
    const bool on = shown();
    for (rt::ObjectRef& o : shownWith)
        if (rt::GameObject* shownObject = o.get(); shownObject && shownObject->activeSelf() != on)
            shownObject->setActive(on);
    rt::Text* text = display.get();
    // The text is rewritten only when the count has moved. displayed_ starts at -1, so a count of
    // 0 is written too.
    if (!on || !text || displayed_ == steps_) return;
    displayed_ = steps_;
    text->setText(formatSteps(steps_, fixedStep()));
}
