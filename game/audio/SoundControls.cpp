/*
 * Connects the settings screen's controls to the store, the sounds panel's animator and the
 * player's sound bank. Switching sound writes to the store alone; MuteSounds and SoundSettings
 * read it on their frames.
 */
#include "game/audio/SoundControls.h"

#include "game/audio/PlayerSoundBank.h"
#include "game/frame/Vocabulary.h"
#include "runtime/store/Store.h"
#include "runtime/ui/Widgets.h"

void SoundControls::describe(rt::ClassInfo<SoundControls>& c) {
    c.field("active", &SoundControls::active);
    c.field("myAnimator", &SoundControls::animator);
    c.method("SDB", &SoundControls::toggleSoundPanel);
    c.method("PButton", &SoundControls::playButtonSound);
    c.method("PDoor", &SoundControls::playDoorSound);
    c.method("Togglefct", &SoundControls::soundSwitched);
}

// The switch shows the stored setting; a missing "Mute" reads 0, so a first run shows it on.
void SoundControls::onBegin() {
    if (rt::ObjectRef toggleObject = findWithTag(tag::toggle)) {
        // The object tagged as the toggle must carry an rt::Toggle, as the result is used
        // unchecked.
        rt::Toggle& toggle = *toggleObject->getComponent<rt::Toggle>();
        const float mute = store().getFloat(key::Mute);
        // The switch is touched when it disagrees with the store; values other than 0 and 1 leave
        // it alone.
        if (mute == 0 && !toggle.isOn()) toggle.setIsOn(true);
        else if (mute == 1 && toggle.isOn()) toggle.setIsOn(false);
    }
    if (rt::ObjectRef panel = findByName(objname::SoundsPanel)) animator = panel->getComponent<rt::Animator>();
}

void SoundControls::toggleSoundPanel() {
    // Without the panel the flag must not flip, or it would no longer match what the animator
    // shows.
    if (!findByName(objname::SoundsPanel)) return;
    active = !active;
    animator->setBool(param::active, active);
}

void SoundControls::playButtonSound() { PlayerSoundBank::PlaySound(world(), sound::button); }
void SoundControls::playDoorSound() { PlayerSoundBank::PlaySound(world(), sound::Door); }

// On stores 0 and off stores 1, the same mapping onBegin uses to restore the switch.
void SoundControls::soundSwitched(bool bl) { store().setFloat(key::Mute, bl ? 0.0f : 1.0f); }
