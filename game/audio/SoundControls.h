// The sound settings controls: the sound switch (stored under "Mute", switched on is
// 0), the sounds panel that slides in and out, and the buttons' click sounds.
#pragma once

#include "runtime/anim/Animator.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class SoundControls : public rt::Component {
public:
    static void describe(rt::ClassInfo<SoundControls>& c);
    void onBegin();

    // Slides the sounds panel in or out.
    void toggleSoundPanel();
    void playButtonSound();
    void playDoorSound();
    // The sound switch changed to bl.
    void soundSwitched(bool bl);

private:
    bool active = false;  // the sounds panel is out
    rt::Ref<rt::Animator> animator;
};
