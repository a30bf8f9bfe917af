// Keyboards and gamepads, fed from the window's events into the world's input. An input
// script's keys come here as the same events (eventOf), so they do what the player's do.
//
// Every key and button below is a default of the bindings table (defaultBindings):
// the player's own keys, kept in the store, take an action's place and leave the other
// actions' defaults (bindFromStore).
//
//   Horizontal: arrows, A/D, a gamepad's left stick and d-pad.
//   Vertical (up is +1, and jumping reads it): arrows, W/S, Space, the left stick, the
//     d-pad, and a gamepad's south button, which holds it at +1.
//   Jump keys (Up, W, Space, a gamepad's south button, its d-pad up and its left stick
//     pushed half-way up) press the scene's jump control instead when it has one (an
//     active Button with jumpControl set), and the gamepads' up then leaves "Vertical"
//     at 0 or below: the player's jump feels the same on every device.
//   Keys by their SDL name; the fire keys (B) hold "B", the attack, as a gamepad's west
//     and east buttons do.
//     The gamepads' d-pads and sticks (pushed half-way) hold "Pad Left", "Pad Right",
//     "Pad Up" and "Pad Down", and the south button holds "Pad A", for menus.
//   Pause: Esc, P, a gamepad's Start and a phone's back key click the scene's pause
//     control (the first active Button with pauseControl set), if it has one.
//   Restart: R and a gamepad's Back click the scene's restart control (restartControl)
//     while no menu has the keys, if it has one.
//   Menus: while an interface layer takes the keys (runtime/ui/UiSystem.h) the jump keys
//     and the south button leave the jump control alone, the axes read 0, only the menus'
//     keys go down (fire, "B", reaches nothing), a gamepad's east button clicks the pause
//     control, as Esc does, and its west button does nothing.
//   Losing focus or going to the background pauses a level in play (UiSystem::focusLost)
//     and has the progress written out.
//
//   Capture: while the input waits for a key or a button (Input::startCapture), the next
//     key or gamepad button to go down is taken as the answer and does nothing else; Esc
//     gives up the wait.
//   Menus keep their own keys whatever the bindings: arrows, A/D/W/S, Return and Esc,
//     the d-pads, sticks, south and east buttons, and a phone's back key always pauses.
//
// Gamepads may come and go during play and several combine: the value furthest from
// zero wins, as between keyboard and gamepad.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/core/Handle.h"

namespace rt {

class World;
class Button;

class Devices {
public:
    // What a key or button does in play. Jump presses the scene's jump control (or lifts
    // "Vertical"), fire holds the key "B", pause clicks the pause control, restart the
    // restart control.
    enum Action { Left, Right, Jump, Down, Fire, Pause, Restart, kActions };
    struct Binding {
        std::string_view name;  // the action's name, the end of its store keys
        std::vector<SDL_Keycode> keys;
        std::vector<SDL_GameControllerButton> buttons;
    };
    using Bindings = std::array<Binding, kActions>;
    static const Bindings& defaultBindings();
    const Bindings& bindings() const { return bindings_; }

    // From now on the store's string at keyPrefix + an action's name (an SDL key name,
    // "Space") takes the place of its default keys, and at padPrefix + the name (an SDL
    // gamepad button name, "a") of its default buttons, read again whenever it changes.
    // A name SDL does not know leaves the default, with a warning.
    void bindFromStore(std::string keyPrefix, std::string padPrefix);

    // Stick deflection (0 to 1) that still counts as the stick at rest.
    static constexpr float kDeadZone = 0.25f;

    // saveProgress is called whenever the game loses focus or goes to the background.
    // Without openGamepads no gamepad is looked for: only events name them (the headless
    // runner's scripted pad).
    Devices(World& world, std::function<void()> saveProgress, bool openGamepads = true);
    ~Devices();
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;

    // Feeds one event to the world's input. True when it was a device or focus event
    // used here; the window may still look at any event (a window event, F11).
    bool handle(const SDL_Event& event);

    // The event a window gets when the key or gamepad button of this name goes down or
    // up, for an input script's keys: a key by its SDL name ("Left", "Return", "B"), a
    // button of one scripted gamepad as "Pad A" (south), "Pad B" (east), "Pad X" (west),
    // "Pad Y" (north), "Pad Start", "Pad Back" or "Pad Left", "Pad Right", "Pad Up",
    // "Pad Down" (its d-pad). False when the name is neither.
    static bool eventOf(std::string_view name, bool down, SDL_Event& event);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;  // null for a pad only heard from, never opened
        float stickX = 0, stickY = 0;             // dead zone applied, up positive
        std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
        uint32_t jumpButtons = 0;  // bit b: its button b holds the jump control
        bool upHoldsJump = false;  // its d-pad or stick, pushed up, holds the jump control
    };

    void key(const SDL_KeyboardEvent& e);
    void padAdded(int deviceIndex);
    void padRemoved(SDL_JoystickID id);
    void padAxis(const SDL_ControllerAxisEvent& e);
    void padButton(const SDL_ControllerButtonEvent& e);
    // Writes the gamepad source of both axes and the pads' hold on "B" from every pad.
    void updatePads();
    void pause();
    void restart();
    void goneAway();
    // A menu takes the keys (UiSystem::takesKeys).
    bool keysTaken() const;
    // The scene has an active jump control.
    bool jumpControlShown() const;
    // A jump key went down or up: it presses the scene's jump control if there is one;
    // false when there is none (the key then drives "Vertical").
    bool jumpKey(bool down);
    // Picks up changed stored bindings.
    void refreshBindings();
    bool bound(Action a, SDL_Keycode k) const;
    bool bound(Action a, const std::array<bool, SDL_CONTROLLER_BUTTON_MAX>& held) const;
    bool bound(Action a, SDL_GameControllerButton b) const;
    // Answers the input's wait for a key or button; true when the event was taken.
    bool captureKey(SDL_Keycode k);
    bool captureButton(SDL_GameControllerButton b);

    World& world_;
    std::function<void()> saveProgress_;
    bool padsStarted_ = false;
    Bindings bindings_ = defaultBindings();
    std::string keyPrefix_, padPrefix_;
    std::array<std::string, kActions> storedKeys_, storedPads_;  // the store's names last read
    std::vector<SDL_Keycode> keysHeld_;      // keys down that drive the axes and fire
    std::vector<SDL_Keycode> jumpKeysDown_;  // keys holding the jump control
    bool keysHoldFire_ = false;
    std::unordered_map<SDL_JoystickID, Pad> pads_;
    bool padsHoldAttack_ = false;
    int jumpKeysHeld_ = 0;        // jump keys and pad buttons holding the jump control
    uint32_t padKeysHeld_ = 0;    // bit i: kPadKeys entry i is held
    ComponentRefBase jumpButton_;  // the control they hold
};

}  // namespace rt
