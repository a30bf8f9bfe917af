/*
 * Offers the stored level only if its name is a known one, then on a press reads the name again,
 * flags the checkpoint and starts the load.
 */
#include "game/levels/ContinueButton.h"

#include "game/frame/Vocabulary.h"
#include "game/levels/LoadingScreenManager.h"
#include "runtime/store/Store.h"

void ContinueButton::describe(rt::ClassInfo<ContinueButton>& c) {
    c.setting("loader", &ContinueButton::loader).required().describe("the object carrying the LoadingScreenManager");
    c.method("Continue", &ContinueButton::Continue);
}

void ContinueButton::onBegin() {
    if (!scene::isLevel(store().getString(key::resumeLevel))) object().setActive(false);
}

void ContinueButton::Continue() {
    const std::string level = store().getString(key::resumeLevel);
    if (!scene::isLevel(level)) return;
    // The level's own start puts the player at the checkpoint and clears it again.
    if (store().getFloat(key::resumeCheckpoint) == 1) store().setFloat(key::adson, 1);
    // The flag must be stored before this load, since the level's start reads it.
    loader->getComponent<LoadingScreenManager>()->loadBehindLoadingScreen(level);
}
