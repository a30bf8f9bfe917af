/*
 * Picks one of two pictures from the stored "Mute" value each frame; the object must carry an
 * Image whenever that value is 0 or 1.
 */
#include "game/audio/SoundIcon.h"

#include "game/frame/Vocabulary.h"
#include "runtime/store/Store.h"
#include "runtime/ui/Layers.h"

void SoundIcon::describe(rt::ClassInfo<SoundIcon>& c) {
    c.setting("soundSprite", &SoundIcon::soundSprite).describe("shown while the game plays sound");
    c.setting("mutedSprite", &SoundIcon::mutedSprite).describe("shown while it is muted");
}

void SoundIcon::onFrame() {
    const float mute = store().getFloat(key::Mute);
    if (mute != 0 && mute != 1) return;
    object().getComponent<rt::Image>()->sprite = mute == 1 ? soundSprite : mutedSprite;
}
