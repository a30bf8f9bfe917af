#include "game/pause/TurnPhoneHint.h"

#include "runtime/input/Input.h"
#include "runtime/ui/UiSystem.h"

void TurnPhoneHint::describe(rt::ClassInfo<TurnPhoneHint>& c) {
    c.setting("hint", &TurnPhoneHint::hint).required().describe("the layer shown while a touch screen is upright");
    c.field("shown", &TurnPhoneHint::shown);
}

bool TurnPhoneHint::upright(rt::World& world) {
    const rt::World::Screen& screen = world.screen();
    return screen.height > screen.width && world.input().lastDevice() == rt::Input::Device::Touch;
}

void TurnPhoneHint::onFrame() {
    shown = upright(world());
    if (shown) {
        // A level in play has no menu taking the keys: pause it through its pause
        // control, as losing focus does; over the pause or death screen nothing more.
        rt::UiSystem& ui = world().system<rt::UiSystem>();
        if (!ui.takesKeys()) ui.clickPauseControl();
    }
    if (hint->activeSelf() != shown) hint->setActive(shown);
}
