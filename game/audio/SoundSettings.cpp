#include "game/audio/SoundSettings.h"

#include "game/frame/Vocabulary.h"
#include "runtime/audio/Audio.h"
#include "runtime/store/Store.h"

// Any value but 0 and 1 leaves every player as it is.
// The world's list of sound players stands in for a walk over every object: a player
// counts when its object is active and it is the object's first live sound player.
void SoundSettings::onFrame() {
    world().audio().setGains(1 - store().getFloat(key::effectsAttenuation), 1 - store().getFloat(key::musicAttenuation));
    const float mute = store().getFloat(key::Mute);
    if (mute != 0 && mute != 1) return;
    for (rt::SoundPlayer* player : rt::soundPlayers(world())) {
        const rt::GameObject& o = player->object();
        if (!player->alive() || o.destroyed() || !o.activeInHierarchy()) continue;
        if (o.getComponent<rt::SoundPlayer>().get() == player)
            player->setEnabled(mute == 1);
    }
}
