/*
 * Two kinds of death are watched, no health left and a fall, and postpon counts the frames in
 * which either holds. Once the count is high enough the death screen replaces the other layers and
 * stops time, and NGameover reverses that. SeeAds goes through ShowAd to HandleAdResult, where a
 * finished video replays the level. That replay uses the object found in onBegin, so onBegin has
 * to run first.
 */
#include "game/pause/GameOver.h"

#include "game/audio/AudioManager.h"
#include "game/frame/Vocabulary.h"
#include "game/levels/LevelManager.h"
#include "game/player/PlayerScript.h"
#include "runtime/store/Store.h"

void GameOver::describe(rt::ClassInfo<GameOver>& c) {
    c.setting("gameovercanvas", &GameOver::gameovercanvas).required().describe("the death screen's layer");
    c.setting("pausecanvas", &GameOver::pausecanvas).required().describe("the pause screen's layer");
    c.setting("healthcanvas", &GameOver::healthcanvas).required().describe("the health display's layer");
    c.setting("canvas", &GameOver::canvas).required().describe("the layer of the movement and attack buttons");
    c.setting("Player", &GameOver::Player).required().describe("the player object, whose height is watched");
    c.field("gamecontrillerScript", &GameOver::gamecontrillerScript);
    c.field("postpon", &GameOver::postpon);
    c.field("deathscreem", &GameOver::deathscreem);
    c.method("NGameover", &GameOver::NGameover);
    c.method("SetTimeToNormal", &GameOver::SetTimeToNormal);
    c.method("SeeAds", &GameOver::SeeAds);
}

void GameOver::onBegin() {
    gamecontrillerScript = findByName(objname::GameControllerScript);
    deathscreem = true;
}

void GameOver::onFrame() {
    // Runs before this frame is counted. With health gone, postpon reaches 101 in the 101st frame
    // and the screen comes in the 102nd.
    Gameover();
    // A fall counts from y = -10 although the screen waits for -20, so the sound starts during the
    // drop and the short delay can pass on the way down.
    if (playerHealth() <= 0 || Player->position().y <= -10) {
        postpon += 1;
        // deathscreem is true until the first death is noticed, which keeps the sound from
        // starting again in every frame that follows.
        if (deathscreem) {
            AudioManager::PlaySound(world(), sound::death);
            deathscreem = false;
            if (rt::ObjectRef music = findByName(objname::Music)) destroy(music);
        }
    }
}

float GameOver::playerHealth() const { return findByName(objname::PlayerObject)->getComponent<PlayerScript>()->healt; }

// The two triggers are independent: a fall shows the screen with health left.
void GameOver::Gameover() {
    if (playerHealth() <= 0 && postpon > 100) showDeathScreen();
    if (Player->position().y <= -20 && postpon > 10) showDeathScreen();
}

void GameOver::showDeathScreen() {
    gameovercanvas->setActive(true);
    pausecanvas->setActive(false);
    healthcanvas->setActive(false);
    canvas->setActive(false);
    setTimeScale(0);
    // The count starts over, so while the player still counts as dead the screen is set again only
    // after another full delay.
    postpon = 0;
}

void GameOver::NGameover() {
    // Acts only while the death screen is up, so a call at another time leaves the layers and the
    // time scale alone.
    if (!gameovercanvas->activeSelf()) return;
    gameovercanvas->setActive(false);
    pausecanvas->setActive(false);
    healthcanvas->setActive(true);
    canvas->setActive(true);
    setTimeScale(1);
}

// "adson" is set before the video is even asked for, so the next level start puts the
// player at the checkpoint even when no video was ready.
void GameOver::SeeAds() {
    store().setFloat(key::adson, 1);
    ShowAd();
}

void GameOver::ShowAd() {
    rt::AdNetwork& network = rt::ads(world());
    // With no video ready, nothing is shown and ads_nmb stays the same.
    if (!network.isRewardedReady()) return;
    // The result comes through a callback that may outlive this object, so it holds a reference,
    // looks the object up again and drops the result if it is gone.
    network.showRewarded(placement::rewardedVideo, [self = rt::Ref<GameOver>(selfRef())](rt::ShowResult result) {
        if (GameOver* g = self.get()) g->world().guarded(*g, [&] { g->HandleAdResult(result); });
    });
    // Counts the videos asked for, whatever their result turns out to be.
    store().setFloat(key::ads_nmb, store().getFloat(key::ads_nmb) + 1);
}

void GameOver::HandleAdResult(rt::ShowResult result) {
    switch (result) {
        case rt::ShowResult::Finished:
            gamecontrillerScript->getComponent<LevelManager>()->Loadreplay();
            // Undoes the time scale of 0 set by showDeathScreen.
            setTimeScale(1);
            break;
        case rt::ShowResult::Failed:
            log().write("dfsgsthdfhhdf");
            break;
        // A skipped video changes nothing here, so the death screen stays up and time stays
        // stopped.
        case rt::ShowResult::Skipped:
            break;
    }
}
