// Device input as the game reads it: named axes from -1 to 1 and keys by name.
//
// Every source (keyboard, gamepad, on-screen controls, the headless runner's input
// script) writes here, so the game logic sees one picture whatever drives it. Axis
// values from several sources are combined by taking the one furthest from zero.
#pragma once

#include <functional>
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
};

}  // namespace rt
