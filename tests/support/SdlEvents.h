// SDL events as the window would deliver them, for tests that feed the devices directly.
#pragma once

#include <SDL.h>

#include "runtime/render/Painter.h"

namespace testing_support {

// A key going down (or up); the key code is all the devices read.
inline SDL_Event key(SDL_Keycode k, bool down = true) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = k;
    return e;
}

// A button of the first gamepad (instance 1) going down or up.
inline SDL_Event padButton(SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 1;
    e.cbutton.button = static_cast<Uint8>(button);
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// The left mouse button going down (or up) at the middle of a rectangle of the screen.
inline SDL_Event mouse(rt::RectF on, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<int>(on.x + on.w / 2);
    e.button.y = static_cast<int>(on.y + on.h / 2);
    return e;
}

// A finger (touch 1, finger 1) going down (or up) at the middle of a rectangle of a
// screen `width` by `height` pixels, in the touch's own coordinates (0 to 1).
inline SDL_Event finger(rt::RectF on, int width, int height, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = 1;
    e.tfinger.x = (on.x + on.w / 2) / static_cast<float>(width);
    e.tfinger.y = (on.y + on.h / 2) / static_cast<float>(height);
    e.tfinger.pressure = 1;
    return e;
}

// The first gamepad's (instance 0's) left stick moved across to a raw value.
inline SDL_Event stick(Sint16 x) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = x;
    return e;
}

}  // namespace testing_support
