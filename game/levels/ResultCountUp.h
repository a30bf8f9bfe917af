// The result screen's count-up. It reads the level's coins and diamonds from the store,
// waits three seconds, then turns them into score one step per frame (coin points by 2,
// then diamond points by 5), keeps the best score in the store, and once everything is
// counted blinks the "level unlocked" sign and sets `end` for the menu panel.
#pragma once

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/ui/Widgets.h"

class ResultCountUp : public rt::Component {
public:
    static void describe(rt::ClassInfo<ResultCountUp>& c);
    void onBegin();
    void onFrame();

    bool end = false;  // the count-up has finished

    // The points a coin and a diamond count for: the level's score is what they add up to.
    static constexpr float kPointsPerCoin = 10;
    static constexpr float kPointsPerDiamond = 30;

private:
    // One count step: `points` move from what is left on one line to the score.
    void countStep(float& left, const rt::Ref<rt::Text>& leftText, float points);
    void endPhase();

    rt::Ref<rt::Text> coins;
    rt::Ref<rt::Text> diamondsText;
    rt::Ref<rt::Text> scoreText;
    rt::ObjectRef unlockSign;
    float coinPointsLeft = 0;     // coin points still to count
    float diamondPointsLeft = 0;  // diamond points still to count
    float scoreSoFar = 0;         // score counted so far
    float timer = 0;              // seconds since the screen began; each step moves it to 5
    float blinkPhase = 0;         // seconds
    bool winSoundDue = false;     // diamonds were counted and the win sound is still to play
};
