/*
 * Connects the sound settings controls to the store, the sounds panel and the click sounds. The
 * switch only writes "Mute"; MuteSounds reads it each frame and applies it to the players.
 */
#include "game/audio/SoundButton.h"

#include "game/audio/AudioManager.h"
#include "game/frame/Vocabulary.h"
#include "runtime/store/Store.h"
#include "runtime/ui/Widgets.h"

void SoundButton::describe(rt::ClassInfo<SoundButton>& c) {
    c.field("active", &SoundButton::active);
    c.field("myAnimator", &SoundButton::myAnimator);
    c.method("SDB", &SoundButton::SDB);
    c.method("PButton", &SoundButton::PButton);
    c.method("PDoor", &SoundButton::PDoor);
    c.method("Togglefct", &SoundButton::Togglefct);
}

// The switch shows the stored setting; a missing "Mute" reads 0, so a first run shows it on.
void SoundButton::onBegin() {
    if (rt::ObjectRef toggleObject = findWithTag(tag::toggle)) {
        // An object with the toggle tag must carry a Toggle.
        rt::Toggle& toggle = *toggleObject->getComponent<rt::Toggle>();
        const float mute = store().getFloat(key::Mute);
        if (mute == 0 && !toggle.isOn()) toggle.setIsOn(true);
        else if (mute == 1 && toggle.isOn()) toggle.setIsOn(false);
    }
    if (rt::ObjectRef panel = findByName(objname::SoundsPanel)) myAnimator = panel->getComponent<rt::Animator>();
}

void SoundButton::SDB() {
    // Without a panel there is no animator to drive, so the click leaves active unchanged.
    if (!findByName(objname::SoundsPanel)) return;
    active = !active;
    myAnimator->setBool(param::active, active);
}

void SoundButton::PButton() { AudioManager::PlaySound(world(), sound::button); }
void SoundButton::PDoor() { AudioManager::PlaySound(world(), sound::Door); }

// Switch on stores 0, the value at which MuteSounds disables the players; off stores 1, which
// enables them.
void SoundButton::Togglefct(bool bl) { store().setFloat(key::Mute, bl ? 0.0f : 1.0f); }
