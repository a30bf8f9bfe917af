// An input script's keys do what the same keys do in a window: the same input, once as
// a script through the headless runner and once as the window's SDL events through its
// frame driver, ends in the same state.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>

#include "runtime/host/Headless.h"
#include "runtime/host/InputRecorder.h"
#include "runtime/host/TextFile.h"
#include "runtime/input/Input.h"
#include "runtime/ui/UiSystem.h"
#include "runtime/ui/Widgets.h"
#include "support/SdlEvents.h"
#include "support/WindowRun.h"

namespace {

using testing_support::key;
using testing_support::mouse;
using testing_support::padButton;
using testing_support::stick;
using testing_support::WindowRun;

constexpr int kWidth = 1280, kHeight = 720;

// Down before frame `at`, up before the next: a script's `key`.
void tap(WindowRun::Events& events, int at, SDL_Event down) {
    events[at].push_back(down);
    SDL_Event up = down;
    if (down.type == SDL_KEYDOWN) {
        up.type = SDL_KEYUP;
        up.key.state = SDL_RELEASED;
    } else {
        up.type = SDL_CONTROLLERBUTTONUP;
        up.cbutton.state = SDL_RELEASED;
    }
    events[at + 1].push_back(up);
}

// The first difference between two dumps, as a JSON patch's first steps.
std::string difference(const nlohmann::json& a, const nlohmann::json& b) {
    nlohmann::json patch = nlohmann::json::diff(a, b);
    if (patch.size() > 5) patch.erase(patch.begin() + 5, patch.end());
    return patch.dump(1);
}

rt::HeadlessResult runScript(const WindowRun& window, const char* scene, int frames, const std::string& script,
                             const std::string& recordFile = "") {
    rt::HeadlessOptions h;
    h.contentDir = MIRAGE_TEST_CONTENT_DIR;
    h.scene = scene;
    h.frames = frames;
    h.inputText = script;
    h.echoLog = false;
    h.screenWidth = kWidth;
    h.screenHeight = kHeight;
    h.keyBindings = std::string(key::keyBindingPrefix);
    h.padBindings = std::string(key::padBindingPrefix);
    h.recordFile = recordFile;
    return rt::runHeadless(window.registry(), h);
}

TEST(ScriptKeys, DoWhatTheWindowsKeysDo) {
    struct Case {
        const char* what;
        const char* scene;
        int frames;
        const char* script;
        // The window's events; the pause control's rectangle is there for a click.
        std::function<WindowRun::Events(rt::RectF pauseControl)> events;
        const char* endsIn;
        float timeScale;  // 0: paused
    };
    const Case cases[] = {
        {"Escape pauses a level and closes the pause screen", "Game1", 100, "30 key Escape\n60 key Escape\n",
         [](rt::RectF) {
             WindowRun::Events e;
             tap(e, 30, key(SDLK_ESCAPE));
             tap(e, 60, key(SDLK_ESCAPE));
             return e;
         },
         "Game1", 1},
        // The test level's hero starts with rockets, so a shot would show.
        {"B on the pause screen fires nothing", "TestLevel", 90,
         "30 press \"Pause Button\"\n31 click \"Pause Button\"\n50 key B\n",
         [](rt::RectF pause) {
             WindowRun::Events e{{30, {mouse(pause, true)}}, {31, {mouse(pause, false)}}};
             tap(e, 50, key(SDLK_b));
             return e;
         },
         "TestLevel", 0},
        {"B in play fires", "TestLevel", 60, "20 key B\n",
         [](rt::RectF) {
             WindowRun::Events e;
             tap(e, 20, key(SDLK_b));
             return e;
         },
         "TestLevel", 1},
        {"Space and the south button press the jump control", "Game1", 160,
         "20 keydown Space\n50 keyup Space\n100 key \"Pad A\"\n",
         [](rt::RectF) {
             WindowRun::Events e{{20, {key(SDLK_SPACE)}}, {50, {key(SDLK_SPACE, false)}}};
             tap(e, 100, padButton(SDL_CONTROLLER_BUTTON_A, true));
             return e;
         },
         "Game1", 1},
        {"Start pauses and the east button goes back", "Game1", 100, "30 key \"Pad Start\"\n60 key \"Pad B\"\n",
         [](rt::RectF) {
             WindowRun::Events e;
             tap(e, 30, padButton(SDL_CONTROLLER_BUTTON_START, true));
             tap(e, 60, padButton(SDL_CONTROLLER_BUTTON_B, true));
             return e;
         },
         "Game1", 1},
        {"Return on the menu's first button", "Menu", 90, "20 key Return\n",
         [](rt::RectF) {
             WindowRun::Events e;
             tap(e, 20, key(SDLK_RETURN));
             return e;
         },
         "Game1", 1},
        {"Arrows and Return on the level select", "LevelSelect", 120,
         "20 key Up\n30 key \"Pad Down\"\n40 key Down\n50 key Return\n",
         [](rt::RectF) {
             WindowRun::Events e;
             tap(e, 20, key(SDLK_UP));
             tap(e, 30, padButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true));
             tap(e, 40, key(SDLK_DOWN));
             tap(e, 50, key(SDLK_RETURN));
             return e;
         },
         "Game1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowRun window(c.scene, kWidth, kHeight);
        rt::RectF pause;
        if (rt::ObjectRef o = window.world().findByName("Pause Button"))
            pause = window.world().system<rt::UiSystem>().rectOf(*o);
        const nlohmann::json played = window.play(c.events(pause), c.frames);

        rt::HeadlessResult scripted = runScript(window, c.scene, c.frames, c.script);
        ASSERT_EQ(scripted.exitCode, 0) << scripted.error;

        EXPECT_EQ(played["scene"], c.endsIn) << "the keys did not do what the case is about";
        EXPECT_EQ(played["timeScale"], c.timeScale);
        EXPECT_TRUE(played == scripted.dump) << difference(played, scripted.dump);
    }
}

// A recording holds the keys that reached the game, the stick's half-way push as "Pad
// Left" beside its axis value: pressed again as a gamepad's d-pad, it would walk at full
// speed. Recordings, those from before their first line said so too, replay as played.
TEST(ScriptKeys, ARecordingReplaysTheKeysThatReachedTheGame) {
    const int frames = 120;
    WindowRun window("Game1", kWidth, kHeight);
    rt::InputRecorder recorder(window.world(), {"B"});
    window.driver().setRecorder(&recorder);
    const nlohmann::json played = window.play({{10, {stick(-26000)}}, {60, {stick(0)}}, {80, {key(SDLK_SPACE)}},
                                               {90, {key(SDLK_SPACE, false)}}},
                                              frames);
    ASSERT_NE(recorder.text().find("10 keydown \"Pad Left\"\n"), std::string::npos) << recorder.text();
    for (const std::string& script :
         {recorder.recording(""), "# played in a window; replay: mirage --headless --scene Game1\n" + recorder.text()}) {
        SCOPED_TRACE(script.substr(0, script.find('\n')));
        const std::string again = testing::TempDir() + "replayed-recording.txt";
        rt::HeadlessResult replayed = runScript(window, "Game1", frames, script, again);
        ASSERT_EQ(replayed.exitCode, 0) << replayed.error;
        EXPECT_TRUE(played == replayed.dump) << difference(played, replayed.dump);

        // The replay's own record of its input replays the same.
        std::string recordedAgain, error;
        ASSERT_TRUE(rt::readTextFile(again, rt::kMaxScriptBytes, recordedAgain, error)) << error;
        rt::HeadlessResult thirdTime = runScript(window, "Game1", frames, recordedAgain);
        ASSERT_EQ(thirdTime.exitCode, 0) << thirdTime.error;
        EXPECT_TRUE(played == thirdTime.dump) << difference(played, thirdTime.dump);
    }
}

}  // namespace
