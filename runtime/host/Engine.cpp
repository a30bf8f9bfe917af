/*
 * Assembles the game and steps it. boot() makes the world from the runtime settings, loads the
 * remaining content, attaches the scene manager and only then starts the world; frame()
 * dereferences that world, so boot() has to come first.
 */
#include "runtime/host/Engine.h"

#include "runtime/host/Systems.h"
#include "runtime/platform/Platform.h"

namespace rt {

Engine::Engine(const Registry& registry, EngineOptions options)
    : registry_(registry),
      options_(std::move(options)),
      content_(options_.contentDir, registry),
      store_(platform::saveFileOps(), [this](const std::string& w) {
          // Until boot() has made the world there is no log, so warnings wait in earlyWarnings_.
          if (world_) world_->log().warn(w);
          else earlyWarnings_.push_back(w);
      }) {}

Engine::~Engine() {
    if (world_) saveNow();
    // The scene manager was built with the world's log, so it goes first.
    scenes_.reset();
    world_.reset();
}

bool Engine::boot(Problems& problems) {
    if (!options_.storePath.empty()) store_.open(options_.storePath);
    bool ok = content_.loadRuntimeSettings(settings_, problems);
    world_ = std::make_unique<World>(registry_, settings_, store_);
    world_->log().setEcho(options_.echoLog);
    world_->random().reseed(options_.seed);
    addRuntimeSystems(*world_);
    for (const std::string& w : earlyWarnings_) world_->log().warn(w);
    earlyWarnings_.clear();
    // The load stands left of && so that it still runs, and can report its problems, after an
    // earlier failure.
    ok = content_.loadSceneList(problems) && ok;
    ok = content_.loadPrefabs(settings_, problems) && ok;
    for (const Problem& w : problems.warnings()) world_->log().warn(w.text());
    scenes_ = std::make_unique<SceneManager>(content_, options_.loadMode, world_->log());
    scenes_->onSceneChanged = [this] {
        saveNow();
        platform::returnFreedMemory();
    };
    world_->setSceneManager(scenes_.get());
    world_->setContent(&content_);
    world_->start();
    return ok;
}

void Engine::frame(double seconds) {
    world_->frame(seconds);
    clock_ += seconds;
    if (!options_.storePath.empty()) store_.tick(clock_);
}

void Engine::saveNow() {
    if (!options_.storePath.empty()) store_.flush();
}

}  // namespace rt
