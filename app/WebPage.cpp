// The functions the web page calls (web/page.js through Module._name), in the browser
// build only. Each acts on the game that is open and does nothing before it opens.
#include <emscripten.h>

#include <string>

#include "app/Play.h"

extern "C" {

// The game's state as JSON text, valid until the next call (web/README-dev.md).
EMSCRIPTEN_KEEPALIVE const char* mirage_state_json() {
    static std::string text;
    if (mirage::WindowGame* game = mirage::WindowGame::current()) game->writeState(text);
    else text = "{}";
    return text.c_str();
}

// The page's safe-area insets in CSS pixels; the game keeps them in the screen's pixels.
EMSCRIPTEN_KEEPALIVE void mirage_set_safe_area(float left, float top, float right, float bottom) {
    if (mirage::WindowGame* game = mirage::WindowGame::current()) game->setSafeArea(left, top, right, bottom);
}

// 0: the page was hidden, the phone turned upright or the back gesture came; 1: back.
EMSCRIPTEN_KEEPALIVE void mirage_focus(int hasFocus) {
    if (mirage::WindowGame* game = mirage::WindowGame::current()) game->setFocus(hasFocus != 0);
}

// 1 while the screen is upright as the game takes it: the page then lays its overlay over
// the game and pauses it (web/page.js asks after every frame).
EMSCRIPTEN_KEEPALIVE int mirage_upright() {
    const mirage::WindowGame* game = mirage::WindowGame::current();
    return game && game->upright() ? 1 : 0;
}

// The page is going away: progress to IndexedDB now.
EMSCRIPTEN_KEEPALIVE void mirage_sync_store() {
    if (mirage::WindowGame* game = mirage::WindowGame::current()) game->keepProgress();
}

}
