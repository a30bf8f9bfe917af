// The window's path without a window: an engine set up as the window sets it up to
// record or replay (fixed frame time, seed 1, stepped loading, progress in memory or in
// `storeFile`), and SDL events, given per frame, through the window's own frame driver
// to the ads, the interface and the devices. With `keepRuns` the runs of levels are
// recorded, checked and kept as in a window (app/PlayRuns.h), in the progress file's
// folder, each run seeded 1.
#pragma once

#include <SDL.h>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/PlayRuns.h"
#include "game/GameClasses.h"
#include "game/frame/Vocabulary.h"
#include "runtime/RuntimeClasses.h"
#include "runtime/ads/TestAdProvider.h"
#include "runtime/host/Devices.h"
#include "runtime/host/Dump.h"
#include "runtime/host/Engine.h"
#include "runtime/host/FrameDriver.h"

#ifndef MIRAGE_TEST_CONTENT_DIR
#error "MIRAGE_TEST_CONTENT_DIR must name the content folder"
#endif

namespace testing_support {

class WindowRun {
public:
    static constexpr double kFrame = 1.0 / 60;
    using Events = std::map<int, std::vector<SDL_Event>>;  // by the frame they come before

    WindowRun(const std::string& scene, int width, int height, const std::string& storeFile = "",
              bool keepRuns = false) {
        rt::registerRuntimeClasses(registry_);
        registerGameClasses(registry_);
        rt::EngineOptions eo;
        eo.contentDir = MIRAGE_TEST_CONTENT_DIR;
        eo.storePath = storeFile;
        eo.loadMode = rt::SceneManager::LoadMode::Stepped;
        eo.echoLog = false;
        engine_ = std::make_unique<rt::Engine>(registry_, eo);
        rt::Problems problems;
        EXPECT_TRUE(engine_->boot(problems));
        world().system<rt::TestAdProvider>().setFrameTime(kFrame);
        world().setScreen(width, height);
        if (keepRuns) {
            mirage::PlayRuns::Options ro;
            ro.contentDir = MIRAGE_TEST_CONTENT_DIR;
            ro.saveFolder = storeFile.substr(0, storeFile.find_last_of('/'));
            ro.shareFolder = ro.saveFolder + "/shared";
            ro.seeds = [] { return uint64_t{1}; };
            runs_ = std::make_unique<mirage::PlayRuns>(registry_, *engine_, ro);
            LevelRuns::install(runs_.get());
        }
        EXPECT_TRUE(engine_->scenes().loadNow(world(), scene)) << scene;
        devices_ = std::make_unique<rt::Devices>(world(), [this] { engine_->saveNow(); }, false);
        devices_->bindFromStore(std::string(key::keyBindingPrefix), std::string(key::padBindingPrefix));
        rt::FrameDriver::Platform platform;
        platform.nextEvent = [this](SDL_Event& e) {
            if (queue_.empty()) return false;
            e = queue_.front();
            queue_.pop_front();
            return true;
        };
        driver_ = std::make_unique<rt::FrameDriver>(*engine_, std::move(platform));
        driver_->setFrameTime(kFrame);
        driver_->setDevices(devices_.get());
        if (runs_) driver_->setWatcher(&runs_->watcher());
    }


    // Runs `frames` frames, each after its events; the state at the end, as the headless
    // runner dumps it.
    nlohmann::json play(const Events& events, int frames) {
        driver_->stopAfter(frames);
        bool more = true;
        do {
            if (auto it = events.find(driver_->frames()); it != events.end())
                queue_.assign(it->second.begin(), it->second.end());
            more = driver_->runOneFrame();
            // A slice a frame as in a window; how many frames it holds does not matter.
            if (runs_) runs_->slice(0.002);
        } while (more);
        if (driver_->reached()) return rt::dumpState(world(), engine_->scenes());
        EXPECT_EQ(driver_->frames(), frames);
        engine_->saveNow();
        return rt::dumpState(world(), engine_->scenes());
    }

    // Runs frames, each after the events sent for it, until `done` holds after one or
    // `most` frames have run; whether it held.
    bool playUntil(const std::function<bool()>& done, int most) {
        driver_->stopAfter(-1);
        for (int i = 0; i < most; ++i) {
            if (!driver_->runOneFrame()) return false;
            if (runs_) runs_->slice(0.002);
            if (done()) return true;
        }
        return false;
    }
    // An event for the next frame, after those already sent.
    void send(const SDL_Event& event) { queue_.push_back(event); }

    // Lets the replays of the runs finish.
    void settle() {
        while (runs_ && !runs_->idle()) runs_->slice(1);
    }
    // Plays a script (in the driver's words: keys through the devices) alongside the events.
    // Its frame 0 runs as the driver's frame `firstFrame`.
    void setScript(const std::string& text, int firstFrame = 0) {
        std::string error;
        EXPECT_TRUE(script_.parse(text, "script", error)) << error;
        driver_->setScript(&script_, firstFrame);
    }

    const rt::Registry& registry() const { return registry_; }
    mirage::PlayRuns* runs() { return runs_.get(); }
    rt::World& world() { return engine_->world(); }
    std::string scene() const { return engine_->scenes().currentName(); }
    rt::FrameDriver& driver() { return *driver_; }

private:
    rt::Registry registry_;
    std::unique_ptr<rt::Engine> engine_;
    std::unique_ptr<rt::Devices> devices_;
    std::deque<SDL_Event> queue_;  // the events of the frame about to run, as SDL would give them
    std::unique_ptr<mirage::PlayRuns> runs_;
    rt::InputScript script_;
    std::unique_ptr<rt::FrameDriver> driver_;
};

}  // namespace testing_support
