// Puts the runtime together: content folder, runtime settings, templates, the store,
// the world with every runtime system (made here, at start-up) and the scene manager. The game executable, the headless runner, the
// validator and the tests all start the game through this one path.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/content/Content.h"
#include "runtime/content/SceneManager.h"
#include "runtime/core/World.h"
#include "runtime/store/Store.h"

namespace rt {

struct EngineOptions {
    std::string contentDir;
    // The progress file; empty keeps progress in memory only (headless runs, tests).
    std::string storePath;
    SceneManager::LoadMode loadMode = SceneManager::LoadMode::Stepped;
    uint64_t seed = 1;
    bool echoLog = true;
};

class Engine {
public:
    Engine(const Registry& registry, EngineOptions options);
    ~Engine();

    // Reads runtime settings, the scene list and every template. False when content is
    // too broken to play; the problems say where.
    bool boot(Problems& problems);

    World& world() { return *world_; }
    SceneManager& scenes() { return *scenes_; }
    Content& content() { return content_; }
    Store& store() { return store_; }

    // One frame of `seconds` of real time; the store writes itself out on its schedule.
    void frame(double seconds);
    // Writes unsaved progress (scene changes, focus loss, quit).
    void saveNow();

private:
    const Registry& registry_;
    EngineOptions options_;
    Content content_;
    std::vector<std::string> earlyWarnings_;
    Store store_;
    RuntimeSettings settings_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SceneManager> scenes_;
    double clock_ = 0;
};

}  // namespace rt
