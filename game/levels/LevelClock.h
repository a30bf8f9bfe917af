// The level clock, "MM:SS / limit", and the time limit. The clock counts game time, so it
// stands still while the game is paused. Seconds run in steps of ten: the units digit is
// read from the time since `startTime`, and each time ten seconds have passed the tens
// digit advances and `startTime` restarts (the overshoot of that frame is dropped).
// Once the minutes units digit reaches `maxmin` the player loses health every frame.
#pragma once

#include <string>

#include "runtime/core/ClassInfo.h"
#include "runtime/core/World.h"
#include "runtime/ui/Widgets.h"

class LevelClock : public rt::Component {
public:
    static void describe(rt::ClassInfo<LevelClock>& c);
    void onBegin();
    void onFrame();

private:
    // Whole seconds since startTime, modulo a minute: the seconds units digit.
    float elapsedSeconds() const;

    float startTime = 0;     // game time at which the current ten seconds began
    float minutesUnits = 0;  // minutes, units digit
    float minutesTens = 0;   // minutes, tens digit
    float secondsTens = 0;   // seconds, tens digit
    float limitMinutes = 0;
    std::string limitText;
    rt::Ref<rt::Text> clockText;
    std::string text_;  // reused from frame to frame
};
