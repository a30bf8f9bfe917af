// The player's own keys and gamepad buttons, chosen on the settings screen's controls as
// players choose them (click a row, press the key), in effect at once and after a restart,
// and forgotten again by RESET.
#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Play.h"
#include "game/frame/Vocabulary.h"
#include "game/pause/ControlBinding.h"
#include "runtime/host/Devices.h"
#include "runtime/input/Input.h"
#include "runtime/store/Store.h"
#include "runtime/ui/UiSystem.h"
#include "runtime/ui/Widgets.h"
#include "support/SdlEvents.h"

namespace {

using testing_support::key;
using testing_support::padButton;

using testing_support::Play;

std::string freshStorePath(const char* name) {
    auto path = std::filesystem::temp_directory_path() / (std::string("mirage-remap-") + name + ".save");
    std::filesystem::remove(path);
    std::filesystem::remove(path.string() + ".bak");
    return path.string();
}

// Level 1 on a store file, with the devices reading their bindings from it as the game's
// window does.
class InLevel {
public:
    explicit InLevel(const std::string& storePath) {
        play.store().open(storePath);
        devices->bindFromStore(std::string(key::keyBindingPrefix), std::string(key::padBindingPrefix));
        play.start("Game1");
        play.frames(30);
    }
    ~InLevel() {
        play.store().flush();
        devices.reset();
        SDL_Quit();
    }
    void feed(const SDL_Event& e) {
        devices->handle(e);
        play.frames(1);
    }
    // How high the hero goes with the key held for a second and a half.
    float rise(SDL_Keycode k) {
        play.frames(120);  // on the ground again
        float start = play.named("PlayerObject")->position().y, top = start;
        feed(key(k, true));
        for (int f = 0; f < 90; ++f) {
            play.frames(1);
            top = std::max(top, play.named("PlayerObject")->position().y);
        }
        feed(key(k, false));
        return top - start;
    }
    // Pause, SETTINGS, CONTROLS.
    void openControls() {
        play.click("Pause Button");
        play.click("Settings Button");
        play.click("Settings Controls");
        ASSERT_TRUE(play.named("Controls Screen") && play.named("Controls Screen")->activeInHierarchy());
    }
    void closeControls() {
        play.click("Controls Back");
        play.click("Settings Back");
        play.click("Resume Button");
        ASSERT_EQ(play.world().timeScale(), 1.0f);
    }
    std::string label(const std::string& row) {
        return play.named(row)->getComponent<ControlBinding>()->label->text();
    }

    Play play;
    std::unique_ptr<rt::Devices> devices = std::make_unique<rt::Devices>(play.world(), std::function<void()>{});
};

std::string stored(InLevel& s, std::string_view prefix, const char* action) {
    return s.play.store().getString(std::string(prefix) + action);
}

TEST(Remap, AChosenKeyJumpsTheOldOneNoLongerAndItLastsUntilReset) {
    std::string path = freshStorePath("jump");
    {
        InLevel s(path);
        float usual = s.rise(SDLK_SPACE);
        ASSERT_GT(usual, 1.0f);
        EXPECT_LT(s.rise(SDLK_j), 0.05f) << "J does nothing by default";

        s.openControls();
        EXPECT_EQ(s.label("Jump Key"), "SPACE / UP / W");
        s.play.click("Jump Key");
        EXPECT_EQ(s.label("Jump Key"), "PRESS A KEY");
        s.feed(key(SDLK_j, true));
        s.feed(key(SDLK_j, false));
        EXPECT_EQ(stored(s, key::keyBindingPrefix, "jump"), "J");
        EXPECT_EQ(s.label("Jump Key"), "J");
        EXPECT_TRUE(s.play.named("Controls Screen")->activeInHierarchy()) << "the key did nothing else";

        // Esc gives up a wait and keeps what was bound.
        s.play.click("Jump Key");
        s.feed(key(SDLK_ESCAPE, true));
        s.feed(key(SDLK_ESCAPE, false));
        EXPECT_EQ(s.label("Jump Key"), "J");
        EXPECT_TRUE(s.play.named("Controls Screen")->activeInHierarchy()) << "Esc went to the wait, not BACK";
        s.closeControls();

        EXPECT_NEAR(s.rise(SDLK_j), usual, 0.05f * usual);
        EXPECT_LT(s.rise(SDLK_SPACE), 0.05f);
    }
    {
        InLevel s(path);  // the game started anew
        float j = s.rise(SDLK_j);
        EXPECT_GT(j, 1.0f);
        EXPECT_LT(s.rise(SDLK_SPACE), 0.05f);

        s.openControls();
        EXPECT_EQ(s.label("Jump Key"), "J");
        s.play.click("Controls Reset");
        EXPECT_EQ(stored(s, key::keyBindingPrefix, "jump"), "");
        EXPECT_EQ(s.label("Jump Key"), "SPACE / UP / W");
        s.closeControls();
        EXPECT_NEAR(s.rise(SDLK_SPACE), j, 0.05f * j);
        EXPECT_LT(s.rise(SDLK_j), 0.05f);
    }
}

TEST(Remap, AChosenGamepadButtonFires) {
    InLevel s(freshStorePath("fire"));
    rt::Input& input = s.play.world().input();
    s.openControls();
    s.play.click("Jump Pad");
    s.play.click("Fire Pad");  // the player changed their mind
    EXPECT_EQ(s.label("Jump Pad"), "A");
    EXPECT_EQ(s.label("Fire Pad"), "PRESS A BUTTON");
    s.feed(padButton(SDL_CONTROLLER_BUTTON_Y, true));
    s.feed(padButton(SDL_CONTROLLER_BUTTON_Y, false));
    EXPECT_EQ(stored(s, key::padBindingPrefix, "fire"), "y");
    EXPECT_EQ(stored(s, key::padBindingPrefix, "jump"), "") << "only the last row clicked takes it";
    EXPECT_EQ(s.label("Fire Pad"), "Y");
    s.closeControls();

    s.devices->handle(padButton(SDL_CONTROLLER_BUTTON_X, true));
    EXPECT_FALSE(input.keyHeld(input::B)) << "the west button no longer fires";
    s.feed(padButton(SDL_CONTROLLER_BUTTON_X, false));
    s.devices->handle(padButton(SDL_CONTROLLER_BUTTON_Y, true));
    EXPECT_TRUE(input.keyPressed(input::B));
    s.feed(padButton(SDL_CONTROLLER_BUTTON_Y, false));
    EXPECT_FALSE(input.keyHeld(input::B));
}

// The rows are the controls screen's focus: Down walks them, Right goes to the gamepad's
// column, and Return starts the wait, as the south button would.
TEST(Remap, TheRowsWorkByKeys) {
    InLevel s(freshStorePath("by-keys"));
    s.openControls();
    s.play.frames(1);  // the focus goes over in the next frame
    auto tap = [&](const char* k) {
        s.play.world().input().keyDown(k);
        s.play.frames(1);
        s.play.world().input().keyUp(k);
        s.play.frames(1);
    };
    auto focused = [&] {
        rt::Component* c = s.play.world().system<rt::UiSystem>().focused();
        return c ? c->object().name() : "none";
    };
    EXPECT_EQ(focused(), "Run Left Key");
    tap("Down");
    tap("Down");
    tap("Right");
    EXPECT_EQ(focused(), "Jump Pad");
    tap("Return");
    s.play.frames(1);  // the row shows it from the frame after the click
    EXPECT_EQ(s.label("Jump Pad"), "PRESS A BUTTON");
    s.feed(padButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true));
    s.feed(padButton(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false));
    EXPECT_EQ(stored(s, key::padBindingPrefix, "jump"), "rightshoulder");
    EXPECT_EQ(focused(), "Jump Pad");
}

}  // namespace
