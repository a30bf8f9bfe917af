#include "game/pause/SettingsPanel.h"

#include <algorithm>

#include "game/frame/Vocabulary.h"
#include "runtime/input/Input.h"
#include "runtime/store/Store.h"

void SettingsPanel::describe(rt::ClassInfo<SettingsPanel>& c) {
    c.setting("panel", &SettingsPanel::panel).required().describe("the settings screen, shown by Open");
    c.setting("opener", &SettingsPanel::opener).required().describe("the screen Open hides and Close shows again");
    c.setting("controlsPanel", &SettingsPanel::controlsPanel).required().describe("the controls' screen, shown by OpenControls");
    c.setting("musicSlider", &SettingsPanel::musicSlider).required();
    c.setting("effectsSlider", &SettingsPanel::effectsSlider).required();
    c.setting("holdToFireSwitch", &SettingsPanel::holdToFireSwitch).required();
    c.setting("reducedFlashingSwitch", &SettingsPanel::reducedFlashingSwitch).required();
    c.setting("touchSizeSlider", &SettingsPanel::touchSizeSlider).required();
    c.setting("touchOpacitySlider", &SettingsPanel::touchOpacitySlider).required();
    c.setting("leftHandedSwitch", &SettingsPanel::leftHandedSwitch).required();
    c.method("Open", &SettingsPanel::Open);
    c.method("Close", &SettingsPanel::Close);
    c.method("OpenControls", &SettingsPanel::OpenControls);
    c.method("CloseControls", &SettingsPanel::CloseControls);
    c.method("MusicVolume", &SettingsPanel::MusicVolume);
    c.method("EffectsVolume", &SettingsPanel::EffectsVolume);
    c.method("HoldToFire", &SettingsPanel::HoldToFire);
    c.method("ReducedFlashing", &SettingsPanel::ReducedFlashing);
    c.method("TouchSize", &SettingsPanel::TouchSize);
    c.method("TouchOpacity", &SettingsPanel::TouchOpacity);
    c.method("LeftHanded", &SettingsPanel::LeftHanded);
}

void SettingsPanel::onBegin() { showStored(); }

namespace {
// Held to the slider's range: a store edited by hand shows its nearest setting.
void show(rt::Slider& slider, float value) { slider.value_ = std::clamp(value, slider.minValue, slider.maxValue); }
}  // namespace

void SettingsPanel::showStored() {
    const rt::Store& s = store();
    show(*musicSlider, 1 - s.getFloat(key::musicAttenuation));
    show(*effectsSlider, 1 - s.getFloat(key::effectsAttenuation));
    holdToFireSwitch->isOn_ = s.getFloat(key::holdToFire) == 1;
    reducedFlashingSwitch->isOn_ = s.getFloat(key::reducedFlashing) == 1;
    show(*touchSizeSlider, s.getFloat(key::touchSizeOffset));
    show(*touchOpacitySlider, s.getFloat(key::touchOpacityOffset));
    leftHandedSwitch->isOn_ = s.getFloat(key::leftHanded) == 1;
}

void SettingsPanel::Open() {
    showStored();
    opener->setActive(false);
    panel->setActive(true);
}

void SettingsPanel::Close() {
    panel->setActive(false);
    opener->setActive(true);
}

void SettingsPanel::OpenControls() {
    panel->setActive(false);
    controlsPanel->setActive(true);
}

// A wait for a key that was never answered ends with the screen.
void SettingsPanel::CloseControls() {
    input().stopCapture();
    controlsPanel->setActive(false);
    panel->setActive(true);
}

void SettingsPanel::MusicVolume(float volume) { store().setFloat(key::musicAttenuation, 1 - volume); }
void SettingsPanel::EffectsVolume(float volume) { store().setFloat(key::effectsAttenuation, 1 - volume); }
void SettingsPanel::HoldToFire(bool on) { store().setFloat(key::holdToFire, on ? 1.0f : 0.0f); }
void SettingsPanel::ReducedFlashing(bool on) { store().setFloat(key::reducedFlashing, on ? 1.0f : 0.0f); }
void SettingsPanel::TouchSize(float offset) { store().setFloat(key::touchSizeOffset, offset); }
void SettingsPanel::TouchOpacity(float offset) { store().setFloat(key::touchOpacityOffset, offset); }
void SettingsPanel::LeftHanded(bool on) { store().setFloat(key::leftHanded, on ? 1.0f : 0.0f); }
