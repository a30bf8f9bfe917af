/*
 * Plays a recorded run again in a headless engine that is made at the first step, not in the
 * constructor, and keeps what is read afterwards. The constructor fills the options from the run
 * and wraps the hooks RunObserver installs in them. Both advance functions go through startStep()
 * until the start is over and then play frames. At the end the frame count, the error and the
 * finishing step are copied out before the engine is destroyed, while the observer stays to answer
 * for digests and outcome.
 */
#include "app/RunReplay.h"

#include <algorithm>
#include <chrono>

#include "game/frame/Vocabulary.h"
#include "runtime/audio/Audio.h"
#include "runtime/core/World.h"
#include "runtime/host/Engine.h"
#include "runtime/platform/Platform.h"
#include "runtime/render/SpriteRenderer.h"

namespace mirage {

RunReplay::RunReplay(const rt::Registry& registry, const std::string& contentDir, const rt::Run& run, bool ghost)
    : registry_(registry), ghostWanted_(ghost) {
    options_.contentDir = contentDir;
    // Comes before the observer is made, because RunObserver takes the level's scene from these
    // options.
    startAsRun(run, options_);
    options_.frames = run.frames;
    options_.inputText = run.script();
    options_.echoLog = false;
    options_.dump = false;
    options_.arrival = rt::platform::contentArrival();
    observer_ = std::make_unique<RunObserver>(options_, run.settings);
    // Sounds are kept for a dump only; the hero's path is taken after each frame.
    auto prepare = std::move(options_.prepare);
    // Wraps the observer's hook instead of replacing it: without the inner call the run's settings
    // would not reach the store.
    options_.prepare = [prepare](rt::Engine& engine) {
        engine.world().audio().setRecording(false);
        prepare(engine);
    };
    auto afterFrame = std::move(options_.afterFrame);
    options_.afterFrame = [this, afterFrame](rt::World& world, int frames, bool last) {
        afterFrame(world, frames, last);
        if (ghostWanted_) noteHero(world);
    };
}

RunReplay::~RunReplay() = default;

bool RunReplay::startStep() {
    if (!run_) run_ = std::make_unique<rt::HeadlessRun>(registry_, options_);
    if (run_->startStep()) return true;
    // Set on failure too: it means no start steps are left, and over_ tells a failed start from a
    // good one.
    started_ = true;
    if (!run_->started()) {
        over_ = true;
        error_ = run_->result().error;
        run_.reset();
    }
    return false;
}

bool RunReplay::advanceFrames(int frames) {
    while (!started_ && startStep()) {
    }
    if (over_) return false;
    if (run_->advance(frames)) return true;
    over_ = true;
    frames_ = run_->frames();
    if (const rt::HeadlessResult result = run_->result(); result.exitCode == 2) error_ = result.error;
    // The first count of the outcome is the steps; -1 marks a run that did not reach its end.
    ghost_.finishedAtStep = observer_->finished() ? static_cast<int>(observer_->outcome().front().value) : -1;
    run_.reset();  // the second engine goes as soon as it is done
    return false;
}

bool RunReplay::advance(double seconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                       std::chrono::duration<double>(seconds));
    if (over_) return false;
    // One step of the start a call: a second one could take as long again.
    if (!started_) {
        if (startStep()) return true;
        if (over_) return false;
        if (Clock::now() >= until) return true;
    }
    // The clock is read after the frame, so even a budget of 0 plays one and the replay moves on.
    while (advanceFrames(1))
        if (Clock::now() >= until) return true;
    return false;
}

// The hero's object and its children, each sprite renderer as it would be drawn.
void RunReplay::noteHero(rt::World& world) {
    GhostPath::Frame frame;
    frame.steps = world.stepCount();
    frame.firstPart = static_cast<int>(ghost_.parts.size());
    std::vector<const rt::GameObject*> todo;
    if (rt::ObjectRef hero = world.findWithTag(tag::Player)) todo.push_back(hero.get());
    while (!todo.empty()) {
        const rt::GameObject* o = todo.back();
        todo.pop_back();
        for (rt::Component* c : o->components()) {
            const auto* r = dynamic_cast<const rt::SpriteRenderer*>(c);
            if (!r || !c->alive()) continue;
            GhostPath::Part part;
            // A hidden renderer still adds its part, with the sprite left at its default, so later
            // parts keep their places.
            if (o->activeInHierarchy() && r->visible() && !r->sprite().empty()) {
                auto it = std::find(ghost_.sprites.begin(), ghost_.sprites.end(), r->sprite());
                // For a new sprite the index is the list's size, which is where the next line puts
                // it: with 3 known, it gets 3.
                part.sprite = static_cast<int>(it - ghost_.sprites.begin());
                if (it == ghost_.sprites.end()) ghost_.sprites.push_back(r->sprite());
            }
            const rt::Vec3 p = o->position(), scale = o->lossyScale();
            part.x = p.x;
            part.y = p.y;
            part.angle = o->worldAngle();
            part.scaleX = r->flipX ? -scale.x : scale.x;
            part.scaleY = r->flipY ? -scale.y : scale.y;
            part.order = r->order;
            ghost_.parts.push_back(part);
        }
        // Pushed in reverse so that the first child is popped first: for children A and B the
        // order is A, A's own children, B.
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it) todo.push_back(*it);
    }
    frame.partCount = static_cast<int>(ghost_.parts.size()) - frame.firstPart;
    ghost_.frames.push_back(frame);
}

}  // namespace mirage
