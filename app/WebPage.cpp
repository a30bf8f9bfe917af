// The functions the web page calls (web/page.js through Module._name), in the browser
// build only, and the page's side of app/Page.h. Each acts on the game that is open and
// does nothing before it opens.
#include <emscripten.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Page.h"
#include "app/Play.h"
#include "app/ProgressFiles.h"
#include "game/frame/Vocabulary.h"
#include "game/runs/LevelRuns.h"
#include "game/transfer/ImportPlan.h"
#include "runtime/host/RunFile.h"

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

// 1 while the screen is upright as the game takes it (its turn-your-phone hint's rule);
// the page's state probe reports it.
EMSCRIPTEN_KEEPALIVE int mirage_upright() {
    const mirage::WindowGame* game = mirage::WindowGame::current();
    return game && game->upright() ? 1 : 0;
}

// The back gesture: 1 when the game took it (the page then keeps the player on it), 0
// when it leaves the game (the main menu).
EMSCRIPTEN_KEEPALIVE int mirage_back() {
    mirage::WindowGame* game = mirage::WindowGame::current();
    return game && game->back() ? 1 : 0;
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

// A test's hook (web/README-dev.md): the level starts afresh and the input script plays
// from its run's first frame, as a player's input, with progress and runs kept as the
// player's. Empty when it starts; otherwise why not. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* mirage_play_level(const char* scene, const char* script) {
    static std::string why;
    mirage::WindowGame* game = mirage::WindowGame::current();
    why = game ? game->playLevel(scene ? scene : "", script ? script : "") : "the game has not started";
    return why.c_str();
}

// The page is going away: progress to IndexedDB now.
EMSCRIPTEN_KEEPALIVE void mirage_sync_store() {
    if (mirage::WindowGame* game = mirage::WindowGame::current()) game->keepProgress();
}

}

// ------------------------------------------------------------------ what the game hands the page

namespace mirage::page {

bool present() { return true; }

void offerDownload(const std::string& fileName, const std::string& text, const std::string& storeOnly) {
    EM_ASM({ if (Module.mirageOfferDownload) Module.mirageOfferDownload(UTF8ToString($0), UTF8ToString($1), UTF8ToString($2)); },
           fileName.c_str(), text.c_str(), storeOnly.c_str());
}

void askForProgressFile() {
    EM_ASM({ if (Module.mirageAskForProgress) Module.mirageAskForProgress(); });
}

bool shareRun(const std::string& runText, std::string& message) {
    EM_ASM({ if (Module.mirageShareRun) Module.mirageShareRun(UTF8ToString($0)); }, runText.c_str());
    message = "A LINK TO THE RUN IS MADE ON THE PAGE.";
    return true;
}

}  // namespace mirage::page

// ------------------------------------------------------------------ what the page hands the game

extern "C" {

// A progress file, or the text of a pasted code, given on the page (`from` names it in
// messages): "" when the game's panel now shows it and asks to import, otherwise why it
// was refused (the panel says it too). Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* mirage_give_progress(const char* bytes, int size, const char* from) {
    static std::string answer;
    mirage::WindowGame* game = mirage::WindowGame::current();
    mirage::ProgressFiles* files = game ? game->progressFiles() : nullptr;
    if (!files) answer = "the game is not ready to import progress";
    else if (files->give({bytes, static_cast<std::size_t>(size)}, from)) answer.clear();
    else answer = files->refusal();
    return answer.c_str();
}

// What a shared run holds, as JSON text: {"scene", "level" (1 to 14), "time" (m:ss.cc to
// the goal flag, "" when it did not finish), "player", "refused"} where "refused" says why
// this build cannot race or watch it ("" when it can), or {"error"} when the text is no run
// file of a level. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* mirage_describe_run(const char* bytes, int size) {
    static std::string answer;
    nlohmann::json out;
    rt::Run run;
    std::string error;
    mirage::WindowGame* game = mirage::WindowGame::current();
    const mirage::ProgressFiles* files = game ? game->progressFiles() : nullptr;
    const auto& levels = scene::kLevelScenes;
    if (!files) {
        out["error"] = "the game is not ready";
    } else if (!rt::parseRun({bytes, static_cast<std::size_t>(size)}, "the shared run", run, error)) {
        out["error"] = error;
    } else if (const auto at = std::find(levels.begin(), levels.end(), run.scene); at == levels.end()) {
        out["error"] = "the shared run is of '" + run.scene + "', which is no level";
    } else {
        std::string why;
        const int steps = finishSteps(run);
        out = {{"scene", run.scene},
               {"level", at - levels.begin() + 1},
               {"time", steps >= 0 ? formatSteps(steps, run.step) : ""},
               {"player", run.player},
               {"refused", files->raceable(run, why) ? "" : why}};
    }
    answer = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return answer.c_str();
}

}
