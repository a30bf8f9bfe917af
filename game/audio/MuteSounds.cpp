/*
 * Pushes the stored sound settings to the audio system and the sound players on each frame.
 */
#include "game/audio/MuteSounds.h"

#include "game/frame/Vocabulary.h"
#include "runtime/audio/Audio.h"
#include "runtime/store/Store.h"

// Any value but 0 and 1 leaves every player as it is.
void MuteSounds::onFrame() {
    // Set before the mute test, so the gains follow the store whatever "Mute" holds.
    world().audio().setGains(1 - store().getFloat(key::effectsAttenuation), 1 - store().getFloat(key::musicAttenuation));
    world().allObjects(objects_);
    const float mute = store().getFloat(key::Mute);
    if (mute != 0 && mute != 1) return;
    for (const rt::ObjectRef& o : objects_)
        if (rt::Ref<rt::SoundPlayer> player = o->getComponent<rt::SoundPlayer>()) player->setEnabled(mute == 1);
}
