// Input recorded while playing a level as the window does (its SDL events through the
// window's own frame driver to the ads, the interface and the devices, then a frame at
// the fixed recording frame time) replays headless to the same state.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "runtime/host/Headless.h"
#include "runtime/host/InputRecorder.h"
#include "runtime/ui/UiSystem.h"
#include "support/SdlEvents.h"
#include "support/WindowRun.h"

namespace {

using testing_support::key;
using testing_support::mouse;
using testing_support::stick;

// The result points into the dump passed in, so that dump must outlive it; null means no object
// has the hero's name.
const nlohmann::json* hero(const nlohmann::json& dump) {
    for (const nlohmann::json& o : dump["objects"])
        if (o["name"] == "PlayerObject") return &o;
    return nullptr;
}

TEST(WindowRecording, ReplaysHeadlessToTheSameState) {
    testing_support::WindowRun window("Game1", 1280, 720);
    rt::World& world = window.world();
    rt::UiSystem& ui = world.system<rt::UiSystem>();
    rt::InputRecorder recorder(world, {"B"});
    window.driver().setRecorder(&recorder);
    auto button = [&](const char* name) { return ui.rectOf(*world.findByName(name)); };
    // The mouse holds the on-screen run button, then the keyboard runs, jumps, fires and
    // pauses, a menu key resumes, and a gamepad's stick walks back.
    const testing_support::WindowRun::Events events = {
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
    nlohmann::json played = window.play(events, frames);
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
    rt::HeadlessResult replayed = rt::runHeadless(window.registry(), h);
    ASSERT_EQ(replayed.exitCode, 0) << replayed.error;

    const nlohmann::json* a = hero(played);
    const nlohmann::json* b = hero(replayed.dump);
    ASSERT_TRUE(a && b);
    EXPECT_GT((*a)["position"][0].get<float>(), 3.0f) << "the hero hardly moved: the test plays nothing";
    EXPECT_EQ((*a)["position"], (*b)["position"]);
    EXPECT_EQ(played["objects"], replayed.dump["objects"]);
    EXPECT_EQ(played["store"], replayed.dump["store"]);
}

}  // namespace
