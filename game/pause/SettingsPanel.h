// The settings screen, over the title menu or the pause screen: it hides the screen it
// was opened from, shows the stored settings on its widgets, and writes every change to
// the store at once, where the game reads it (SoundSettings the volumes, Hero the
// fire control and the hurt blink, game/runs the speedrun clock and the ghost,
// TouchControlsLook the on-screen controls, the
// window's devices the keys and buttons of the controls' screen, ControlBinding rows).
// Close shows the screen it came from again.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/ui/Widgets.h"

class SettingsPanel : public rt::Component {
public:
    static void describe(rt::ClassInfo<SettingsPanel>& c);
    void onBegin();

    void Open();
    void Close();
    // The controls' own screen, over this one, and back.
    void OpenControls();
    void CloseControls();
    // Slider values 0 to 1; switches on or off.
    void MusicVolume(float volume);
    void EffectsVolume(float volume);
    void HoldToFire(bool on);
    void ReducedFlashing(bool on);
    // Offsets from the controls' own size and opacity (TouchControlsLook's ranges).
    void TouchSize(float offset);
    void TouchOpacity(float offset);
    void LeftHanded(bool on);
    void ShowSpeedrunClock(bool on);
    void ShowGhost(bool on);

    rt::ObjectRef panel;   // the settings screen, hidden until Open
    rt::ObjectRef opener;  // the screen it was opened from
    rt::ObjectRef controlsPanel;  // the keys and gamepad buttons (ControlBinding rows)
    rt::Ref<rt::Slider> musicSlider;
    rt::Ref<rt::Slider> effectsSlider;
    rt::Ref<rt::Toggle> holdToFireSwitch;
    rt::Ref<rt::Toggle> reducedFlashingSwitch;
    rt::Ref<rt::Slider> touchSizeSlider;
    rt::Ref<rt::Slider> touchOpacitySlider;
    rt::Ref<rt::Toggle> leftHandedSwitch;

private:
    // The widgets show the store, without calling back into it.
    void showStored();
    // The racing switches: one row made under the others, like them, outside the
    // simulation (no scene's data, so the levels and their runs stay as they are).
    void addRaceSwitches();

    rt::Ref<rt::Toggle> speedrunClockSwitch_;
    rt::Ref<rt::Toggle> ghostSwitch_;
};
