// SDL's mouse and finger events as UiSystem pointers.
#include <SDL.h>

#include "runtime/ui/UiSystem.h"

namespace rt {

namespace {

// Mouse positions are in window coordinates, which on a high-density display are not
// the screen's pixels.
Vec2 mousePoint(Uint32 windowId, int x, int y, const World::Screen& screen) {
    // w and h stay 0 when the id matches no window. The position then passes through unscaled,
    // which also keeps the division below from meeting a zero.
    int w = 0, h = 0;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
    if (w <= 0 || h <= 0) return {static_cast<float>(x), static_cast<float>(y)};
    // In a window 800 wide showing a screen 1600 pixels wide, x 100 becomes 200.
    return {static_cast<float>(x) * static_cast<float>(screen.width) / static_cast<float>(w),
            static_cast<float>(y) * static_cast<float>(screen.height) / static_cast<float>(h)};
}

}  // namespace

bool UiSystem::handle(const SDL_Event& e) {
    const World::Screen& screen = world_.screen();
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            Vec2 p = mousePoint(e.button.windowID, e.button.x, e.button.y, screen);
            return e.type == SDL_MOUSEBUTTONDOWN ? pointerDown(kMouse, p.x, p.y) : pointerUp(kMouse, p.x, p.y);
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            Vec2 p = mousePoint(e.motion.windowID, e.motion.x, e.motion.y, screen);
            return pointerMove(kMouse, p.x, p.y);
        }
        // SDL gives finger positions as fractions of the window, so they need no window size, only
        // the screen's: 0.25 across a screen 1920 wide is pixel 480. The finger id goes through
        // unchanged, since it is what ties a later move or up to its down.
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            float x = e.tfinger.x * static_cast<float>(screen.width);
            float y = e.tfinger.y * static_cast<float>(screen.height);
            if (e.type == SDL_FINGERDOWN) return pointerDown(e.tfinger.fingerId, x, y);
            if (e.type == SDL_FINGERUP) return pointerUp(e.tfinger.fingerId, x, y);
            return pointerMove(e.tfinger.fingerId, x, y);
        }
        // Reported as unused even after cancelling, so the caller can still act on the loss of
        // focus itself.
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) cancelPointers();
            return false;
        default:
            return false;
    }
}

}  // namespace rt
