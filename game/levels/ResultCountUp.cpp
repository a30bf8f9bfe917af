#include "game/levels/ResultCountUp.h"

#include "game/audio/PickupSoundBank.h"
#include "game/frame/Vocabulary.h"
#include "game/levels/WholeNumber.h"
#include "runtime/store/Store.h"

namespace {
constexpr float kCoinStep = 2;
constexpr float kDiamondStep = 5;
constexpr float kWait = 3;  // seconds before the count starts
// Each step puts the timer here, past kWait, so the steps run one per frame; the end
// phase starts once the timer passes kEndAt, 1.5 s after the last step.
constexpr float kAfterStep = 5;
constexpr float kEndAt = 6.5f;
constexpr float kSignOn = 0.3f;     // the sign shows this long...
constexpr float kSignCycle = 0.5f;  // ...of each blink
}  // namespace

void ResultCountUp::describe(rt::ClassInfo<ResultCountUp>& c) {
    c.setting("coins", &ResultCountUp::coins).describe("shows the coin points still to count");
    c.setting("diamnds", &ResultCountUp::diamondsText).describe("shows the diamond points still to count");
    c.setting("scor", &ResultCountUp::scoreText).describe("shows the score");
    c.setting("levelUnlock", &ResultCountUp::unlockSign).describe("the sign that blinks once everything is counted");
    c.field("n", &ResultCountUp::coinPointsLeft);
    c.field("m", &ResultCountUp::diamondPointsLeft);
    c.field("s", &ResultCountUp::scoreSoFar);
    c.field("timer", &ResultCountUp::timer);
    c.field("timer2", &ResultCountUp::blinkPhase);
    c.field("end", &ResultCountUp::end);
    c.field("winsound", &ResultCountUp::winSoundDue);
}

void ResultCountUp::onBegin() {
    coinPointsLeft = store().getFloat(key::Coines) * kPointsPerCoin;
    diamondPointsLeft = store().getFloat(key::Diamonds) * kPointsPerDiamond;
    scoreSoFar = 0;
    showWhole(*scoreText, scoreSoFar);
    showWhole(*coins, coinPointsLeft);
    showWhole(*diamondsText, diamondPointsLeft);
}

void ResultCountUp::onFrame() {
    timer += deltaTime();
    if (timer > kWait) {
        if (coinPointsLeft > 0) {
            countStep(coinPointsLeft, coins, kCoinStep);
        } else if (diamondPointsLeft > 0) {
            countStep(diamondPointsLeft, diamondsText, kDiamondStep);
            winSoundDue = true;
        } else if (timer > kEndAt) {
            endPhase();
        }
    }
    if (store().getFloat(key::bestScoor1) < scoreSoFar) store().setFloat(key::bestScoor1, scoreSoFar);
}

void ResultCountUp::countStep(float& left, const rt::Ref<rt::Text>& leftText, float points) {
    left -= points;
    showWhole(*leftText, left);
    scoreSoFar += points;
    showWhole(*scoreText, scoreSoFar);
    timer = kAfterStep;
    PickupSoundBank::PlaySound(world(), sound::coin);
}

void ResultCountUp::endPhase() {
    blinkPhase += deltaTime();
    if (blinkPhase < kSignOn) unlockSign->setActive(true);
    else if (blinkPhase < kSignCycle) unlockSign->setActive(false);
    else blinkPhase = 0;  // the sign stays as it is for this one frame
    end = true;
    if (winSoundDue) {
        PickupSoundBank::PlaySound(world(), sound::LevelWin);
        winSoundDue = false;
    }
}
