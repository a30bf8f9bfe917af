// Input recorded while playing a level as the window does (its SDL events through the
// window's own frame driver to the ads, the interface and the devices, then a frame at
// the fixed recording frame time) replays headless to the same state.
#include <gtest/gtest.h>

#include <SDL.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "game/GameClasses.h"
#include "runtime/RuntimeClasses.h"
#include "runtime/ads/TestAdProvider.h"
#include "runtime/host/Dump.h"
#include "runtime/host/Engine.h"
#include "runtime/host/FrameDriver.h"
#include "runtime/host/Headless.h"
#include "runtime/host/InputRecorder.h"
#include "runtime/host/Devices.h"
#include "runtime/ui/UiSystem.h"
#include "support/SdlEvents.h"

namespace {

using testing_support::key;
using testing_support::mouse;
using testing_support::stick;

constexpr double kFrame = 1.0 / 60;

const nlohmann::json* hero(const nlohmann::json& dump) {
    for (const nlohmann::json& o : dump["objects"])
        if (o["name"] == "PlayerObject") return &o;
    return nullptr;
}

TEST(WindowRecording, ReplaysHeadlessToTheSameState) {
    rt::Registry registry;
    rt::registerRuntimeClasses(registry);
    registerGameClasses(registry);
    rt::EngineOptions eo;
    eo.contentDir = MIRAGE_TEST_CONTENT_DIR;
    eo.echoLog = false;
    rt::Engine engine(registry, eo);
    rt::Problems problems;
    ASSERT_TRUE(engine.boot(problems));
    rt::World& world = engine.world();
    world.system<rt::TestAdProvider>().setFrameTime(kFrame);
    world.setScreen(1280, 720);
    ASSERT_TRUE(engine.scenes().loadNow(world, "Game1"));

    rt::UiSystem& ui = world.system<rt::UiSystem>();
    rt::Devices devices(world, {});
    rt::InputRecorder recorder(world, {"B"});
    auto button = [&](const char* name) { return ui.rectOf(*world.findByName(name)); };
    // The mouse holds the on-screen run button, then the keyboard runs, jumps, fires and
    // pauses, a menu key resumes, and a gamepad's stick walks back.
    const std::map<int, std::vector<SDL_Event>> events = {
        {5, {mouse(button("Right Button"), true)}},
        {40, {mouse(button("Right Button"), false)}},
        {45, {key(SDLK_RIGHT, true)}},
        {60, {key(SDLK_SPACE, true)}},
        {66, {key(SDLK_SPACE, false)}},
        {80, {key(SDLK_b, true)}},
        {84, {key(SDLK_b, false)}},
        {100, {key(SDLK_RIGHT, false), stick(-20000)}},
        {130, {stick(0)}},
        {140, {key(SDLK_ESCAPE, true), key(SDLK_ESCAPE, false)}},
        {170, {key(SDLK_RETURN, true)}},
        {172, {key(SDLK_RETURN, false)}},
        {200, {key(SDLK_d, true)}},
    };
    const int frames = 260;
    std::deque<SDL_Event> queue;  // the events of the frame about to run, as SDL would give them
    rt::FrameDriver::Platform platform;
    platform.nextEvent = [&queue](SDL_Event& e) {
        if (queue.empty()) return false;
        e = queue.front();
        queue.pop_front();
        return true;
    };
    rt::FrameDriver driver(engine, std::move(platform));
    driver.setFrameTime(kFrame, true);
    driver.stopAfter(frames);
    driver.setDevices(&devices);
    driver.setRecorder(&recorder);
    do {
        if (auto it = events.find(driver.frames()); it != events.end()) queue.assign(it->second.begin(), it->second.end());
    } while (driver.runOneFrame());
    ASSERT_EQ(driver.frames(), frames);
    nlohmann::json played = rt::dumpState(world, engine.scenes());
    const std::string script = recorder.recording("");
    for (const char* line : {"5 press \"Right Button\"", "40 click \"Right Button\"", "60 press \"Jump Button\"",
                             "66 release \"Jump Button\"", "80 keydown B", "140 click \"Pause Button\"",
                             "170 keydown Return"})
        EXPECT_NE(script.find(std::string(line) + "\n"), std::string::npos) << line << " is not in\n" << script;

    rt::HeadlessOptions h;
    h.contentDir = MIRAGE_TEST_CONTENT_DIR;
    h.scene = "Game1";
    h.frames = frames;
    h.inputText = script;
    h.echoLog = false;
    h.screenWidth = 1280;
    h.screenHeight = 720;
    rt::HeadlessResult replayed = rt::runHeadless(registry, h);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.error;

    const nlohmann::json* a = hero(played);
    const nlohmann::json* b = hero(replayed.dump);
    ASSERT_TRUE(a && b);
    EXPECT_GT((*a)["position"][0].get<float>(), 3.0f) << "the hero hardly moved: the test plays nothing";
    EXPECT_EQ((*a)["position"], (*b)["position"]);
    EXPECT_EQ(played["objects"], replayed.dump["objects"]);
    EXPECT_EQ(played["store"], replayed.dump["store"]);
    SDL_Quit();
}

}  // namespace
