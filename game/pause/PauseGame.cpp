#include "game/pause/PauseGame.h"

void PauseGame::describe(rt::ClassInfo<PauseGame>& c) {
    c.setting("pausecanvas", &PauseGame::pausecanvas).required().describe("the pause screen's layer");
    c.setting("healthcanvas", &PauseGame::healthcanvas).required().describe("the health display's layer");
    c.setting("canvas", &PauseGame::canvas).required().describe("the layer of the movement and attack buttons");
    c.method("Pause", &PauseGame::Pause);
    c.method("NPause", &PauseGame::NPause);
    c.method("ExtiSave", &PauseGame::ExtiSave);
}

// The death screen is not looked at: pausing over it works, and unpausing restarts time
// although the death screen stays.
void PauseGame::Pause() {
    if (pausecanvas->activeSelf()) return;
    pausecanvas->setActive(true);
    healthcanvas->setActive(false);
    canvas->setActive(false);
    setTimeScale(0);
}

void PauseGame::NPause() {
    if (!pausecanvas->activeSelf()) return;
    pausecanvas->setActive(false);
    healthcanvas->setActive(true);
    canvas->setActive(true);
    setTimeScale(1);
}
