#include "game/audio/SoundControls.h"

#include "game/audio/PlayerSoundBank.h"
#include "game/frame/Vocabulary.h"
#include "runtime/store/Store.h"
#include "runtime/ui/Widgets.h"

void SoundControls::describe(rt::ClassInfo<SoundControls>& c) {
    c.field("active", &SoundControls::active);
    c.field("myAnimator", &SoundControls::myAnimator);
    c.method("SDB", &SoundControls::SDB);
    c.method("PButton", &SoundControls::PButton);
    c.method("PDoor", &SoundControls::PDoor);
    c.method("Togglefct", &SoundControls::Togglefct);
}

// The switch shows the stored setting; a missing "Mute" reads 0, so a first run shows it on.
void SoundControls::onBegin() {
    if (rt::ObjectRef toggleObject = findWithTag(tag::toggle)) {
        rt::Toggle& toggle = *toggleObject->getComponent<rt::Toggle>();
        const float mute = store().getFloat(key::Mute);
        if (mute == 0 && !toggle.isOn()) toggle.setIsOn(true);
        else if (mute == 1 && toggle.isOn()) toggle.setIsOn(false);
    }
    if (rt::ObjectRef panel = findByName(objname::SoundsPanel)) myAnimator = panel->getComponent<rt::Animator>();
}

void SoundControls::SDB() {
    if (!findByName(objname::SoundsPanel)) return;
    active = !active;
    myAnimator->setBool(param::active, active);
}

void SoundControls::PButton() { PlayerSoundBank::PlaySound(world(), sound::button); }
void SoundControls::PDoor() { PlayerSoundBank::PlaySound(world(), sound::Door); }

void SoundControls::Togglefct(bool bl) { store().setFloat(key::Mute, bl ? 0.0f : 1.0f); }
