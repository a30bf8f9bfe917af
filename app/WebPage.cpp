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

// The page's safe-area insets in CSS pixels; the game keeps them in canvas pixels.
EMSCRIPTEN_KEEPALIVE void mirage_set_safe_area(float left, float top, float right, float bottom) {
    const auto ratio = static_cast<float>(emscripten_get_device_pixel_ratio());
    if (mirage::WindowGame* game = mirage::WindowGame::current())
        game->setSafeArea(left * ratio, top * ratio, right * ratio, bottom * ratio);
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

// The last run of a level that ended, checked, as a run file's text ("" when there is
// none yet), valid until the next call: SHARE puts it in a link.
EMSCRIPTEN_KEEPALIVE const char* mirage_last_run() {
    static std::string text;
    const mirage::WindowGame* game = mirage::WindowGame::current();
    text = game ? game->lastRunText() : std::string();
    return text.c_str();
}

// A shared run from a link: RACE starts its level with the run as the ghost, WATCH plays
// it as it was played. Empty when it starts; otherwise why not ("it was played by
// simulation version 1, this build's is 2", "the content of Game3 differs ..."), valid
// until the next call.
EMSCRIPTEN_KEEPALIVE const char* mirage_race_run(const char* run) {
    static std::string why;
    mirage::WindowGame* game = mirage::WindowGame::current();
    why = game ? game->raceRun(run ? run : "") : "the game has not started";
    return why.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* mirage_watch_run(const char* run) {
    static std::string why;
    mirage::WindowGame* game = mirage::WindowGame::current();
    why = game ? game->watchRun(run ? run : "") : "the game has not started";
    return why.c_str();
}

// The page is going away: progress to IndexedDB now.
EMSCRIPTEN_KEEPALIVE void mirage_sync_store() {
    if (mirage::WindowGame* game = mirage::WindowGame::current()) game->keepProgress();
}

}
