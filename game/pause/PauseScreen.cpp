#include "game/pause/PauseScreen.h"

void PauseScreen::describe(rt::ClassInfo<PauseScreen>& c) {
    c.setting("pausecanvas", &PauseScreen::pausecanvas).required().describe("the pause screen's layer");
    c.setting("healthcanvas", &PauseScreen::healthcanvas).required().describe("the health display's layer");
    c.setting("canvas", &PauseScreen::canvas).required().describe("the layer of the movement and attack buttons");
    c.method("Pause", &PauseScreen::Pause);
    c.method("NPause", &PauseScreen::unpause);
    c.method("ExtiSave", &PauseScreen::restoreTimeBeforeLeaving);
}

// The death screen is not looked at: pausing over it works, and unpausing restarts time
// although the death screen stays.
void PauseScreen::Pause() {
    if (pausecanvas->activeSelf()) return;
    pausecanvas->setActive(true);
    healthcanvas->setActive(false);
    canvas->setActive(false);
    setTimeScale(0);
}

void PauseScreen::unpause() {
    if (!pausecanvas->activeSelf()) return;
    pausecanvas->setActive(false);
    healthcanvas->setActive(true);
    canvas->setActive(true);
    setTimeScale(1);
}
