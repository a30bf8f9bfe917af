/*
 * Keeps each axis value per source and combines them only when read, so one source going back to 0
 * does not wipe out another. Keys live in two sets: held until released, and pressed until the
 * frame ends.
 */
#include "runtime/input/Input.h"

#include <algorithm>
#include <cmath>

namespace rt {

float Input::axis(std::string_view name) const {
    auto it = axes_.find(name);
    if (it == axes_.end()) return 0.0f;
    float best = 0.0f;
    for (int source = 0; source < static_cast<int>(Source::Count); ++source) {
        bool device = source == static_cast<int>(Source::Keyboard) || source == static_cast<int>(Source::Gamepad);
        float v = it->second.bySource[source];
        // The comparison is strict, so on a tie the earlier source wins: keyboard -1 against
        // gamepad 1 reads -1.
        if (!(device && keysToInterface_) && std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

void Input::setAxis(std::string_view name, float value, Source source) {
    auto it = axes_.find(name);
    if (it == axes_.end()) it = axes_.emplace(std::string(name), AxisValue{}).first;
    it->second.bySource[static_cast<int>(source)] = std::clamp(value, -1.0f, 1.0f);
}

bool Input::keyPressed(std::string_view key) const { return pressed_.find(key) != pressed_.end(); }
bool Input::keyHeld(std::string_view key) const { return held_.find(key) != held_.end(); }

void Input::keyDown(std::string_view key) {
    if (held_.find(key) != held_.end()) return;  // key repeat is not a new press
    held_.emplace(key);
    pressed_.emplace(key);
    if (keyObserver_) keyObserver_(key, true);
}

void Input::keyUp(std::string_view key) {
    auto it = held_.find(key);
    if (it == held_.end()) return;
    // pressed_ is left alone, so a key that goes down and up within one frame still reads as
    // pressed.
    held_.erase(it);
    if (keyObserver_) keyObserver_(key, false);
}

}  // namespace rt
