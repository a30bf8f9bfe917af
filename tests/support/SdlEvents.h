// SDL events as the window would deliver them, for tests that feed the devices directly.
#pragma once

#include <SDL.h>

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

}  // namespace testing_support
