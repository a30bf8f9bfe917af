// Keyboard, gamepad and focus events, built by hand, as the game's input sees them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "runtime/host/Devices.h"
#include "runtime/input/Input.h"
#include "runtime/ui/UiSystem.h"
#include "runtime/ui/Widgets.h"
#include "support/TestWorld.h"

namespace {

using Device = rt::Input::Device;
using testing_support::TestWorld;

// Makes button clicks visible to the tests: a Button's "onClick" bound to "Counter.Count" adds one
// to clicks. The binding may point at another object's Counter, which is how a click on the wrong
// button is noticed.
class Counter : public rt::Component {
public:
    static void describe(rt::ClassInfo<Counter>& c) { c.method("Count", &Counter::count); }
    void count() { ++clicks; }
    int clicks = 0;
};

// Type and state are set together, as SDL sends them, and the rest stays zero. The event is
// returned and not sent, so that tables can hold it until a test hands it to Devices.
SDL_Event key(SDL_Keycode k, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat;
    e.key.keysym.sym = k;
    return e;
}

// The value is SDL's raw reading, from -32768 to 32767, and on the Y axis negative means up. The
// pad is any number a test picks: Devices must take events from pads it was never told about.
SDL_Event padAxis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

SDL_Event padButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// SDL gives "which" two meanings: a device index when a pad is added, but the pad's instance id,
// the one its button and axis events carry, when it is removed.
SDL_Event padPlugged(Uint32 type, Sint32 which) {
    SDL_Event e{};
    e.type = type;
    e.cdevice.which = which;
    return e;
}

SDL_Event windowEvent(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(what);
    return e;
}

SDL_Event appEvent(SDL_EventType type) {
    SDL_Event e{};
    e.type = type;
    return e;
}

// A world with a pause control, and a plain button and an inactive pause control that
// both count on the plain counter: only the active pause control may be clicked.
class DevicesTest : public ::testing::Test {
protected:
    // The members are set up before this body runs, so Devices already exists when the scene is
    // built and has to find the pause control when it is needed.
    DevicesTest() {
        tw.build(R"({"objects": [
          {"id": "plain", "name": "Plain", "components": [{"class": "Counter"},
              {"class": "Button", "onClick": {"target": "plain", "call": "Counter.Count"}}]},
          {"id": "hidden", "name": "Hidden", "active": false, "components": [
              {"class": "Button", "pauseControl": true, "onClick": {"target": "plain", "call": "Counter.Count"}}]},
          {"id": "pause", "name": "Pause", "components": [{"class": "Counter"},
              {"class": "Button", "pauseControl": true, "onClick": {"target": "pause", "call": "Counter.Count"}}]}
        ]})");
    }
    ~DevicesTest() override {
        // Devices has to go before SDL shuts down. Left to the normal destruction of members, it
        // would go only after this body, and so after SDL_Quit.
        devices.reset();
        SDL_Quit();
    }

    // Runs no frame, so what a test reads next is the direct effect of the events. A test that
    // needs a frame in between calls tw.frames itself.
    void feed(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) devices->handle(e);
    }
    float axis(const char* name) { return tw.world().input().axis(name); }
    int clicks(const char* object) { return tw.named(object).getComponent<Counter>()->clicks; }

    // Declared before devices, which holds on to this world: members are built in this order and
    // destroyed in reverse, so the world outlives its user.
    TestWorld tw{[](rt::Registry& r) { r.add<Counter>("Counter"); }, "devices"};
    int saves = 0;
    // The callback is the game's chance to save; here it only counts, which lets tests tell saving
    // from pausing.
    std::unique_ptr<rt::Devices> devices = std::make_unique<rt::Devices>(tw.world(), [this] { ++saves; });
};

TEST(Keyboard, MoveKeysDriveTheAxes) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        float horizontal, vertical;
    };
    // Each axis follows the keys held now, not the order of events. "releasing one leaves the
    // other" goes -1 with A, 0 with A and D, then 1 once A is up. In "two keys of one side" Left
    // is still down after A is released, so the axis stays at -1.
    const Case cases[] = {
        {"left", {key(SDLK_LEFT, true)}, -1, 0},
        {"left and right cancel", {key(SDLK_LEFT, true), key(SDLK_RIGHT, true)}, 0, 0},
        {"releasing one leaves the other", {key(SDLK_a, true), key(SDLK_d, true), key(SDLK_a, false)}, 1, 0},
        {"two keys of one side count once", {key(SDLK_LEFT, true), key(SDLK_a, true), key(SDLK_a, false)}, -1, 0},
        {"space jumps", {key(SDLK_SPACE, true)}, 0, 1},
        {"w and s cancel", {key(SDLK_w, true), key(SDLK_s, true)}, 0, 0},
        {"down", {key(SDLK_DOWN, true)}, 0, -1},
        {"a released key is gone", {key(SDLK_UP, true), key(SDLK_UP, false)}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world and a new Devices for each case, since keys left down by one case would add
        // to the next.
        TestWorld fresh{[](rt::Registry&) {}, "keys"};
        rt::Devices keyboard(fresh.world(), {});
        for (const SDL_Event& e : c.events) keyboard.handle(e);
        EXPECT_EQ(fresh.world().input().axis("Horizontal"), c.horizontal);
        EXPECT_EQ(fresh.world().input().axis("Vertical"), c.vertical);
    }
    SDL_Quit();
}

TEST_F(DevicesTest, KeysGoByNameAndARepeatIsNotAPress) {
    rt::Input& input = tw.world().input();
    feed({key(SDLK_b, true), key(SDLK_LEFT, true)});
    EXPECT_TRUE(input.keyPressed("B"));
    EXPECT_TRUE(input.keyHeld("Left"));
    // A press lasts for one frame. Once it is over, the repeat must leave "B" held without
    // counting as a new press.
    tw.frames(1);
    feed({key(SDLK_b, true, true)});
    EXPECT_FALSE(input.keyPressed("B"));
    EXPECT_TRUE(input.keyHeld("B"));
    feed({key(SDLK_b, false)});
    EXPECT_FALSE(input.keyHeld("B"));
}

TEST_F(DevicesTest, PauseKeysClickTheActivePauseControl) {
    // Four ways to pause: Escape, P, a phone's back key and the pad's start button. None is
    // released in between, so each has to click by itself.
    const SDL_Event pauses[] = {key(SDLK_ESCAPE, true), key(SDLK_p, true), key(SDLK_AC_BACK, true),
                                padButton(1, SDL_CONTROLLER_BUTTON_START, true)};
    int expected = 0;
    for (const SDL_Event& e : pauses) {
        devices->handle(e);
        EXPECT_EQ(clicks("Pause"), ++expected);
    }
    feed({key(SDLK_ESCAPE, true, true), key(SDLK_p, false)});
    EXPECT_EQ(clicks("Pause"), expected) << "neither a repeat nor a release pauses";
    // Plain counts for its own button and for the inactive pause control, so zero here rules out
    // both.
    EXPECT_EQ(clicks("Plain"), 0);
}

TEST_F(DevicesTest, PauseWithoutAPauseControlDoesNothing) {
    // Now both pause controls are inactive. Escape finds nothing to click and must not fall back
    // on another button, while losing the focus still saves.
    tw.world().findByName("Pause")->setActive(false);
    feed({key(SDLK_ESCAPE, true), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_EQ(clicks("Plain"), 0);
    EXPECT_EQ(saves, 1);
}

TEST_F(DevicesTest, GoingAwayPausesOnceAndSavesEachTime) {
    // Leaving an app can bring several of these events in a row. The first one pauses and the
    // others must not click again, since a second click on a pause button could resume the game.
    // Saving is repeated, hence 1 click and 3 saves.
    feed({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), appEvent(SDL_APP_WILLENTERBACKGROUND),
          appEvent(SDL_APP_DIDENTERBACKGROUND)});
    EXPECT_EQ(clicks("Pause"), 1);
    EXPECT_EQ(saves, 3);
    feed({appEvent(SDL_APP_DIDENTERFOREGROUND), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    EXPECT_EQ(clicks("Pause"), 1) << "coming back does not resume";
    // Coming back has armed the pause again without saving, so this loss of focus brings the
    // counts to 2 clicks and 4 saves.
    feed({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)});
    EXPECT_EQ(clicks("Pause"), 2);
    EXPECT_EQ(saves, 4);
}

TEST_F(DevicesTest, TheLeftStickHasADeadZone) {
    struct Case {
        SDL_GameControllerAxis axis;
        Sint16 value;
        float horizontal, vertical;
    };
    // The numbers fit a dead zone of 0.25 with the rest stretched to the full range, so that
    // movement starts from 0 and does not jump. 16384 is 0.5 of the way, and (0.5 - 0.25) / 0.75
    // is 1/3; 8000 is about 0.24 and counts as rest. Vertical has the opposite sign to SDL's Y
    // axis, so -32768 gives 1.
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 8000, 0, 0},            // about 0.24: at rest
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, 1, 0},
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, -1, 0},
        {SDL_CONTROLLER_AXIS_LEFTX, 16384, 1.0f / 3, 0},   // half way: a third past the dead zone
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, 0, 1},         // pushed up
        {SDL_CONTROLLER_AXIS_LEFTY, 5000, 0, 0},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, 0, 0},         // only the left stick moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis " << c.axis << " at " << c.value);
        // The cases share one pad, so both axes are centred first; otherwise a reading from the
        // case before would remain.
        feed({padAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 0), padAxis(1, SDL_CONTROLLER_AXIS_LEFTY, 0)});
        feed({padAxis(1, c.axis, c.value)});
        EXPECT_NEAR(axis("Horizontal"), c.horizontal, 1e-4);
        EXPECT_NEAR(axis("Vertical"), c.vertical, 1e-4);
    }
}

TEST_F(DevicesTest, GamepadButtonsMoveJumpAndAttack) {
    rt::Input& input = tw.world().input();
    // The stick alone would give about 0.48 to the right. The exact -1 shows that the d-pad
    // replaces it and is not added to it.
    feed({padAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 20000), padButton(1, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true)});
    EXPECT_EQ(axis("Horizontal"), -1) << "the d-pad overrides the stick";
    // Unlike W and S on the keyboard, jump and down do not cancel here: jump wins while it is
    // held, and down returns when the button is let go.
    feed({padButton(1, SDL_CONTROLLER_BUTTON_DPAD_DOWN, true), padButton(1, SDL_CONTROLLER_BUTTON_A, true)});
    EXPECT_EQ(axis("Vertical"), 1) << "the south button holds jump";
    feed({padButton(1, SDL_CONTROLLER_BUTTON_A, false)});
    EXPECT_EQ(axis("Vertical"), -1);

    feed({padButton(1, SDL_CONTROLLER_BUTTON_X, true)});
    EXPECT_TRUE(input.keyPressed("B"));
    // The east button goes down before the west one is released. Both stand for "B", which may be
    // let go only when neither is held.
    feed({padButton(1, SDL_CONTROLLER_BUTTON_B, true), padButton(1, SDL_CONTROLLER_BUTTON_X, false)});
    EXPECT_TRUE(input.keyHeld("B")) << "the east button still holds the attack";
    feed({padButton(1, SDL_CONTROLLER_BUTTON_B, false)});
    EXPECT_FALSE(input.keyHeld("B"));
}

TEST_F(DevicesTest, PadsCombineAndAnUnpluggedPadLetsGo) {
    rt::Input& input = tw.world().input();
    // Pad 1 gives 1/3 and pad 2 gives -1. The larger distance from zero decides, not the sum,
    // which would be about -0.67.
    feed({padAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 16384), padButton(2, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true),
          padButton(2, SDL_CONTROLLER_BUTTON_X, true)});
    EXPECT_EQ(axis("Horizontal"), -1) << "the pad furthest from zero wins";
    // No release events come from a pad that is pulled out, so its removal must clear its d-pad
    // and its "B" and leave pad 1's stick in charge.
    feed({padPlugged(SDL_CONTROLLERDEVICEREMOVED, 2)});
    EXPECT_NEAR(axis("Horizontal"), 1.0f / 3, 1e-4);
    EXPECT_FALSE(input.keyHeld("B"));

    // A pad that cannot be opened and one never heard of are shrugged off.
    feed({padPlugged(SDL_CONTROLLERDEVICEADDED, 99), padPlugged(SDL_CONTROLLERDEVICEREMOVED, 99)});
    EXPECT_NEAR(axis("Horizontal"), 1.0f / 3, 1e-4);
}

TEST_F(DevicesTest, TheLastDeviceIsTheOneLastUsed) {
    rt::Input& input = tw.world().input();
    EXPECT_EQ(input.lastDevice(), Device::None);
    struct Step {
        SDL_Event event;
        Device after;
    };
    // The steps build on each other. A press or a moved stick changes the device; a release does
    // not, nor does the phone's back key. A stick at 4000 is about 0.12, within the dead zone. Its
    // second appearance is the telling one, as the keyboard is in use by then and must stay.
    const Step steps[] = {
        {key(SDLK_RIGHT, true), Device::Keyboard},
        {padButton(1, SDL_CONTROLLER_BUTTON_A, true), Device::Gamepad},
        {key(SDLK_AC_BACK, true), Device::Gamepad},                       // a phone's back key
        {padAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 4000), Device::Gamepad},
        {key(SDLK_RIGHT, false), Device::Gamepad},
        {key(SDLK_LEFT, true), Device::Keyboard},
        {padAxis(1, SDL_CONTROLLER_AXIS_LEFTX, 4000), Device::Keyboard},  // a resting stick
        {padAxis(1, SDL_CONTROLLER_AXIS_LEFTY, 30000), Device::Gamepad},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(i++);
        devices->handle(s.event);
        EXPECT_EQ(input.lastDevice(), s.after);
    }
}

}  // namespace

namespace {

// With an on-screen jump control in the scene, jump keys press it instead of lifting
// the "Vertical" axis, and let go of it when the last of them is released.
TEST(DevicesJump, JumpKeysPressTheJumpControlWhenThereIsOne) {
    testing_support::TestWorld w([](rt::Registry&) {});
    w.build(R"({"objects": [{"name": "Jump", "components": [{"class": "Button", "jumpControl": true}]}]})");
    rt::Devices devices(w.world(), {});
    auto key = [&](SDL_Keycode k, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = k;
        devices.handle(e);
    };
    auto jump = w.named("Jump").getComponent<rt::Button>();
    key(SDLK_SPACE, true);
    EXPECT_TRUE(jump->pressed());
    EXPECT_EQ(w.world().input().axis("Vertical"), 0.0f);
    // Up joins Space before Space is let go, so the control has to stay pressed until no jump key
    // is down.
    key(SDLK_UP, true);
    key(SDLK_SPACE, false);
    EXPECT_TRUE(jump->pressed()) << "Up still holds it";
    key(SDLK_UP, false);
    EXPECT_FALSE(jump->pressed());
    // Without a jump control the keys lift the axis.
    w.world().destroy(w.named("Jump"));
    w.frames(1);
    key(SDLK_w, true);
    EXPECT_EQ(w.world().input().axis("Vertical"), 1.0f);
    key(SDLK_w, false);
    EXPECT_EQ(w.world().input().axis("Vertical"), 0.0f);
}

}  // namespace

namespace {

// A menu shown over a level takes the keys and pads: they move its focus and press its
// buttons, and reach neither the axes nor the jump control until it is hidden.
TEST(DevicesMenu, AShownMenuTakesTheKeysFromTheHero) {
    TestWorld w([](rt::Registry& r) { r.add<Counter>("Counter"); }, "menu-keys");
    // Top lies at y 100 and Bottom at -100, so "down" moves the focus from Top to Bottom. The jump
    // and pause controls stand outside the menu, to show what the same keys would otherwise reach.
    w.build(R"({"objects": [
      {"id": "menu", "name": "Menu", "components": [{"class": "Canvas", "navigable": true}], "children": [
        {"id": "top", "name": "Top", "components": [{"class": "UiRect", "position": [0, 100]}, {"class": "Button"}]},
        {"id": "bottom", "name": "Bottom", "components": [{"class": "UiRect", "position": [0, -100]}, {"class": "Button"}]}]},
      {"name": "Jump", "components": [{"class": "Button", "jumpControl": true}]},
      {"id": "pause", "name": "Pause", "components": [{"class": "Counter"},
        {"class": "Button", "pauseControl": true, "onClick": {"target": "pause", "call": "Counter.Count"}}]}
    ]})");
    rt::Devices devices(w.world(), {});
    rt::Input& input = w.world().input();
    // Runs a frame after the events, unlike the fixture's feed, so focus and presses are read
    // after the world has had its turn.
    auto feed = [&](std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) devices.handle(e);
        w.frames(1);
    };
    // Needs something to be focused, since the result of focused() is used without a check. It is
    // called only while the menu is shown.
    auto focused = [&] { return w.world().system<rt::UiSystem>().focused()->object().name(); };
    auto jump = w.named("Jump").getComponent<rt::Button>();
    auto bottom = w.named("Bottom").getComponent<rt::Button>();
    auto pauses = [&] { return w.named("Pause").getComponent<Counter>()->clicks; };
    w.frames(1);

    // Right is pressed and never released in this test. The axis stays at 0 under the menu, but
    // the key must still be remembered as held, which the last part relies on.
    feed({key(SDLK_RIGHT, true), key(SDLK_DOWN, true), key(SDLK_DOWN, false)});
    EXPECT_EQ(input.axis("Horizontal"), 0.0f);
    EXPECT_EQ(focused(), "Bottom");
    feed({key(SDLK_SPACE, true)});
    EXPECT_FALSE(jump->pressed());
    EXPECT_TRUE(bottom->pressed()) << "Space presses the focused button instead";
    feed({key(SDLK_SPACE, false)});
    EXPECT_FALSE(bottom->pressed());

    feed({padButton(1, SDL_CONTROLLER_BUTTON_DPAD_UP, true)});
    EXPECT_EQ(focused(), "Top");
    EXPECT_EQ(input.axis("Vertical"), 0.0f);
    feed({padButton(1, SDL_CONTROLLER_BUTTON_DPAD_UP, false), padAxis(1, SDL_CONTROLLER_AXIS_LEFTY, 30000)});
    EXPECT_EQ(focused(), "Bottom") << "the stick, pushed down";
    // The stick is centred first, so that it no longer points down when the south button presses
    // Bottom.
    feed({padAxis(1, SDL_CONTROLLER_AXIS_LEFTY, 0), padButton(1, SDL_CONTROLLER_BUTTON_A, true)});
    EXPECT_FALSE(jump->pressed());
    EXPECT_TRUE(bottom->pressed());
    // With the menu up, the east button clicks the pause control instead of holding "B".
    feed({padButton(1, SDL_CONTROLLER_BUTTON_A, false), padButton(1, SDL_CONTROLLER_BUTTON_B, true)});
    EXPECT_EQ(pauses(), 1) << "the east button goes back";
    EXPECT_FALSE(input.keyHeld("B"));
    feed({padButton(1, SDL_CONTROLLER_BUTTON_B, false)});

    // Hidden, the menu lets go: the held key moves the hero again, and the jump keys
    // and buttons are the hero's.
    w.named("Menu").setActive(false);
    w.frames(1);
    // No new key event has come: the axis rises because Right has been held since the first step.
    EXPECT_EQ(input.axis("Horizontal"), 1.0f);
    feed({key(SDLK_SPACE, true)});
    EXPECT_TRUE(jump->pressed());
    // The same east button is the attack again, so "B" is held and the pause count stays at 1.
    feed({key(SDLK_SPACE, false), padButton(1, SDL_CONTROLLER_BUTTON_B, true)});
    EXPECT_FALSE(jump->pressed());
    EXPECT_TRUE(input.keyHeld("B"));
    EXPECT_EQ(pauses(), 1);
    SDL_Quit();
}

}  // namespace

namespace {

// Fire presses on a menu shown over a level reach neither the hero nor a frozen world:
// "B" never goes down while the menu has the keys, and one held from before is let go.
TEST(DevicesMenu, FireReachesNothingWhileAMenuHasTheKeys) {
    TestWorld w([](rt::Registry&) {}, "menu-fire");
    w.build(R"({"objects": [
      {"name": "Menu", "components": [{"class": "Canvas", "navigable": true}], "children": [
        {"name": "Only", "components": [{"class": "UiRect"}, {"class": "Button"}]}]}]})");
    rt::GameObject& menuLayer = w.named("Menu");
    rt::Devices devices(w.world(), {});
    rt::Input& input = w.world().input();
    struct Case {
        const char* what;
        SDL_Event down, up;
    };
    // All three stand for "B", and each takes its own way into the input, so each is tried with
    // the menu up and with it hidden.
    const Case fires[] = {
        {"key B", key(SDLK_b, true), key(SDLK_b, false)},
        {"pad west", padButton(1, SDL_CONTROLLER_BUTTON_X, true), padButton(1, SDL_CONTROLLER_BUTTON_X, false)},
        {"pad east", padButton(1, SDL_CONTROLLER_BUTTON_B, true), padButton(1, SDL_CONTROLLER_BUTTON_B, false)},
    };
    // The frame lets the change take hold before the next event; without it the event could still
    // meet the old state of the menu.
    auto menu = [&](bool shown) {
        menuLayer.setActive(shown);
        w.frames(1);
    };
    for (const Case& c : fires) {
        SCOPED_TRACE(c.what);
        menu(true);
        devices.handle(c.down);
        EXPECT_FALSE(input.keyPressed("B"));
        EXPECT_FALSE(input.keyHeld("B"));
        devices.handle(c.up);
        w.frames(1);

        // Held before the menu came up: its release still lets go.
        menu(false);
        devices.handle(c.down);
        EXPECT_TRUE(input.keyPressed("B")) << "without a menu it fires";
        menu(true);
        // The press went through before the menu came up, so "B" was down. Ignoring everything
        // under a menu would lose this release and leave the hero firing once the menu is gone.
        devices.handle(c.up);
        EXPECT_FALSE(input.keyHeld("B"));
        menu(false);
    }
    // The menu's own keys still go down.
    menu(true);
    // Only fire is held back: Return still reaches the input by its name.
    devices.handle(key(SDLK_RETURN, true));
    EXPECT_TRUE(input.keyHeld("Return"));
    SDL_Quit();
}

}  // namespace

namespace {

// A gamepad's up, on the d-pad or the stick, is a jump key like its south button: with a
// jump control in the scene it presses that and never lifts "Vertical", which would
// jump once more on every step it is held.
TEST(DevicesJump, GamepadUpPressesTheJumpControlLikeTheSouthButton) {
    TestWorld w([](rt::Registry&) {}, "pad-jump");
    w.build(R"({"objects": [{"name": "Jump", "components": [{"class": "Button", "jumpControl": true}]}]})");
    // Held by pointer so that it can be destroyed before SDL_Quit at the end.
    auto devices = std::make_unique<rt::Devices>(w.world(), std::function<void()>{});
    auto jump = w.named("Jump").getComponent<rt::Button>();
    const Sint16 up = -32768, down = 32767;
    struct Step {
        const char* what;
        SDL_Event event;
        bool pressed;
        float vertical;
    };
    // The steps share one state. After "south too" the stick and pad 2's button both hold the
    // control, so centring the stick changes nothing until the button is let go. At -12000 the
    // stick is past the dead zone, at about 0.15 after stretching, yet it neither presses the
    // control nor lifts the axis. Down still moves the axis to -1, as only up is taken over.
    // Unplugging pad 1 must let go of the control its stick was holding.
    const Step steps[] = {
        {"d-pad up", padButton(1, SDL_CONTROLLER_BUTTON_DPAD_UP, true), true, 0},
        {"d-pad let go", padButton(1, SDL_CONTROLLER_BUTTON_DPAD_UP, false), false, 0},
        {"stick up", padAxis(1, SDL_CONTROLLER_AXIS_LEFTY, up), true, 0},
        {"south too", padButton(2, SDL_CONTROLLER_BUTTON_A, true), true, 0},
        {"stick back", padAxis(1, SDL_CONTROLLER_AXIS_LEFTY, 0), true, 0},
        {"south let go", padButton(2, SDL_CONTROLLER_BUTTON_A, false), false, 0},
        {"stick a little up", padAxis(1, SDL_CONTROLLER_AXIS_LEFTY, -12000), false, 0},
        {"stick down", padAxis(1, SDL_CONTROLLER_AXIS_LEFTY, down), false, -1},
        {"stick up again", padAxis(1, SDL_CONTROLLER_AXIS_LEFTY, up), true, 0},
        {"unplugged", padPlugged(SDL_CONTROLLERDEVICEREMOVED, 1), false, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        devices->handle(s.event);
        EXPECT_EQ(jump->pressed(), s.pressed);
        EXPECT_NEAR(w.world().input().axis("Vertical"), s.vertical, 1e-4);
    }
    // Without a jump control the pad's up lifts the axis, as before.
    w.world().destroy(w.named("Jump"));
    w.frames(1);
    // A pad not used before, so nothing left over from pads 1 and 2 can account for the result.
    devices->handle(padButton(3, SDL_CONTROLLER_BUTTON_DPAD_UP, true));
    EXPECT_EQ(w.world().input().axis("Vertical"), 1.0f);
    devices.reset();
    SDL_Quit();
}

}  // namespace
