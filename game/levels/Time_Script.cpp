/*
 * Each frame the seconds and minutes digits are carried forward, the text is rebuilt into one
 * reused string, and the time limit is checked. The clock and its text stand still while health is
 * exactly 0, but the limit check runs either way. onBegin has to come first, because elapsed time
 * is measured from the startTime it sets.
 */
#include "game/levels/Time_Script.h"

#include <cmath>

#include "game/frame/Vocabulary.h"
#include "game/levels/WholeNumber.h"
#include "game/player/PlayerScript.h"

namespace {
// Health lost in every frame once the limit is reached: it counts frames, not seconds,
// so it goes on while the game is paused.
constexpr float kDrainPerFrame = 0.5f;
}  // namespace

void Time_Script::describe(rt::ClassInfo<Time_Script>& c) {
    c.field("startTime", &Time_Script::startTime);
    c.field("min1", &Time_Script::min1);
    c.field("min2", &Time_Script::min2);
    c.field("sec2", &Time_Script::sec2);
    c.setting("maxmin", &Time_Script::maxmin).describe("time limit, compared with the minutes units digit");
    c.setting("timeoff", &Time_Script::timeoff).describe("the limit as shown after \" / \"");
    c.setting("timedesplay", &Time_Script::timedesplay).required().describe("the clock text");
}

void Time_Script::onBegin() {
    startTime = timeSinceStart();
    min1 = 0;
    min2 = 0;
    sec2 = 0;
}

float Time_Script::elapsedSeconds() const {
    // trunc drops the fraction, so 7.9 seconds after startTime gives 7.
    return std::trunc(std::fmod(timeSinceStart() - startTime, 60.0f));
}

void Time_Script::onFrame() {
    PlayerScript& player = *findByName(objname::PlayerObject)->getComponent<PlayerScript>();
    if (player.healt != 0) {
        // The carries go from the smallest digit up, so one frame can roll 09:59 over to 10:00:
        // sec2 goes from 5 to 6 and back to 0, min1 from 9 to 10 and back to 0, and min2 becomes
        // 1.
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
        timedesplay->setText(text_);
    }
    if (min1 >= maxmin) player.healt -= kDrainPerFrame;
}
