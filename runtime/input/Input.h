// Device input as the game reads it: named axes from -1 to 1 and keys by name.
//
// Every source (keyboard, gamepad, on-screen controls, the headless runner's input
// script) writes here, so the game logic sees one picture whatever drives it. Axis
// values from several sources are combined by taking the one furthest from zero.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "runtime/core/System.h"

namespace rt {

class Input : public System {
public:
    Input() : System("input", {Stage::InputEnd}) {}
    // The end of a frame: "pressed this frame" ends.
    void run(Stage) override { endFrame(); }

    enum class Source { Keyboard, Gamepad, Script, Count };

    float axis(std::string_view name) const;
    void setAxis(std::string_view name, float value, Source source = Source::Script);

    // The key went down in this frame.
    bool keyPressed(std::string_view key) const;
    bool keyHeld(std::string_view key) const;
    void keyDown(std::string_view key);
    void keyUp(std::string_view key);
    // Told of every key that goes down or comes up (a repeat or a second source of a
    // held key is no change); a recorder of the player's input listens here.
    void observeKeys(std::function<void(std::string_view key, bool down)> observer) { keyObserver_ = std::move(observer); }

    void endFrame() { pressed_.clear(); }

    // The kind of device the player touched last: on-screen controls hide while it is a
    // keyboard or a gamepad.
    enum class Device { None, Keyboard, Gamepad, Touch };
    Device lastDevice() const { return lastDevice_; }
    void setLastDevice(Device device) { lastDevice_ = device; }

    // While an interface layer takes the keys (a menu shown over a level), the keyboard's
    // and gamepads' axes read 0, so the keys that move the menu's focus do not also move
    // the hero; scripted values still count. Set by the interface every frame.
    bool keysToInterface() const { return keysToInterface_; }
    void setKeysToInterface(bool taken) { keysToInterface_ = taken; }

    // A settings screen waits for the player's next key or gamepad button: the devices
    // answer with its SDL name instead of using it, or with "" when the player gives up.
    // A new wait replaces the one before; its number claims the answer.
    enum class Capture { None, Key, Button };
    int startCapture(Capture what) {
        capture_ = what;
        captured_.reset();
        return ++captureNumber_;
    }
    void stopCapture() { capture_ = Capture::None; }
    Capture capturing() const { return capture_; }
    void answerCapture(std::string name) {
        capture_ = Capture::None;
        captured_ = std::move(name);
    }
    // False once the wait was answered, stopped or replaced by a newer one.
    bool waiting(int number) const { return number == captureNumber_ && capture_ != Capture::None; }
    // The answer to the wait `number`, taken once; nothing while it goes on, or when it
    // was another's.
    std::optional<std::string> takeCaptured(int number) {
        if (number != captureNumber_) return std::nullopt;
        std::optional<std::string> answer = std::move(captured_);
        captured_.reset();
        return answer;
    }

private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct AxisValue {
        float bySource[static_cast<int>(Source::Count)] = {};
    };
    std::unordered_map<std::string, AxisValue, StringHash, std::equal_to<>> axes_;
    std::unordered_set<std::string, StringHash, std::equal_to<>> held_;
    std::unordered_set<std::string, StringHash, std::equal_to<>> pressed_;
    std::function<void(std::string_view, bool)> keyObserver_;
    Device lastDevice_ = Device::None;
    bool keysToInterface_ = false;
    Capture capture_ = Capture::None;
    int captureNumber_ = 0;
    std::optional<std::string> captured_;
};

}  // namespace rt
