/*
 * Adds the racing display to a level that has begun. A root object carries the clock and the
 * splits, and a child of it carries the ghost; the visible parts hang on the level's own
 * interface, beside the objects they are modelled on. The clock's shownWith list ties them
 * together: what is put in it shows and hides with the speedrun clock setting. The root and the
 * ghost are finished last, once everything they refer to has been wired.
 */
#include "game/runs/RaceOverlay.h"

#include "game/levels/LevelClock.h"
#include "game/runs/CheckpointSplits.h"
#include "game/runs/GhostRunner.h"
#include "game/runs/MadeUi.h"
#include "game/runs/QuickRestart.h"
#include "game/runs/SpeedrunClock.h"
#include "runtime/core/World.h"
#include "runtime/ui/Layers.h"
#include "runtime/ui/Widgets.h"

namespace {

constexpr rt::Vec2 kTop{0.5f, 1};
constexpr float kGap = 20;  // between the restart and the pause button

// The first live object with a component T, hidden or not.
template <class T>
rt::GameObject* firstWith(rt::World& world) {
    for (rt::GameObject* o : world.objects())
        if (!o->destroyed() && o->getComponent<T>()) return o;
    return nullptr;
}

// The clock and the split under the level's clock, on its interface layer.
void addClockDisplays(rt::GameObject& hud, SpeedrunClock& clock, CheckpointSplits& splits) {
    // Anchor and pivot are both the top centre, so the offset runs from the parent's top edge to
    // the plate's top edge: the plate hangs 100 below it.
    rt::GameObject& plate = madeui::object(hud, "Speedrun Clock Plate", {kTop, kTop, {0, -100}, {300, 64}});
    rt::Image& shade = hud.world().addComponent<rt::Image>(plate);
    shade.sprite = "ui/panel_dark";
    shade.tint.a = 0.75f;
    madeui::done(plate);
    rt::Text& time = madeui::text(plate, "Speedrun Clock Time", {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {280, 52}}, 44);
    rt::Text& split = madeui::text(hud, "Speedrun Split", {kTop, kTop, {0, -172}, {300, 52}}, 44);
    // The components write to these texts through references, so this must come before
    // addRaceOverlay finishes the root.
    clock.display = rt::Ref<rt::Text>(time.selfRef());
    splits.display = rt::Ref<rt::Text>(split.selfRef());
    // The time text is not listed because it is a child of the plate; the split hangs on the hud
    // itself and needs its own entry.
    clock.shownWith.push_back(plate.ref());
    clock.shownWith.push_back(split.object().ref());
}

// The quick restart's touch control, left of the pause button and like it.
void addRestartButton(rt::Button& pause, SpeedrunClock& clock, int level) {
    rt::GameObject& pauseObject = pause.object();
    rt::GameObject* parent = pauseObject.parent();
    rt::UiRect* pauseRect = pauseObject.getComponent<rt::UiRect>().get();
    // The new button copies its place from the pause button and shares its parent, so without a
    // parent or a rectangle there is nothing to build from.
    if (!parent || !pauseRect) return;
    madeui::Place place{pauseRect->anchorMin, pauseRect->pivot, pauseRect->position, pauseRect->size};
    // Size and pivot are the same as the pause button's, so moving by one width plus the gap
    // leaves exactly kGap between the two. A pause button 100 wide at x -10 puts this one at -130.
    place.position.x -= pauseRect->size.x + kGap;
    rt::World& world = pause.world();
    rt::GameObject& o = madeui::object(*parent, "Quick Restart Button", place);
    o.getComponent<rt::UiRect>()->touchPadding = pauseRect->touchPadding;
    // The level is set before done() queues onBegin, as are the button's settings below.
    world.addComponent<QuickRestart>(o).level = level;
    rt::Button& button = world.addComponent<rt::Button>(o);
    button.sprite = "ui/button";
    button.pressedSprite = "ui/button_pressed";
    button.tint = pause.tint;
    button.restartControl = true;
    // The method is looked up by the name that QuickRestart::describe registers, so the two
    // strings must stay the same.
    button.onClick = madeui::call<QuickRestart>(o, "Restart");
    madeui::done(o);
    rt::GameObject& icon = madeui::object(o, "Quick Restart Icon", {{0.5f, 0.5f}, {0.5f, 0.5f}, {}, {64, 64}});
    world.addComponent<rt::Image>(icon).sprite = "ui/icon_restart";
    madeui::done(icon);
    clock.shownWith.push_back(o.ref());
}

}  // namespace

void addRaceOverlay(rt::World& world, int level) {
    rt::GameObject& root = world.createObject("Race Overlay");
    root.setOutsideSimulation(true);
    SpeedrunClock& clock = world.addComponent<SpeedrunClock>(root);
    CheckpointSplits& splits = world.addComponent<CheckpointSplits>(root);
    splits.level = level;
    splits.clock = rt::Ref<SpeedrunClock>(clock.selfRef());
    // The ghost's parts are children of its own object at the origin: their places are
    // the world's.
    rt::GameObject& ghost = world.createObject("Race Ghost");
    ghost.setParent(&root);
    world.addComponent<GhostRunner>(ghost).level = level;

    // Without a level clock under a parent the display references stay empty, and the speedrun
    // clock counts without showing.
    if (rt::GameObject* levelClock = firstWith<LevelClock>(world); levelClock && levelClock->parent())
        addClockDisplays(*levelClock->parent(), clock, splits);
    rt::ComponentRefBase pause = rt::findButton(world, [](const rt::Button& b) { return b.pauseControl; });
    // The cast keeps a null pointer null, so a level with no pause button gets no restart button.
    if (auto* button = static_cast<rt::Button*>(pause.getBase())) addRestartButton(*button, clock, level);
    world.finishCreation({&root, &ghost});
}
