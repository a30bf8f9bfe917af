/*
 * Keeps the settings widgets and the store in step: showStored copies stored values into the
 * widgets, and the setter methods write a changed value straight back. onBegin first builds two
 * more switches that borrow the look of an existing one, then fills in the whole panel. Opening
 * and closing swap which screen is active, with the controls' screen reached from the settings
 * panel and returning to it.
 */
#include "game/pause/SettingsPanel.h"

#include <algorithm>
#include <vector>

#include "game/frame/Vocabulary.h"
#include "game/runs/MadeUi.h"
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
    c.method("ShowSpeedrunClock", &SettingsPanel::ShowSpeedrunClock);
    c.method("ShowGhost", &SettingsPanel::ShowGhost);
}

void SettingsPanel::onBegin() {
    // The switches have to exist before showStored runs, or it would skip them and they would not
    // show their stored state until the next Open.
    addRaceSwitches();
    showStored();
}

namespace {
// Held to the slider's range: a store edited by hand shows its nearest setting.
void show(rt::Slider& slider, float value) { slider.value_ = std::clamp(value, slider.minValue, slider.maxValue); }
}  // namespace

void SettingsPanel::showStored() {
    const rt::Store& s = store();
    // The store holds how much is taken off the volume: a stored 0.25 puts the slider at 0.75, and
    // MusicVolume turns 0.75 back into 0.25.
    show(*musicSlider, 1 - s.getFloat(key::musicAttenuation));
    show(*effectsSlider, 1 - s.getFloat(key::effectsAttenuation));
    holdToFireSwitch->isOn_ = s.getFloat(key::holdToFire) == 1;
    reducedFlashingSwitch->isOn_ = s.getFloat(key::reducedFlashing) == 1;
    show(*touchSizeSlider, s.getFloat(key::touchSizeOffset));
    show(*touchOpacitySlider, s.getFloat(key::touchOpacityOffset));
    leftHandedSwitch->isOn_ = s.getFloat(key::leftHanded) == 1;
    // The two race switches stay empty when addRaceSwitches returns early, so they are tested
    // before use.
    if (speedrunClockSwitch_) speedrunClockSwitch_->isOn_ = s.getFloat(key::speedrunClock) == 1;
    // The ghost counts as on until the player turns it off: a missing key shows as on, a stored 0
    // as off.
    if (ghostSwitch_) ghostSwitch_->isOn_ = !s.has(key::ghost) || s.getFloat(key::ghost) == 1;
}

void SettingsPanel::addRaceSwitches() {
    const rt::Toggle& like = *reducedFlashingSwitch;
    // The new row goes into the same parent as the reduced flashing switch; without a parent
    // nothing is added.
    rt::GameObject* body = like.object().parent();
    if (!body) return;
    // The label's look is that of the row's label above, the last text before its switch.
    const rt::Text* labelLike = nullptr;
    // Relies on the order of the children: the walk stops at the switch itself, so labelLike ends
    // as the closest text before it. If there is none it stays null and the new labels keep their
    // own colour.
    for (rt::GameObject* o : body->children()) {
        if (o == &like.object()) break;
        if (rt::Text* t = o->getComponent<rt::Text>().get()) labelLike = t;
    }
    // One row under the lowest row of switches and sliders, as far below it as the rows
    // are apart (at most 76 reference pixels, to stay clear of the buttons at the bottom).
    std::vector<float> rows;
    // Children that carry a toggle or slider mark the rows; labels and buttons are left out, as
    // their heights would spoil the spacing.
    for (rt::GameObject* o : body->children())
        if (const rt::UiRect* rect = o->getComponent<rt::UiRect>().get())
            if (o->getComponent<rt::Toggle>() || o->getComponent<rt::Slider>()) rows.push_back(rect->position.y);
    if (rows.empty()) return;
    std::sort(rows.begin(), rows.end());
    // The smallest y is the lowest row. With rows at -200 and -140 the new one lands at -260; with
    // -200 and -100 the gap of 100 is cut to 76, giving -276. A lone row also uses 76. The two
    // lowest widgets must differ in height, as equal ones give a gap of 0.
    const float kRowY = rows[0] - (rows.size() > 1 ? std::min(rows[1] - rows[0], 76.0f) : 76.0f);
    constexpr float kSize = 40;
    // Makes a label and its switch at the shared height kRowY, so the two calls below differ only
    // in names, horizontal places and label width.
    const auto row = [&](const char* name, const char* label, float labelX, float labelWidth, float switchX,
                         const char* method) {
        rt::Text& t = madeui::text(*body, std::string(name) + " Label", {{0.5f, 0.5f}, {0, 0.5f}, {labelX, kRowY}, {labelWidth, 60}}, kSize);
        t.setText(label);
        t.align = 0;
        if (labelLike) t.color = labelLike->color;
        rt::GameObject& o = madeui::object(*body, name, {{0.5f, 0.5f}, {0, 0.5f}, {switchX, kRowY}, {120, 60}});
        rt::Toggle& toggle = world().addComponent<rt::Toggle>(o);
        toggle.onSprite = like.onSprite;
        toggle.offSprite = like.offSprite;
        // The handler is given by name, and both names passed below are ones describe registers,
        // so a rename has to be made in both places.
        toggle.onChanged = madeui::call<SettingsPanel>(object(), method, true);
        madeui::done(o);
        return rt::Ref<rt::Toggle>(toggle.selfRef());
    };
    // The clock's switch stands in the column of the switches above, so Down reaches it;
    // the ghost's right beside it, with its label after it, so Right does.
    speedrunClockSwitch_ = row("Speedrun Clock", "SPEEDRUN CLOCK", -400, 450, 60, "ShowSpeedrunClock");
    ghostSwitch_ = row("Ghost", "GHOST", 320, 110, 190, "ShowGhost");
}

void SettingsPanel::Open() {
    // Refreshed before the panel appears, so values stored elsewhere since the last showing are
    // picked up.
    showStored();
    opener->setActive(false);
    panel->setActive(true);
}

// Nothing is saved here, since each setter has already stored its change.
void SettingsPanel::Close() {
    panel->setActive(false);
    opener->setActive(true);
}

void SettingsPanel::OpenControls() {
    // The opener stays hidden here; CloseControls goes back to the settings panel, not to the
    // opener.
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
void SettingsPanel::ShowSpeedrunClock(bool on) { store().setFloat(key::speedrunClock, on ? 1.0f : 0.0f); }
void SettingsPanel::ShowGhost(bool on) { store().setFloat(key::ghost, on ? 1.0f : 0.0f); }
