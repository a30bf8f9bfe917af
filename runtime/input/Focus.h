// The game losing focus: a window's focus, a phone's app going to the background, a
// hidden web page. All of them come here, from the devices (runtime/input/Devices.h) and
// from the headless runner's input script alike.
//
// A level in play stops: the scene's pause control is clicked, once until the focus is
// back. Where a menu has the keys (UiSystem::takesKeys: the level select, the credits,
// the pause and death screens) nothing is clicked: nothing there runs on without the
// player, and that scene's pause control goes back or resumes. The caller has the
// progress written out on every loss.
#pragma once

#include "runtime/core/World.h"

namespace rt {

class Focus : public Service {
public:
    explicit Focus(World& world) : world_(world) {}

    void lost();
    // Coming back resumes nothing: the player does that.
    void gained() { away_ = false; }
    bool away() const { return away_; }

private:
    World& world_;
    bool away_ = false;  // lost and not yet back
};

// Clicks the scene's pause control (the first active Button with pauseControl set) as
// its device key does; false when the scene has none.
bool clickPauseControl(World& world);

}  // namespace rt
