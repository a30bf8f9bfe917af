/*
 * Adds up frame time to the restart mark, then plays the music and zeroes the timer.
 */
#include "game/audio/MusicPlayer.h"

void MusicPlayer::onBegin() {
    time = timing_.start;
    musicPlayer->setClip(musicClip);
}

void MusicPlayer::onFrame() {
    time += deltaTime();
    if (time >= timing_.restart && (!timing_.waitsForEnabled || musicPlayer->enabled())) {
        musicPlayer->play();
        time = 0;
    }
}
