/*
 * Turns a loss of focus into a single click on the scene's pause control, unless the interface has
 * the keys.
 */
#include "runtime/input/Focus.h"

#include "runtime/ui/UiSystem.h"
#include "runtime/ui/Widgets.h"

namespace rt {

void Focus::lost() {
    if (away_) return;  // focus loss and the background events may come together
    // Set before the menu test, so a loss under a menu counts too, and a repeat before gained()
    // clicks nothing.
    away_ = true;
    if (!world_.service<UiSystem>().takesKeys()) clickPauseControl(world_);
}

bool clickPauseControl(World& world) {
    auto* button = static_cast<Button*>(findButton(world, [](const Button& b) { return b.pauseControl; }).getBase());
    if (!button) return false;
    world.service<UiSystem>().worked(*button, UiSystem::WidgetUse::Click);
    button->click();
    return true;
}

}  // namespace rt
