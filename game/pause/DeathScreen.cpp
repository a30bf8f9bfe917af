#include "game/pause/DeathScreen.h"

#include "game/audio/PlayerSoundBank.h"
#include "game/frame/Vocabulary.h"
#include "game/levels/LevelManager.h"
#include "game/player/Hero.h"
#include "runtime/store/Store.h"

void DeathScreen::describe(rt::ClassInfo<DeathScreen>& c) {
    c.setting("gameovercanvas", &DeathScreen::gameovercanvas).required().describe("the death screen's layer");
    c.setting("pausecanvas", &DeathScreen::pausecanvas).required().describe("the pause screen's layer");
    c.setting("healthcanvas", &DeathScreen::healthcanvas).required().describe("the health display's layer");
    c.setting("canvas", &DeathScreen::canvas).required().describe("the layer of the movement and attack buttons");
    c.setting("Player", &DeathScreen::Player).required().describe("the player object, whose height is watched");
    c.field("gamecontrillerScript", &DeathScreen::gamecontrillerScript);
    c.field("postpon", &DeathScreen::postpon);
    c.field("deathscreem", &DeathScreen::deathscreem);
    c.method("NGameover", &DeathScreen::NGameover);
    c.method("SetTimeToNormal", &DeathScreen::SetTimeToNormal);
    c.method("SeeAds", &DeathScreen::SeeAds);
}

void DeathScreen::onBegin() {
    gamecontrillerScript = findByName(objname::GameControllerScript);
    deathscreem = true;
}

void DeathScreen::onFrame() {
    Gameover();
    if (playerHealth() <= 0 || Player->position().y <= -10) {
        postpon += 1;
        if (deathscreem) {
            PlayerSoundBank::PlaySound(world(), sound::death);
            deathscreem = false;
            if (rt::ObjectRef music = findByName(objname::Music)) destroy(music);
        }
    }
}

float DeathScreen::playerHealth() const { return findByName(objname::PlayerObject)->getComponent<Hero>()->health; }

// The two triggers are independent: a fall shows the screen with health left.
void DeathScreen::Gameover() {
    if (playerHealth() <= 0 && postpon > 100) showDeathScreen();
    if (Player->position().y <= -20 && postpon > 10) showDeathScreen();
}

void DeathScreen::showDeathScreen() {
    gameovercanvas->setActive(true);
    pausecanvas->setActive(false);
    healthcanvas->setActive(false);
    canvas->setActive(false);
    setTimeScale(0);
    postpon = 0;
}

void DeathScreen::NGameover() {
    if (!gameovercanvas->activeSelf()) return;
    gameovercanvas->setActive(false);
    pausecanvas->setActive(false);
    healthcanvas->setActive(true);
    canvas->setActive(true);
    setTimeScale(1);
}

// "adson" is set before the video is even asked for, so the next level start puts the
// player at the checkpoint even when no video was ready.
void DeathScreen::SeeAds() {
    store().setFloat(key::adson, 1);
    ShowAd();
}

void DeathScreen::ShowAd() {
    rt::AdNetwork& network = rt::ads(world());
    if (!network.isRewardedReady()) return;
    network.showRewarded(placement::rewardedVideo, [self = rt::Ref<DeathScreen>(selfRef())](rt::ShowResult result) {
        if (DeathScreen* g = self.get()) g->world().guarded(*g, [&] { g->HandleAdResult(result); });
    });
    store().setFloat(key::ads_nmb, store().getFloat(key::ads_nmb) + 1);
}

void DeathScreen::HandleAdResult(rt::ShowResult result) {
    switch (result) {
        case rt::ShowResult::Finished:
            gamecontrillerScript->getComponent<LevelManager>()->Loadreplay();
            setTimeScale(1);
            break;
        case rt::ShowResult::Failed:
            log().write("dfsgsthdfhhdf");
            break;
        case rt::ShowResult::Skipped:
            break;
    }
}
