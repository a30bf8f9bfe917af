#include "game/pause/TurnPhoneHint.h"

#include "runtime/input/Input.h"
#include "runtime/ui/UiSystem.h"

void TurnPhoneHint::describe(rt::ClassInfo<TurnPhoneHint>& c) {
    c.setting("hint", &TurnPhoneHint::hint).required().describe("the layer shown while a touch screen is upright");
    c.field("shown", &TurnPhoneHint::shown);
}

void TurnPhoneHint::onFrame() {
    const rt::World::Screen& screen = world().screen();
    bool upright = screen.height > screen.width;
    shown = upright && world().input().lastDevice() == rt::Input::Device::Touch;
    if (shown) {
        // A level in play has no menu taking the keys: pause it through its pause
        // control, as losing focus does; over the pause or death screen nothing more.
        rt::UiSystem& ui = world().system<rt::UiSystem>();
        if (!ui.takesKeys()) ui.clickPauseControl();
    }
    if (hint->activeSelf() != shown) hint->setActive(shown);
}
