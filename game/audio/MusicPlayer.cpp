/*
 * Runs the music clock: starting at 30.0 with a restart at 30.6 gives a first play after 0.6 s.
 */
#include "game/audio/MusicPlayer.h"

void MusicPlayer::onBegin() {
    time = timing_.start;
    MusicSource->setClip(MusicClip);
}

void MusicPlayer::onFrame() {
    time += deltaTime();
    // A held-back clock keeps counting, so the music starts on the first frame its player is
    // enabled.
    if (time >= timing_.restart && (!timing_.waitsForEnabled || MusicSource->enabled())) {
        MusicSource->play();
        time = 0;
    }
}
