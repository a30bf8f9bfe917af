// How many world frames a display frame runs. The world moves in whole frames of a fixed
// frame time (1/60 s) whatever the display does: the platform's clock adds the real
// seconds since the last display frame, and each whole frame time owed runs one world
// frame.
//
//   - A 60 Hz display runs exactly one per display frame. Measured intervals wobble (a
//     browser's timestamps, a late present): a frame is due once the time owed is within
//     kSlack of a frame time, so what one interval lacks the next makes up, and an
//     interval within kSnap of the frame time counts as exactly one (a 59.94 Hz display
//     would otherwise drift into a doubled frame every few seconds).
//   - A faster display (120, 144 Hz) runs none in some display frames.
//   - A slower one, or a device that cannot keep up, runs several to catch up, but never
//     more than kMaxCatchUp: time owed past that (a load, a stall, a breakpoint) is
//     dropped, so the game slows down rather than racing to catch up.
#pragma once

namespace rt {

class FrameClock {
public:
    static constexpr int kMaxCatchUp = 4;
    static constexpr double kSlack = 0.3;   // of a frame time
    static constexpr double kSnap = 0.00025;  // seconds

    explicit FrameClock(double frameTime = 1.0 / 60.0) : frameTime_(frameTime) {}

    void setFrameTime(double seconds) { frameTime_ = seconds; }
    double frameTime() const { return frameTime_; }
    // Adds `seconds` of real time (since the last display frame) and returns the world
    // frames now due, 0 to kMaxCatchUp. The first display frame runs at least one.
    int due(double seconds);

private:
    double frameTime_;
    double owed_ = 0;  // seconds of real time not yet run; slightly below 0 after an early frame
    bool started_ = false;
};

}  // namespace rt
