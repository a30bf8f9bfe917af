// Keys, gamepads and focus in the shipped scenes, fed as the window's events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "runtime/input/Devices.h"
#include "scenarios/Play.h"

using testing_support::Play;

namespace {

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
        script_.apply(play.world(), frame_++);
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

}  // namespace
