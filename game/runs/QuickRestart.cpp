/*
 * Puts the store and the time scale back to a starting state, then loads the level's scene again.
 */
#include "game/runs/QuickRestart.h"

#include <algorithm>
#include <string>

#include "game/frame/Vocabulary.h"
#include "runtime/content/SceneManager.h"
#include "runtime/store/Store.h"

void QuickRestart::describe(rt::ClassInfo<QuickRestart>& c) {
    c.setting("level", &QuickRestart::level).describe("the level's number, 1 to 14");
    c.method("Restart", &QuickRestart::Restart);
}

void QuickRestart::Restart() {
    store().setFloat(key::adson, 0);  // a fresh start, not a continue
    setTimeScale(1);
    // An out-of-range number still loads a level: 0 gives level 1, and one above kLevels gives the
    // last.
    scenes().load(std::string(scene::level(std::clamp(level, 1, scene::kLevels))));
}
