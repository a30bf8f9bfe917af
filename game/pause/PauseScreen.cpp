#include "game/pause/PauseScreen.h"

void PauseScreen::describe(rt::ClassInfo<PauseScreen>& c) {
    c.setting("pausecanvas", &PauseScreen::pauseLayer).required().describe("the pause screen's layer");
    c.setting("healthcanvas", &PauseScreen::healthLayer).required().describe("the health display's layer");
    c.setting("canvas", &PauseScreen::controlsLayer).required().describe("the layer of the movement and attack buttons");
    c.method("Pause", &PauseScreen::Pause);
    c.method("NPause", &PauseScreen::unpause);
    c.method("ExtiSave", &PauseScreen::restoreTimeBeforeLeaving);
}

// The death screen is not looked at: pausing over it works, and unpausing restarts time
// although the death screen stays.
void PauseScreen::Pause() {
    if (pauseLayer->activeSelf()) return;
    pauseLayer->setActive(true);
    healthLayer->setActive(false);
    controlsLayer->setActive(false);
    setTimeScale(0);
}

void PauseScreen::unpause() {
    if (!pauseLayer->activeSelf()) return;
    pauseLayer->setActive(false);
    healthLayer->setActive(true);
    controlsLayer->setActive(true);
    setTimeScale(1);
}
