#include "game/levels/LevelClock.h"

#include <cmath>

#include "game/frame/Vocabulary.h"
#include "game/levels/WholeNumber.h"
#include "game/player/Hero.h"

namespace {
// Health lost in every frame once the limit is reached. It counts frames, not seconds,
// so the component alone would drain at time scale 0 too; but the clock sits on the HUD,
// which the pause and death screens hide, so a paused or dead hero loses nothing while
// they show. That is kept on purpose: pausing must not cost the player health.
constexpr float kDrainPerFrame = 0.5f;
}  // namespace

void LevelClock::describe(rt::ClassInfo<LevelClock>& c) {
    c.field("startTime", &LevelClock::startTime);
    c.field("min1", &LevelClock::minutesUnits);
    c.field("min2", &LevelClock::minutesTens);
    c.field("sec2", &LevelClock::secondsTens);
    c.setting("maxmin", &LevelClock::limitMinutes).describe("time limit, compared with the minutes units digit");
    c.setting("timeoff", &LevelClock::limitText).describe("the limit as shown after \" / \"");
    c.setting("timedesplay", &LevelClock::clockText).required().describe("the clock text");
}

void LevelClock::onBegin() {
    startTime = timeSinceStart();
    minutesUnits = 0;
    minutesTens = 0;
    secondsTens = 0;
}

float LevelClock::elapsedSeconds() const {
    return std::trunc(std::fmod(timeSinceStart() - startTime, 60.0f));
}

void LevelClock::onFrame() {
    Hero& player = *findByName(objname::PlayerObject)->getComponent<Hero>();
    if (player.health.points != 0) {
        if (elapsedSeconds() >= 10) {
            secondsTens += 1;
            startTime = timeSinceStart();
        }
        if (secondsTens > 5) {
            minutesUnits += 1;
            secondsTens = 0;
        }
        if (minutesUnits > 9) {
            minutesUnits = 0;
            minutesTens += 1;
        }
        text_.clear();
        appendWhole(text_, minutesTens);
        appendWhole(text_, minutesUnits);
        text_ += ':';
        appendWhole(text_, secondsTens);
        appendWhole(text_, elapsedSeconds());
        text_ += " / ";
        text_ += limitText;
        clockText->setText(text_);
    }
    if (minutesUnits >= limitMinutes) player.health.points -= kDrainPerFrame;
}
