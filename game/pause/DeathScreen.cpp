/*
 * Counts the frames in which the hero is out of health or at height -10 or below, and swaps the
 * play layers for the death screen once the count passes a limit. The first such frame also plays
 * the sound and destroys the music object. A rewarded video can then be shown, and its result
 * returns through a callback; only a finished one reloads the level. onBegin has to run first, as
 * it arms the sound and finds the object used for the reload.
 */
#include "game/pause/DeathScreen.h"

#include "game/audio/PlayerSoundBank.h"
#include "game/frame/Vocabulary.h"
#include "game/levels/LevelManager.h"
#include "game/player/Hero.h"
#include "runtime/store/Store.h"

void DeathScreen::describe(rt::ClassInfo<DeathScreen>& c) {
    c.setting("gameovercanvas", &DeathScreen::deathLayer).required().describe("the death screen's layer");
    c.setting("pausecanvas", &DeathScreen::pauseLayer).required().describe("the pause screen's layer");
    c.setting("healthcanvas", &DeathScreen::healthLayer).required().describe("the health display's layer");
    c.setting("canvas", &DeathScreen::controlsLayer).required().describe("the layer of the movement and attack buttons");
    c.setting("Player", &DeathScreen::Player).required().describe("the player object, whose height is watched");
    c.field("gamecontrillerScript", &DeathScreen::levelManagerObject);
    c.field("postpon", &DeathScreen::dyingFrames);
    c.field("deathscreem", &DeathScreen::deathSoundDue);
    c.method("NGameover", &DeathScreen::hideDeathScreen);
    c.method("SetTimeToNormal", &DeathScreen::SetTimeToNormal);
    c.method("SeeAds", &DeathScreen::watchRewardedVideo);
}

void DeathScreen::onBegin() {
    levelManagerObject = findByName(objname::GameControllerScript);
    deathSoundDue = true;
}

void DeathScreen::onFrame() {
    // The check comes before the count goes up, so from 0 a death by lost health shows the screen
    // on frame 102, the first to find dyingFrames at 101.
    checkDeath();
    if (playerHealth() <= 0 || Player->position().y <= -10) {
        dyingFrames += 1;
        if (deathSoundDue) {
            PlayerSoundBank::PlaySound(world(), sound::death);
            deathSoundDue = false;
            if (rt::ObjectRef music = findByName(objname::Music)) destroy(music);
        }
    }
}

float DeathScreen::playerHealth() const { return findByName(objname::PlayerObject)->getComponent<Hero>()->health.points; }

// The two triggers are independent: a fall shows the screen with health left.
void DeathScreen::checkDeath() {
    if (playerHealth() <= 0 && dyingFrames > 100) showDeathScreen();
    // A fall starts counting at -10 but waits for -20, with more than 10 frames counted by then.
    if (Player->position().y <= -20 && dyingFrames > 10) showDeathScreen();
}

void DeathScreen::showDeathScreen() {
    deathLayer->setActive(true);
    pauseLayer->setActive(false);
    healthLayer->setActive(false);
    controlsLayer->setActive(false);
    setTimeScale(0);
    dyingFrames = 0;
}

void DeathScreen::hideDeathScreen() {
    // Without this test a call while the pause screen is up would restart time and bring the
    // controls back.
    if (!deathLayer->activeSelf()) return;
    deathLayer->setActive(false);
    pauseLayer->setActive(false);
    healthLayer->setActive(true);
    controlsLayer->setActive(true);
    setTimeScale(1);
}

// "adson" is set before the video is even asked for, so the next level start puts the
// player at the checkpoint even when no video was ready.
void DeathScreen::watchRewardedVideo() {
    store().setFloat(key::adson, 1);
    ShowAd();
}

void DeathScreen::ShowAd() {
    rt::AdNetwork& network = rt::ads(world());
    // With no video ready nothing is shown and ads_nmb stays as it is.
    if (!network.isRewardedReady()) return;
    // The video can outlast this component, so the callback holds a Ref and does nothing once the
    // component is gone.
    network.showRewarded(placement::rewardedVideo, [self = rt::Ref<DeathScreen>(selfRef())](rt::ShowResult result) {
        if (DeathScreen* g = self.get()) g->world().guarded(*g, [&] { g->HandleAdResult(result); });
    });
    store().setFloat(key::ads_nmb, store().getFloat(key::ads_nmb) + 1);
}

void DeathScreen::HandleAdResult(rt::ShowResult result) {
    switch (result) {
        case rt::ShowResult::Finished:
            levelManagerObject->getComponent<LevelManager>()->reloadLevel();
            // Undoes the time scale of 0 set by showDeathScreen; the other results leave it
            // untouched.
            setTimeScale(1);
            break;
        case rt::ShowResult::Failed:
            log().write("dfsgsthdfhhdf");
            break;
        case rt::ShowResult::Skipped:
            break;
    }
}
