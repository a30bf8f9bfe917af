#include "runtime/host/Devices.h"

#include <cmath>
#include <string>

#include "runtime/core/World.h"
#include "runtime/input/Input.h"
#include "runtime/ui/UiSystem.h"
#include "runtime/ui/Widgets.h"

namespace rt {

namespace {

struct MoveKey {
    SDL_Keycode key;
    int horizontal;
    int vertical;
};
constexpr MoveKey kMoveKeys[] = {
    {SDLK_LEFT, -1, 0}, {SDLK_a, -1, 0}, {SDLK_RIGHT, 1, 0}, {SDLK_d, 1, 0}, {SDLK_UP, 0, 1},
    {SDLK_w, 0, 1},     {SDLK_SPACE, 0, 1}, {SDLK_DOWN, 0, -1}, {SDLK_s, 0, -1},
};
static_assert(std::size(kMoveKeys) <= 32, "the held keys are bits of a 32-bit word");

// A jump key's bit in Devices::jumpKeysDown_; 0 for other keys.
uint32_t jumpKeyBit(SDL_Keycode k) { return k == SDLK_UP ? 1u : k == SDLK_w ? 2u : k == SDLK_SPACE ? 4u : 0u; }

bool isPauseKey(SDL_Keycode k) { return k == SDLK_ESCAPE || k == SDLK_p || k == SDLK_AC_BACK; }

bool isMenuKey(std::string_view name) {
    for (std::string_view k : UiSystem::keyNames())
        if (k == name) return true;
    return false;
}

float furthestFromZero(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// Keys the gamepads hold for the interface's focus (runtime/ui/UiSystem.h), by bit.
constexpr const char* kPadKeys[] = {"Pad Left", "Pad Right", "Pad Up", "Pad Down", "Pad A"};
// How far a stick is pushed (past the dead zone) before it holds a direction key.
constexpr float kPadKeyPush = 0.5f;

// A raw stick axis as -1..1 with the dead zone cut out, so the value still rises
// smoothly from 0 at the edge of the dead zone to 1 at full deflection.
float stickValue(Sint16 raw) {
    float v = std::fmax(-1.0f, static_cast<float>(raw) / 32767.0f);
    float beyond = std::fabs(v) - Devices::kDeadZone;
    if (beyond <= 0) return 0.0f;
    return std::copysign(beyond / (1.0f - Devices::kDeadZone), v);
}

float buttonAxis(const std::array<bool, SDL_CONTROLLER_BUTTON_MAX>& b, SDL_GameControllerButton negative,
                 SDL_GameControllerButton positive) {
    return static_cast<float>(b[positive]) - static_cast<float>(b[negative]);
}

}  // namespace

Devices::Devices(World& world, std::function<void()> saveProgress)
    : world_(world), saveProgress_(std::move(saveProgress)) {
    // Pads already plugged in arrive as "added" events once this is started.
    padsStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!padsStarted_)
        world_.log().warn(std::string("gamepads: cannot start (") + SDL_GetError() + "); keyboard only");
}

Devices::~Devices() {
    for (auto& [id, pad] : pads_)
        if (pad.controller) SDL_GameControllerClose(pad.controller);
    if (padsStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool Devices::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: key(event.key); return true;
        case SDL_CONTROLLERDEVICEADDED: padAdded(event.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: padRemoved(event.cdevice.which); return true;
        case SDL_CONTROLLERAXISMOTION: padAxis(event.caxis); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: padButton(event.cbutton); return true;
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND: goneAway(); return true;
        case SDL_APP_DIDENTERFOREGROUND: world_.system<UiSystem>().focusGained(); return true;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) goneAway();
            else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) world_.system<UiSystem>().focusGained();
            else return false;
            return true;
        default: return false;
    }
}

void Devices::key(const SDL_KeyboardEvent& e) {
    if (e.repeat) return;  // a held key is one press
    bool pressed = e.state == SDL_PRESSED;
    SDL_Keycode k = e.keysym.sym;
    Input& input = world_.input();

    // A jump key that presses the jump control does not also lift the axis. While a menu
    // takes the keys they are the menu's: its up only lets go of what its down held.
    if (uint32_t bit = jumpKeyBit(k)) {
        if (pressed && !(jumpKeysDown_ & bit) && !keysTaken() && jumpKey(true)) {
            jumpKeysDown_ |= bit;
            k = SDLK_UNKNOWN;
        } else if (!pressed && (jumpKeysDown_ & bit)) {
            jumpKeysDown_ &= ~bit;
            jumpKey(false);
            k = SDLK_UNKNOWN;
        }
    }

    // Opposite keys cancel; two keys of one direction count once.
    bool left = false, right = false, up = false, down = false;
    for (size_t i = 0; i < std::size(kMoveKeys); ++i) {
        uint32_t bit = 1u << i;
        if (kMoveKeys[i].key == k) moveKeysHeld_ = pressed ? moveKeysHeld_ | bit : moveKeysHeld_ & ~bit;
        if (!(moveKeysHeld_ & bit)) continue;
        left = left || kMoveKeys[i].horizontal < 0;
        right = right || kMoveKeys[i].horizontal > 0;
        up = up || kMoveKeys[i].vertical > 0;
        down = down || kMoveKeys[i].vertical < 0;
    }
    input.setAxis("Horizontal", static_cast<float>(right) - static_cast<float>(left), Input::Source::Keyboard);
    input.setAxis("Vertical", static_cast<float>(up) - static_cast<float>(down), Input::Source::Keyboard);

    // While a menu has the keys only its own go down: fire (B) reaches nothing.
    const char* name = SDL_GetKeyName(e.keysym.sym);
    if (name && *name) {
        if (!pressed) input.keyUp(name);
        else if (!keysTaken() || isMenuKey(name)) input.keyDown(name);
    }
    if (!pressed) return;
    // A phone's back key is not a keyboard: the on-screen controls stay.
    if (e.keysym.sym != SDLK_AC_BACK) input.setLastDevice(Input::Device::Keyboard);
    if (isPauseKey(e.keysym.sym)) pause();
}

void Devices::padAdded(int deviceIndex) {
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        world_.log().warn(std::string("gamepads: cannot open a new gamepad (") + SDL_GetError() + ")");
        return;
    }
    Pad& pad = pads_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))];
    // Opening an open pad only adds a reference: give it back.
    if (pad.controller) SDL_GameControllerClose(controller);
    else pad.controller = controller;
}

void Devices::padRemoved(SDL_JoystickID id) {
    auto it = pads_.find(id);
    if (it == pads_.end()) return;
    if (it->second.controller) SDL_GameControllerClose(it->second.controller);
    // What it held of the jump control is let go with it.
    if (it->second.holdsJump) jumpKey(false);
    if (it->second.upHoldsJump) jumpKey(false);
    pads_.erase(it);
    updatePads();
}

void Devices::padAxis(const SDL_ControllerAxisEvent& e) {
    float v = stickValue(e.value);
    if (v != 0) world_.input().setLastDevice(Input::Device::Gamepad);  // not a stick resting off-centre
    Pad& pad = pads_[e.which];
    if (e.axis == SDL_CONTROLLER_AXIS_LEFTX) pad.stickX = v;
    else if (e.axis == SDL_CONTROLLER_AXIS_LEFTY) pad.stickY = -v;  // the pad's y grows downwards
    else return;
    updatePads();
}

void Devices::padButton(const SDL_ControllerButtonEvent& e) {
    if (e.button >= SDL_CONTROLLER_BUTTON_MAX) return;
    bool down = e.state == SDL_PRESSED;
    // The south button presses the jump control when the scene has one and no menu
    // takes the keys.
    if (e.button == SDL_CONTROLLER_BUTTON_A) {
        Pad& pad = pads_[e.which];
        if (down && !pad.holdsJump && !keysTaken() && jumpKey(true)) {
            pad.holdsJump = true;
            world_.input().setLastDevice(Input::Device::Gamepad);
            return;
        }
        if (!down && pad.holdsJump) {
            pad.holdsJump = false;
            jumpKey(false);
            return;
        }
    }
    // In a menu the east button goes back, as Esc does, instead of attacking, and the
    // west button does nothing.
    if ((e.button == SDL_CONTROLLER_BUTTON_B || e.button == SDL_CONTROLLER_BUTTON_X) && down && keysTaken()) {
        world_.input().setLastDevice(Input::Device::Gamepad);
        if (e.button == SDL_CONTROLLER_BUTTON_B) pause();
        return;
    }
    pads_[e.which].buttons[e.button] = down;
    updatePads();
    if (!down) return;
    world_.input().setLastDevice(Input::Device::Gamepad);
    if (e.button == SDL_CONTROLLER_BUTTON_START) pause();
}

void Devices::updatePads() {
    float horizontal = 0, vertical = 0;
    bool attack = false;
    uint32_t padKeys = 0;
    for (auto& [id, pad] : pads_) {
        const auto& b = pad.buttons;
        float h = buttonAxis(b, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        float v = buttonAxis(b, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_UP);
        if (h == 0) h = pad.stickX;
        if (v == 0) v = pad.stickY;
        padKeys |= (h <= -kPadKeyPush ? 1u : 0u) | (h >= kPadKeyPush ? 2u : 0u) | (v >= kPadKeyPush ? 4u : 0u) |
                   (v <= -kPadKeyPush ? 8u : 0u) | (b[SDL_CONTROLLER_BUTTON_A] ? 16u : 0u);
        // Up on the d-pad or the stick (pushed half-way) is a jump key like the south
        // button: with a jump control in the scene it holds that, and no push up lifts
        // the axis, which would jump again on every step.
        bool up = v >= kPadKeyPush;
        if (up && !pad.upHoldsJump && !keysTaken() && jumpKey(true)) pad.upHoldsJump = true;
        else if (!up && pad.upHoldsJump) {
            pad.upHoldsJump = false;
            jumpKey(false);
        }
        if (v > 0 && (pad.upHoldsJump || (!keysTaken() && jumpControlShown()))) v = 0;
        if (b[SDL_CONTROLLER_BUTTON_A]) v = 1.0f;
        horizontal = furthestFromZero(horizontal, h);
        vertical = furthestFromZero(vertical, v);
        attack = attack || b[SDL_CONTROLLER_BUTTON_X] || b[SDL_CONTROLLER_BUTTON_B];
    }
    Input& input = world_.input();
    input.setAxis("Horizontal", horizontal, Input::Source::Gamepad);
    input.setAxis("Vertical", vertical, Input::Source::Gamepad);
    for (size_t i = 0; i < std::size(kPadKeys); ++i) {
        uint32_t bit = 1u << i;
        if ((padKeys & bit) == (padKeysHeld_ & bit)) continue;
        if (padKeys & bit) input.keyDown(kPadKeys[i]);
        else input.keyUp(kPadKeys[i]);
    }
    padKeysHeld_ = padKeys;
    if (attack == padsHoldAttack_) return;
    padsHoldAttack_ = attack;
    if (attack) input.keyDown("B");
    else input.keyUp("B");
}

bool Devices::jumpControlShown() const {
    return static_cast<bool>(findButton(world_, [](const Button& b) { return b.jumpControl; }));
}

bool Devices::keysTaken() const { return world_.system<UiSystem>().takesKeys(); }

void Devices::pause() { world_.system<UiSystem>().clickPauseControl(); }

bool Devices::jumpKey(bool down) {
    if (down) {
        if (jumpKeysHeld_ == 0) {
            jumpButton_ = findButton(world_, [](const Button& b) { return b.jumpControl; });
            auto* button = static_cast<Button*>(jumpButton_.getBase());
            if (!button) return false;
            world_.system<UiSystem>().worked(*button, UiSystem::WidgetUse::Press);
            button->press();
        } else if (!jumpButton_) {
            return false;
        }
        ++jumpKeysHeld_;
        return true;
    }
    if (jumpKeysHeld_ == 0) return false;
    if (--jumpKeysHeld_ == 0)
        if (auto* button = static_cast<Button*>(jumpButton_.getBase())) {
            world_.system<UiSystem>().worked(*button, UiSystem::WidgetUse::Release);
            button->release();
        }
    return true;
}

void Devices::goneAway() {
    world_.system<UiSystem>().focusLost();
    if (saveProgress_) saveProgress_();
}

}  // namespace rt
