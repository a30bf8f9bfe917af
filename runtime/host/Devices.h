// Keyboards and gamepads, fed from the window's events into the world's input.
//
//   Horizontal: arrows, A/D, a gamepad's left stick and d-pad.
//   Vertical (up is +1, and jumping reads it): arrows, W/S, Space, the left stick, the
//     d-pad, and a gamepad's south button, which holds it at +1.
//   Jump keys (Up, W, Space, a gamepad's south button, its d-pad up and its left stick
//     pushed half-way up) press the scene's jump control instead when it has one (an
//     active Button with jumpControl set), and the gamepads' up then leaves "Vertical"
//     at 0 or below: the player's jump feels the same on every device.
//   Keys by their SDL name ("B" attacks); a gamepad's west and east buttons press "B".
//     The gamepads' d-pads and sticks (pushed half-way) hold "Pad Left", "Pad Right",
//     "Pad Up" and "Pad Down", and the south button holds "Pad A", for menus.
//   Pause: Esc, P, a gamepad's Start and a phone's back key click the scene's pause
//     control (the first active Button with pauseControl set), if it has one.
//   Menus: while an interface layer takes the keys (runtime/ui/UiSystem.h) the jump keys
//     and the south button leave the jump control alone, the axes read 0, only the menus'
//     keys go down (fire, "B", reaches nothing), a gamepad's east button clicks the pause
//     control, as Esc does, and its west button does nothing.
//   Losing focus or going to the background pauses a level in play (UiSystem::focusLost)
//     and has the progress written out.
//
// Gamepads may come and go during play and several combine: the value furthest from
// zero wins, as between keyboard and gamepad.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "runtime/core/Handle.h"

namespace rt {

class World;
class Button;

class Devices {
public:
    // Stick deflection (0 to 1) that still counts as the stick at rest.
    static constexpr float kDeadZone = 0.25f;

    // saveProgress is called whenever the game loses focus or goes to the background.
    Devices(World& world, std::function<void()> saveProgress);
    ~Devices();
    Devices(const Devices&) = delete;
    Devices& operator=(const Devices&) = delete;

    // Feeds one event to the world's input. True when it was a device or focus event
    // used here; the window may still look at any event (a window event, F11).
    bool handle(const SDL_Event& event);

private:
    struct Pad {
        SDL_GameController* controller = nullptr;  // null for a pad only heard from, never opened
        float stickX = 0, stickY = 0;             // dead zone applied, up positive
        std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons{};
        bool holdsJump = false;    // its south button holds the jump control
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
    void goneAway();
    // A menu takes the keys (UiSystem::takesKeys).
    bool keysTaken() const;
    // The scene has an active jump control.
    bool jumpControlShown() const;
    // A jump key went down or up: it presses the scene's jump control if there is one;
    // false when there is none (the key then drives "Vertical").
    bool jumpKey(bool down);

    World& world_;
    std::function<void()> saveProgress_;
    bool padsStarted_ = false;
    uint32_t moveKeysHeld_ = 0;  // bit i: entry i of the move key table is down
    std::unordered_map<SDL_JoystickID, Pad> pads_;
    bool padsHoldAttack_ = false;
    int jumpKeysHeld_ = 0;        // jump keys and pad buttons holding the jump control
    uint32_t jumpKeysDown_ = 0;   // jumpKeyBit of each key holding it
    uint32_t padKeysHeld_ = 0;    // bit i: kPadKeys entry i is held
    ComponentRefBase jumpButton_;  // the control they hold
};

}  // namespace rt
