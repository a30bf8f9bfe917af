#include "app/LevelRunRecorder.h"

#include "game/frame/Simulation.h"
#include "game/frame/Vocabulary.h"
#include "runtime/ads/TestAdProvider.h"
#include "runtime/host/Engine.h"
#include "runtime/store/Store.h"

namespace mirage {

namespace {
// The keys the game's own code reads (game/player/Hero.cpp), as the window's recording
// takes them.
const std::vector<std::string> kGameKeys = {"B"};
}  // namespace

LevelRunRecorder::LevelRunRecorder(rt::Engine& engine, Events events)
    : engine_(engine), events_(std::move(events)), input_(engine.world(), kGameKeys) {
    engine_.scenes().onSceneStarting = [this](const std::string& scene) { sceneStarting(scene); };
}

LevelRunRecorder::~LevelRunRecorder() { engine_.scenes().onSceneStarting = nullptr; }

void LevelRunRecorder::sceneStarting(const std::string& scene) {
    if (outcome_) end();
    const int level = levelOf(scene);
    rt::World& world = engine_.world();
    if (level == 0 || world.store().getFloat(key::adson) == 1) return;
    run_ = rt::Run{};
    run_.simulation = kSimulationVersion;
    run_.scene = scene;
    run_.seed = events_.seed();
    world.random().reseed(run_.seed);
    world.restartClock();
    input_.restart();
    run_.step = world.fixedStep();
    run_.screenWidth = world.screen().width;
    run_.screenHeight = world.screen().height;
    run_.safeArea = world.safeArea();
    run_.keysAsReached = true;
    for (std::string_view k : kSimulationSettings) run_.settings.push_back({std::string(k), world.store().getFloat(k)});
    outcome_.emplace(scene);
    adShown_ = false;
    firstFrame_ = true;
}

void LevelRunRecorder::frameStarts() {
    input_.frameStarts();
    if (!outcome_ || !firstFrame_) return;
    firstFrame_ = false;
    if (events_.started) events_.started(outcome_->level());
}

void LevelRunRecorder::frameEnded() {
    // A run that started within this frame (its scene change) has no frame yet.
    if (!outcome_ || input_.frames() == 0) return;
    rt::World& world = engine_.world();
    outcome_->afterFrame(world, input_.frames(), false);
    const rt::TestAdProvider& ads = world.system<rt::TestAdProvider>();
    if (ads.interstitialShown() || ads.videoPlaying()) adShown_ = true;
}

// The level's last frame is the one whose end left it: the scene is changing now.
void LevelRunRecorder::end() {
    rt::World& world = engine_.world();
    PlayedRun played;
    played.level = outcome_->level();
    run_.frames = input_.frames();
    if (run_.frames > 0) {
        outcome_->afterFrame(world, run_.frames, true);
        run_.finished = outcome_->finished();
        run_.outcome = outcome_->counts(world);
        // Input noted after the last frame began belongs to none of the run's frames.
        for (const rt::ScriptCommand& c : input_.commands())
            if (c.frame < run_.frames) run_.input.push_back(rt::InputScript::line(c));
        played.run = std::move(run_);
        played.checks = outcome_->checks();
        played.adShown = adShown_;
    }
    outcome_.reset();
    if (played.run.frames > 0 && events_.ended) events_.ended(std::move(played));
}

}  // namespace mirage
