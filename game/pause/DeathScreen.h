// The death screen: watches the player's health and height, plays the death sound once,
// removes the level music and, a number of frames later, shows the death screen and
// stops time. A watched rewarded video reloads the level at the last checkpoint.
//
// The delay counts onFrame calls, not seconds: onFrame keeps running at time scale 0.
#pragma once

#include "runtime/ads/Ads.h"
#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"

class DeathScreen : public rt::Component {
public:
    static void describe(rt::ClassInfo<DeathScreen>& c);

    void onBegin();
    void onFrame();

    // The frame test that shows the death screen.
    void checkDeath();
    // On-screen controls.
    void hideDeathScreen();
    void SetTimeToNormal() { setTimeScale(1); }
    void watchRewardedVideo();
    void ShowAd();
    void HandleAdResult(rt::ShowResult result);

    // --- fields, in their declared order ---
    rt::ObjectRef deathLayer;
    rt::ObjectRef pauseLayer;
    rt::ObjectRef healthLayer;
    rt::ObjectRef controlsLayer;  // the on-screen movement and attack buttons
    rt::ObjectRef Player;
    rt::ObjectRef levelManagerObject;  // carries the LevelManager
    float dyingFrames = 0;                   // frames counted while dying
    bool deathSoundDue = false;            // the death sound is still to play

private:
    float playerHealth() const;
    void showDeathScreen();
};
