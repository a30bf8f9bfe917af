/*
 * Turns a request for a scene into a background load in two stages. The request only notes the
 * name and sets a flag; onFrame then adds up frame time and, past 0.2 s, starts a LoadingScreen
 * routine and hides the menu. The routine keeps the pending load in its owner's async field and
 * moves the bar and the percentage on each time it is resumed.
 */
#include "game/levels/LoadingScreenManager.h"

#include "game/frame/Vocabulary.h"
#include "runtime/store/Store.h"

void LoadingScreenManager::describe(rt::ClassInfo<LoadingScreenManager>& c) {
    c.setting("loadScreenObj", &LoadingScreenManager::loadingScreen);
    c.setting("Menu", &LoadingScreenManager::menuPanel);
    c.setting("text", &LoadingScreenManager::text);
    c.setting("slider", &LoadingScreenManager::slider);
    c.field("timing", &LoadingScreenManager::timing);
    c.field("tim", &LoadingScreenManager::loadPending);
    c.field("lvel", &LoadingScreenManager::sceneToLoad);
    c.method("LoadScreenSimpl", &LoadingScreenManager::loadBehindLoadingScreen).takesSceneName();
}

void LoadingScreenManager::loadBehindLoadingScreen(const std::string& name) {
    sceneToLoad = name;
    loadPending = true;
}

void LoadingScreenManager::onFrame() {
    // Every scene with a loading screen restarts the rewarded-video count once it reached 3.
    if (store().getFloat(key::ads_nmb) >= 3) store().setFloat(key::ads_nmb, 0);
    if (!loadPending) return;
    timing += deltaTime();
    if (timing > 0.2f) {
        startLoading(sceneToLoad);
        menuPanel->setActive(false);
        loadPending = false;
    }
}

std::string LoadingScreenManager::percentText(float progress) {
    // The cast drops the fraction: 0.375 becomes 37.5 and shows as "37 %".
    return std::to_string(static_cast<int>(progress * 100)) + " %";
}

void LoadingScreenManager::startLoading(const std::string& scene) {
    world().startRoutine(*this, std::make_unique<class LoadingScreen>(*this, scene));
}

// Returning true asks to be resumed again, false ends the routine. The first call does the setup
// and then goes straight on to the first progress reading.
bool LoadingScreen::resume() {
    if (step_ == 0) {
        owner_.loadingScreen->setActive(true);
        owner_.async = owner_.world().scenes().loadAsync(scene_);
        // An unknown scene: the loading screen stays up and nothing else happens.
        if (!owner_.async) return false;
        // Without this hold the new scene could take over before the bar has been set to full
        // below.
        owner_.async->setAllowActivation(false);
        step_ = 1;
    }
    rt::PendingLoad& load = *owner_.async;
    if (load.done()) return false;
    const float progress = load.progress();
    owner_.slider->setValue(progress);
    owner_.text->setText(LoadingScreenManager::percentText(progress));
    if (progress == 0.9f) {
        owner_.slider->setValue(1);
        load.setAllowActivation(true);
    }
    return true;
}
