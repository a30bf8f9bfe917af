#include "runtime/host/Devices.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/core/World.h"
#include "runtime/input/Input.h"
#include "runtime/store/Store.h"
#include "runtime/ui/UiSystem.h"
#include "runtime/ui/Widgets.h"

namespace rt {

namespace {

bool contains(const std::vector<SDL_Keycode>& keys, SDL_Keycode k) {
    return std::find(keys.begin(), keys.end(), k) != keys.end();
}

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

// The gamepad a script's buttons belong to: -1 is no real pad's instance id, so a script
// played in a window leaves the player's own pads alone.
constexpr SDL_JoystickID kScriptedPad = -1;

struct NamedButton {
    std::string_view name;
    SDL_GameControllerButton button;
};
constexpr NamedButton kScriptedButtons[] = {
    {"Pad A", SDL_CONTROLLER_BUTTON_A},         {"Pad B", SDL_CONTROLLER_BUTTON_B},
    {"Pad X", SDL_CONTROLLER_BUTTON_X},         {"Pad Y", SDL_CONTROLLER_BUTTON_Y},
    {"Pad Start", SDL_CONTROLLER_BUTTON_START}, {"Pad Back", SDL_CONTROLLER_BUTTON_BACK},
    {"Pad Left", SDL_CONTROLLER_BUTTON_DPAD_LEFT}, {"Pad Right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {"Pad Up", SDL_CONTROLLER_BUTTON_DPAD_UP},  {"Pad Down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
};

float buttonAxis(const std::array<bool, SDL_CONTROLLER_BUTTON_MAX>& b, SDL_GameControllerButton negative,
                 SDL_GameControllerButton positive) {
    return static_cast<float>(b[positive]) - static_cast<float>(b[negative]);
}

}  // namespace

Devices::Devices(World& world, std::function<void()> saveProgress, bool openGamepads)
    : world_(world), saveProgress_(std::move(saveProgress)) {
    if (!openGamepads) return;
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

bool Devices::eventOf(std::string_view name, bool down, SDL_Event& event) {
    event = SDL_Event{};
    for (const NamedButton& b : kScriptedButtons)
        if (b.name == name) {
            event.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
            event.cbutton.which = kScriptedPad;
            event.cbutton.button = static_cast<Uint8>(b.button);
            event.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
            return true;
        }
    SDL_Keycode k = SDL_GetKeyFromName(std::string(name).c_str());
    if (k == SDLK_UNKNOWN) return false;
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = k;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    return true;
}

const Devices::Bindings& Devices::defaultBindings() {
    static const Bindings defaults = {{
        {"left", {SDLK_LEFT, SDLK_a}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT}},
        {"right", {SDLK_RIGHT, SDLK_d}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT}},
        {"jump", {SDLK_UP, SDLK_w, SDLK_SPACE}, {SDL_CONTROLLER_BUTTON_A}},
        {"down", {SDLK_DOWN, SDLK_s}, {SDL_CONTROLLER_BUTTON_DPAD_DOWN}},
        {"fire", {SDLK_b}, {SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_B}},
        {"pause", {SDLK_ESCAPE, SDLK_p}, {SDL_CONTROLLER_BUTTON_START}},
        {"restart", {SDLK_r}, {SDL_CONTROLLER_BUTTON_BACK}},
    }};
    return defaults;
}

void Devices::bindFromStore(std::string keyPrefix, std::string padPrefix) {
    keyPrefix_ = std::move(keyPrefix);
    padPrefix_ = std::move(padPrefix);
    refreshBindings();
}

void Devices::refreshBindings() {
    if (keyPrefix_.empty() && padPrefix_.empty()) return;
    const Store& store = world_.store();
    bool changed = false;
    for (int a = 0; a < kActions; ++a) {
        std::string_view name = defaultBindings()[a].name;
        const std::string& keyName = store.getString(keyPrefix_ + std::string(name));
        const std::string& padName = store.getString(padPrefix_ + std::string(name));
        changed = changed || keyName != storedKeys_[a] || padName != storedPads_[a];
        // Told once for each bad name read.
        if (keyName != storedKeys_[a] && !keyName.empty() && SDL_GetKeyFromName(keyName.c_str()) == SDLK_UNKNOWN)
            world_.log().warn("controls: " + keyPrefix_ + std::string(name) + " holds '" + keyName +
                              "', which is no key; " + std::string(name) + " keeps its default keys");
        if (padName != storedPads_[a] && !padName.empty() &&
            SDL_GameControllerGetButtonFromString(padName.c_str()) == SDL_CONTROLLER_BUTTON_INVALID)
            world_.log().warn("controls: " + padPrefix_ + std::string(name) + " holds '" + padName +
                              "', which is no gamepad button; " + std::string(name) + " keeps its default buttons");
        storedKeys_[a] = keyName;
        storedPads_[a] = padName;
    }
    if (!changed) return;
    // A key or button the player chose for one action leaves the defaults of the others,
    // so that Space taken for fire no longer also jumps.
    bindings_ = defaultBindings();
    std::array<SDL_Keycode, kActions> chosenKeys{};
    std::array<SDL_GameControllerButton, kActions> chosenButtons{};
    for (int a = 0; a < kActions; ++a) {
        chosenKeys[a] = storedKeys_[a].empty() ? SDLK_UNKNOWN : SDL_GetKeyFromName(storedKeys_[a].c_str());
        chosenButtons[a] = storedPads_[a].empty() ? SDL_CONTROLLER_BUTTON_INVALID
                                                  : SDL_GameControllerGetButtonFromString(storedPads_[a].c_str());
    }
    for (int a = 0; a < kActions; ++a) {
        if (chosenKeys[a] != SDLK_UNKNOWN) bindings_[a].keys = {chosenKeys[a]};
        if (chosenButtons[a] != SDL_CONTROLLER_BUTTON_INVALID) bindings_[a].buttons = {chosenButtons[a]};
    }
    for (int a = 0; a < kActions; ++a)
        for (int other = 0; other < kActions; ++other) {
            if (other == a) continue;
            auto& keys = bindings_[other].keys;
            if (chosenKeys[a] != SDLK_UNKNOWN && chosenKeys[other] == SDLK_UNKNOWN)
                keys.erase(std::remove(keys.begin(), keys.end(), chosenKeys[a]), keys.end());
            auto& buttons = bindings_[other].buttons;
            if (chosenButtons[a] != SDL_CONTROLLER_BUTTON_INVALID && chosenButtons[other] == SDL_CONTROLLER_BUTTON_INVALID)
                buttons.erase(std::remove(buttons.begin(), buttons.end(), chosenButtons[a]), buttons.end());
        }
}

bool Devices::bound(Action a, SDL_Keycode k) const { return contains(bindings_[a].keys, k); }

bool Devices::bound(Action a, SDL_GameControllerButton b) const {
    const auto& buttons = bindings_[a].buttons;
    return std::find(buttons.begin(), buttons.end(), b) != buttons.end();
}

bool Devices::bound(Action a, const std::array<bool, SDL_CONTROLLER_BUTTON_MAX>& held) const {
    for (SDL_GameControllerButton b : bindings_[a].buttons)
        if (b >= 0 && b < SDL_CONTROLLER_BUTTON_MAX && held[b]) return true;
    return false;
}

bool Devices::captureKey(SDL_Keycode k) {
    Input& input = world_.input();
    if (input.capturing() == Input::Capture::None) return false;
    if (k == SDLK_ESCAPE) input.answerCapture("");
    else if (input.capturing() == Input::Capture::Key) input.answerCapture(SDL_GetKeyName(k));
    else return false;  // waiting for a gamepad button: the keys still work the menu
    return true;
}

bool Devices::captureButton(SDL_GameControllerButton b) {
    Input& input = world_.input();
    if (input.capturing() != Input::Capture::Button) return false;
    input.answerCapture(SDL_GameControllerGetStringForButton(b));
    input.setLastDevice(Input::Device::Gamepad);
    return true;
}

void Devices::key(const SDL_KeyboardEvent& e) {
    if (e.repeat) return;  // a held key is one press
    bool pressed = e.state == SDL_PRESSED;
    SDL_Keycode k = e.keysym.sym;
    if (pressed && captureKey(k)) return;
    refreshBindings();
    Input& input = world_.input();

    // A jump key that presses the jump control does not also lift the axis. While a menu
    // takes the keys they are the menu's: its up only lets go of what its down held.
    bool holdsAxes = true;
    auto holding = std::find(jumpKeysDown_.begin(), jumpKeysDown_.end(), k);
    if (pressed && bound(Jump, k) && holding == jumpKeysDown_.end() && !keysTaken() && jumpKey(true)) {
        jumpKeysDown_.push_back(k);
        holdsAxes = false;
    } else if (!pressed && holding != jumpKeysDown_.end()) {
        jumpKeysDown_.erase(holding);
        jumpKey(false);
        holdsAxes = false;
    }
    if (holdsAxes) {
        if (!pressed) keysHeld_.erase(std::remove(keysHeld_.begin(), keysHeld_.end(), k), keysHeld_.end());
        else if (!contains(keysHeld_, k)) keysHeld_.push_back(k);
    }

    // Opposite keys cancel; two keys of one direction count once.
    bool left = false, right = false, up = false, down = false, fire = false;
    for (SDL_Keycode held : keysHeld_) {
        left = left || bound(Left, held);
        right = right || bound(Right, held);
        up = up || bound(Jump, held);
        down = down || bound(Down, held);
        fire = fire || bound(Fire, held);
    }
    input.setAxis("Horizontal", static_cast<float>(right) - static_cast<float>(left), Input::Source::Keyboard);
    input.setAxis("Vertical", static_cast<float>(up) - static_cast<float>(down), Input::Source::Keyboard);

    // Fire keys hold "B" (a key named B that is not one does not); while a menu has the
    // keys only its own go down, so fire reaches nothing.
    if (fire != keysHoldFire_ && (!fire || (pressed && bound(Fire, k) && !keysTaken()))) {
        keysHoldFire_ = fire;
        if (fire) input.keyDown("B");
        else input.keyUp("B");
    }
    const char* name = SDL_GetKeyName(k);
    if (name && *name && std::string_view(name) != "B") {
        if (!pressed) input.keyUp(name);
        else if (!keysTaken() || isMenuKey(name)) input.keyDown(name);
    }
    if (!pressed) return;
    // A phone's back key is not a keyboard: the on-screen controls stay.
    if (k != SDLK_AC_BACK) input.setLastDevice(Input::Device::Keyboard);
    if (bound(Pause, k) || k == SDLK_AC_BACK || (k == SDLK_ESCAPE && keysTaken())) pause();
    else if (bound(Restart, k) && !keysTaken()) restart();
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
    for (uint32_t bits = it->second.jumpButtons; bits; bits &= bits - 1) jumpKey(false);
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
    auto button = static_cast<SDL_GameControllerButton>(e.button);
    bool down = e.state == SDL_PRESSED;
    if (down && captureButton(button)) return;
    refreshBindings();
    // A jump button presses the jump control when the scene has one and no menu takes
    // the keys.
    Pad& pad = pads_[e.which];
    uint32_t bit = 1u << e.button;
    if (down && bound(Jump, button) && !(pad.jumpButtons & bit) && !keysTaken() && jumpKey(true)) {
        pad.jumpButtons |= bit;
        world_.input().setLastDevice(Input::Device::Gamepad);
        return;
    }
    if (!down && (pad.jumpButtons & bit)) {
        pad.jumpButtons &= ~bit;
        jumpKey(false);
        return;
    }
    // In a menu the east button goes back, as Esc does, instead of attacking, and the
    // west button does nothing.
    if ((e.button == SDL_CONTROLLER_BUTTON_B || e.button == SDL_CONTROLLER_BUTTON_X) && down && keysTaken()) {
        world_.input().setLastDevice(Input::Device::Gamepad);
        if (e.button == SDL_CONTROLLER_BUTTON_B) pause();
        return;
    }
    pad.buttons[e.button] = down;
    updatePads();
    if (!down) return;
    world_.input().setLastDevice(Input::Device::Gamepad);
    if (bound(Pause, button)) pause();
    else if (bound(Restart, button) && !keysTaken()) restart();
}

void Devices::updatePads() {
    float horizontal = 0, vertical = 0;
    bool attack = false;
    uint32_t padKeys = 0;
    for (auto& [id, pad] : pads_) {
        const auto& b = pad.buttons;
        // The menus' keys come from the d-pad and the stick whatever the bindings.
        float menuH = buttonAxis(b, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        float menuV = buttonAxis(b, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_UP);
        float h = static_cast<float>(bound(Right, b)) - static_cast<float>(bound(Left, b));
        float v = static_cast<float>(b[SDL_CONTROLLER_BUTTON_DPAD_UP]) - static_cast<float>(bound(Down, b));
        if (menuH == 0) menuH = pad.stickX;
        if (menuV == 0) menuV = pad.stickY;
        if (h == 0) h = pad.stickX;
        if (v == 0) v = pad.stickY;
        padKeys |= (menuH <= -kPadKeyPush ? 1u : 0u) | (menuH >= kPadKeyPush ? 2u : 0u) |
                   (menuV >= kPadKeyPush ? 4u : 0u) | (menuV <= -kPadKeyPush ? 8u : 0u) |
                   (b[SDL_CONTROLLER_BUTTON_A] ? 16u : 0u);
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
        if (bound(Jump, b)) v = 1.0f;
        horizontal = furthestFromZero(horizontal, h);
        vertical = furthestFromZero(vertical, v);
        attack = attack || bound(Fire, b);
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

void Devices::restart() { world_.system<UiSystem>().clickRestartControl(); }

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
