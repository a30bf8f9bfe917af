// The window's path without a window: an engine set up as the window sets it up to
// record or replay (fixed frame time, seed 1, stepped loading, progress in memory), and
// SDL events, given per frame, through the window's own frame driver to the ads, the
// interface and the devices.
#pragma once

#include <SDL.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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

    WindowRun(const std::string& scene, int width, int height) {
        rt::registerRuntimeClasses(registry_);
        registerGameClasses(registry_);
        rt::EngineOptions eo;
        eo.contentDir = MIRAGE_TEST_CONTENT_DIR;
        eo.loadMode = rt::SceneManager::LoadMode::Stepped;
        eo.echoLog = false;
        engine_ = std::make_unique<rt::Engine>(registry_, eo);
        rt::Problems problems;
        EXPECT_TRUE(engine_->boot(problems));
        world().system<rt::TestAdProvider>().setFrameTime(kFrame);
        world().setScreen(width, height);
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
    }

    // Runs `frames` frames, each after its events; the state at the end, as the headless
    // runner dumps it.
    nlohmann::json play(const Events& events, int frames) {
        driver_->stopAfter(frames);
        do {
            if (auto it = events.find(driver_->frames()); it != events.end())
                queue_.assign(it->second.begin(), it->second.end());
        } while (driver_->runOneFrame());
        EXPECT_EQ(driver_->frames(), frames);
        engine_->saveNow();
        return rt::dumpState(world(), engine_->scenes());
    }

    const rt::Registry& registry() const { return registry_; }
    rt::World& world() { return engine_->world(); }
    rt::FrameDriver& driver() { return *driver_; }

private:
    rt::Registry registry_;
    std::unique_ptr<rt::Engine> engine_;
    std::unique_ptr<rt::Devices> devices_;
    std::deque<SDL_Event> queue_;  // the events of the frame about to run, as SDL would give them
    std::unique_ptr<rt::FrameDriver> driver_;
};

}  // namespace testing_support
