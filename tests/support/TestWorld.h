// A small world for runtime tests: the runtime's classes plus the test's own, a content
// folder in a fresh temporary directory, and a store kept in memory.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "runtime/RuntimeClasses.h"
#include "runtime/audio/Audio.h"
#include "runtime/content/Content.h"
#include "runtime/content/SceneManager.h"
#include "runtime/core/World.h"
#include "runtime/host/Systems.h"
#include "runtime/input/Input.h"
#include "runtime/store/Store.h"

namespace testing_support {

inline std::filesystem::path freshDir(const std::string& name) {
    static int counter = 0;
    auto dir = std::filesystem::temp_directory_path() /
               ("mirage-test-" + std::to_string(::getpid()) + "-" + name + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Gravity -10 and 0.02 s steps keep hand-worked numbers simple.
inline const char* kRuntimeJson = R"({
  "fixedStep": 0.02, "gravity": [0, -10], "maxStepsPerFrame": 5,
  "layers": ["Default", "Ground", "Player", "Enemy"],
  "ignoredLayerPairs": [["Player", "Enemy"]]
})";

class TestWorld {
public:
    // `addClasses` registers the test's own component classes.
    template <class F>
    explicit TestWorld(F addClasses, const std::string& name = "world") : dir_(freshDir(name)) {
        rt::registerRuntimeClasses(registry_);
        addClasses(registry_);
        writeFile(dir_ / "runtime.json", kRuntimeJson);
        content_ = std::make_unique<rt::Content>(dir_.string(), registry_);
        rt::Problems p;
        content_->loadRuntimeSettings(settings_, p);
        world_ = std::make_unique<rt::World>(registry_, settings_, store_);
        world_->log().setEcho(false);
        // Started by its first frame, or by a test that attaches the content first.
        rt::addRuntimeSystems(*world_);
    }
    ~TestWorld() {
        scenes_.reset();
        world_.reset();
        std::filesystem::remove_all(dir_);
    }

    void addPrefab(const std::string& name, const std::string& json) { writeFile(dir_ / "prefabs" / (name + ".json"), json); }
    void addScene(const std::string& name, const std::string& json) {
        writeFile(dir_ / "scenes" / (name + ".json"), json);
        sceneNames_ += std::string(sceneNames_.empty() ? "" : ",") + "{\"name\":\"" + name + "\",\"file\":\"scenes/" +
                       name + ".json\"}";
    }
    // A Tiled map, listed as a scene of the same name (content/levels/<name>.tmj).
    void addMap(const std::string& name, const std::string& json) {
        writeFile(dir_ / "levels" / (name + ".tmj"), json);
        sceneNames_ += std::string(sceneNames_.empty() ? "" : ",") + "{\"name\":\"" + name + "\",\"file\":\"levels/" +
                       name + ".tmj\"}";
    }
    // Loads the list and templates written so far; fails the test on any problem.
    void loadContent(rt::SceneManager::LoadMode mode = rt::SceneManager::LoadMode::Stepped) {
        writeFile(dir_ / "scenes.json", "{\"scenes\": [" + sceneNames_ + "]}");
        rt::Problems p;
        content_->loadSceneList(p);
        content_->loadPrefabs(settings_, p);
        for (const auto& e : p.list()) ADD_FAILURE() << e.text();
        scenes_ = std::make_unique<rt::SceneManager>(*content_, mode, world_->log());
        world_->setSceneManager(scenes_.get());
    }
    // Parses scene text and makes its objects; fails the test on any problem.
    void build(const std::string& sceneJson) {
        rt::Problems p;
        auto desc = content_->parseSceneText(sceneJson, "test.json", p);
        for (const auto& e : p.list()) ADD_FAILURE() << e.text();
        if (desc) world_->instantiate(*desc);
    }
    rt::Problems problemsOf(const std::string& sceneJson) {
        rt::Problems p;
        content_->parseSceneText(sceneJson, "broken.json", p);
        return p;
    }
    void frames(int n, double dt = 0.02) {
        for (int i = 0; i < n; ++i) world_->frame(dt);
    }

    rt::World& world() { return *world_; }
    rt::Content& content() { return *content_; }
    rt::SceneManager& scenes() { return *scenes_; }
    rt::Store& store() { return store_; }
    rt::Registry& registry() { return registry_; }
    rt::GameObject& named(const std::string& name) { return *world_->findByName(name); }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
    rt::Registry registry_;
    rt::RuntimeSettings settings_;
    rt::Store store_;
    std::unique_ptr<rt::Content> content_;
    std::unique_ptr<rt::World> world_;
    std::unique_ptr<rt::SceneManager> scenes_;
    std::string sceneNames_;
};

}  // namespace testing_support
