#include "game/levels/ResultCountUp.h"

#include "game/audio/PickupSoundBank.h"
#include "game/frame/Vocabulary.h"
#include "game/levels/WholeNumber.h"
#include "runtime/store/Store.h"

namespace {
constexpr float kPointsPerCoin = 10;
constexpr float kPointsPerDiamond = 30;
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
    c.setting("levelUnlock", &ResultCountUp::levelUnlock).describe("the sign that blinks once everything is counted");
    c.field("n", &ResultCountUp::n);
    c.field("m", &ResultCountUp::m);
    c.field("s", &ResultCountUp::s);
    c.field("timer", &ResultCountUp::timer);
    c.field("timer2", &ResultCountUp::timer2);
    c.field("end", &ResultCountUp::end);
    c.field("winsound", &ResultCountUp::winSoundDue);
}

void ResultCountUp::onBegin() {
    n = store().getFloat(key::Coines) * kPointsPerCoin;
    m = store().getFloat(key::Diamonds) * kPointsPerDiamond;
    s = 0;
    showWhole(*scoreText, s);
    showWhole(*coins, n);
    showWhole(*diamondsText, m);
}

void ResultCountUp::onFrame() {
    timer += deltaTime();
    if (timer > kWait) {
        if (n > 0) {
            countStep(n, coins, kCoinStep);
        } else if (m > 0) {
            countStep(m, diamondsText, kDiamondStep);
            winSoundDue = true;
        } else if (timer > kEndAt) {
            endPhase();
        }
    }
    if (store().getFloat(key::bestScoor1) < s) store().setFloat(key::bestScoor1, s);
}

void ResultCountUp::countStep(float& left, const rt::Ref<rt::Text>& leftText, float points) {
    left -= points;
    showWhole(*leftText, left);
    s += points;
    showWhole(*scoreText, s);
    timer = kAfterStep;
    PickupSoundBank::PlaySound(world(), sound::coin);
}

void ResultCountUp::endPhase() {
    timer2 += deltaTime();
    if (timer2 < kSignOn) levelUnlock->setActive(true);
    else if (timer2 < kSignCycle) levelUnlock->setActive(false);
    else timer2 = 0;  // the sign stays as it is for this one frame
    end = true;
    if (winSoundDue) {
        PickupSoundBank::PlaySound(world(), sound::LevelWin);
        winSoundDue = false;
    }
}
