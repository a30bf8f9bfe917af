// Keys, gamepads and focus in the shipped scenes, fed as the window's events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <string>

#include "runtime/host/Devices.h"
#include "support/SdlEvents.h"
#include "scenarios/Play.h"

using testing_support::Play;

namespace {

using testing_support::key;
using testing_support::padButton;

// A scene of the game, started fresh, with the devices listening.
class InScene {
public:
    explicit InScene(const std::string& scene) {
        play.start(scene);
        play.frames(30);
    }
    ~InScene() {
        devices.reset();
        SDL_Quit();
    }
    // The commands as lines of an input script, run before the next frame.
    void script(const std::string& commands) {
        std::string lines, error;
        ASSERT_TRUE(script_.appendFrame(frame_, commands, "test", error, lines)) << error;
        script_.apply(play.world(), frame_++, [this](const SDL_Event& e) { devices->handle(e); });
    }
    void feed(const SDL_Event& e) {
        devices->handle(e);
        play.frames(1);
    }
    bool paused() { return play.named("Paused Screen") != nullptr && play.world().timeScale() == 0; }

    Play play;
    int saves = 0;
    std::unique_ptr<rt::Devices> devices = std::make_unique<rt::Devices>(play.world(), [this] { ++saves; });

private:
    rt::InputScript script_;
    int frame_ = 0;
};

// Losing focus stops a level in play behind its pause screen; the menus, whose pause
// control goes back, stay where they are.
TEST(FocusLoss, PausesALevelAndLeavesTheMenusAlone) {
    struct Case {
        const char* scene;
        bool pauses;
    };
    for (const Case c : {Case{"Menu", false}, Case{"LevelSelect", false}, Case{"Credit_Scene", false},
                         Case{"Game1", true}}) {
        SCOPED_TRACE(c.scene);
        InScene s(c.scene);
        s.script("focus lost");
        s.play.frames(30);
        EXPECT_EQ(s.play.scene(), c.scene);
        EXPECT_EQ(s.paused(), c.pauses);
        s.script("focus gained");
        s.play.frames(1);
        EXPECT_EQ(s.paused(), c.pauses) << "coming back resumes nothing";
    }
}

// On the pause screen focus comes and goes without resuming, by the window's events as
// by the script's.
TEST(FocusLoss, KeepsThePauseScreenUp) {
    InScene s("Game1");
    s.play.click("Pause Button");
    ASSERT_TRUE(s.paused());
    SDL_Event lost{}, gained{};
    lost.type = gained.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    gained.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    s.feed(lost);
    s.feed(gained);
    s.script("focus lost");
    s.play.frames(1);
    EXPECT_TRUE(s.paused());
    EXPECT_EQ(s.saves, 1);
}

// Every pause key pauses a level and, pressed again on the pause screen, resumes it as
// RESUME does; the gamepad's east button goes back from the pause screen too.
TEST(PauseKeys, PauseAndResume) {
    struct Case {
        const char* what;
        SDL_Event pause, resume;
    };
    const SDL_Event start = padButton(SDL_CONTROLLER_BUTTON_START, true);
    const Case cases[] = {
        {"Esc", key(SDLK_ESCAPE), key(SDLK_ESCAPE)},
        {"P", key(SDLK_p), key(SDLK_p)},
        {"the back key", key(SDLK_AC_BACK), key(SDLK_AC_BACK)},
        {"Start", start, start},
        {"Start, then east", start, padButton(SDL_CONTROLLER_BUTTON_B, true)},
    };
    InScene s("Game1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        s.feed(c.pause);
        s.feed(padButton(SDL_CONTROLLER_BUTTON_START, false));
        EXPECT_TRUE(s.paused());
        s.feed(c.resume);
        s.feed(padButton(SDL_CONTROLLER_BUTTON_B, false));
        EXPECT_FALSE(s.paused());
        EXPECT_EQ(s.play.world().timeScale(), 1.0f);
        EXPECT_NE(s.play.named("HUD"), nullptr);
    }
}

// Held up on a gamepad, the hero jumps as high as from the on-screen jump button, once.
TEST(PadJump, UpJumpsAsHighAsTheJumpButton) {
    InScene s("Game1");
    auto rise = [&](auto hold, auto letGo) {
        s.play.frames(120);  // on the ground again
        float start = s.play.named("PlayerObject")->position().y, top = start;
        hold();
        for (int f = 0; f < 90; ++f) {
            s.play.frames(1);
            top = std::max(top, s.play.named("PlayerObject")->position().y);
        }
        letGo();
        return top - start;
    };
    rt::Button& button = *s.play.named("Jump Button")->getComponent<rt::Button>();
    float touch = rise([&] { button.press(); }, [&] { button.release(); });
    float dpad = rise([&] { s.feed(padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, true)); },
                      [&] { s.feed(padButton(SDL_CONTROLLER_BUTTON_DPAD_UP, false)); });
    SDL_Event stickUp{};
    stickUp.type = SDL_CONTROLLERAXISMOTION;
    stickUp.caxis.which = 1;
    stickUp.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    stickUp.caxis.value = -32768;
    SDL_Event stickBack = stickUp;
    stickBack.caxis.value = 0;
    float stick = rise([&] { s.feed(stickUp); }, [&] { s.feed(stickBack); });
    EXPECT_GT(touch, 1.0f);
    EXPECT_NEAR(dpad, touch, 0.05f * touch);
    EXPECT_NEAR(stick, touch, 0.05f * touch);
}

}  // namespace

namespace {

// The on-screen controls reach the hero straight from their press and release: with
// their data bindings cleared, the arrows still run him and the jump control jumps.
TEST(OnScreenControls, ReachTheHeroWithoutTheirBindings) {
    InScene s("Game1");
    for (const char* name : {"Left Button", "Right Button", "Jump Button", "Attack Button"}) {
        rt::Button& button = *s.play.named(name)->getComponent<rt::Button>();
        button.onPress = {};
        button.onRelease = {};
    }
    Hero& hero = *s.play.hero();
    struct Case {
        const char* button;
        float direction;
    };
    for (const Case c : {Case{"Right Button", 1}, Case{"Left Button", -1}}) {
        s.script(std::string("press \"") + c.button + "\"");
        s.play.frames(5);
        EXPECT_TRUE(hero.movement.move) << c.button;
        EXPECT_NEAR(hero.rigidBody->velocity().x, c.direction * hero.movement.movementSpeed, 1e-3) << c.button;
        s.script(std::string("release \"") + c.button + "\"");
        s.play.frames(30);
        EXPECT_FALSE(hero.movement.move) << c.button;
        EXPECT_EQ(hero.movement.direction, 0.0f) << c.button << " let go on the ground";
    }
    ASSERT_TRUE(hero.movement.isGrounded);
    s.script("press \"Jump Button\"");
    s.play.frames(3);
    EXPECT_GT(hero.rigidBody->velocity().y, 0.0f);
}

}  // namespace
