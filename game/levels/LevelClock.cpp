#include "game/levels/LevelClock.h"

#include <cmath>

#include "game/frame/Vocabulary.h"
#include "game/levels/WholeNumber.h"
#include "game/player/Hero.h"

namespace {
// Health lost in every frame once the limit is reached: it counts frames, not seconds,
// so it goes on while the game is paused.
constexpr float kDrainPerFrame = 0.5f;
}  // namespace

void LevelClock::describe(rt::ClassInfo<LevelClock>& c) {
    c.field("startTime", &LevelClock::startTime);
    c.field("min1", &LevelClock::min1);
    c.field("min2", &LevelClock::min2);
    c.field("sec2", &LevelClock::sec2);
    c.setting("maxmin", &LevelClock::maxmin).describe("time limit, compared with the minutes units digit");
    c.setting("timeoff", &LevelClock::timeoff).describe("the limit as shown after \" / \"");
    c.setting("timedesplay", &LevelClock::clockText).required().describe("the clock text");
}

void LevelClock::onBegin() {
    startTime = timeSinceStart();
    min1 = 0;
    min2 = 0;
    sec2 = 0;
}

float LevelClock::elapsedSeconds() const {
    return std::trunc(std::fmod(timeSinceStart() - startTime, 60.0f));
}

void LevelClock::onFrame() {
    Hero& player = *findByName(objname::PlayerObject)->getComponent<Hero>();
    if (player.health != 0) {
        if (elapsedSeconds() >= 10) {
            sec2 += 1;
            startTime = timeSinceStart();
        }
        if (sec2 > 5) {
            min1 += 1;
            sec2 = 0;
        }
        if (min1 > 9) {
            min1 = 0;
            min2 += 1;
        }
        text_.clear();
        appendWhole(text_, min2);
        appendWhole(text_, min1);
        text_ += ':';
        appendWhole(text_, sec2);
        appendWhole(text_, elapsedSeconds());
        text_ += " / ";
        text_ += timeoff;
        clockText->setText(text_);
    }
    if (min1 >= maxmin) player.health -= kDrainPerFrame;
}
