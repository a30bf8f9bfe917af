// Keeps a window's frames to the display's refresh when presenting does not wait for it:
// a software renderer, or a driver that claims vsync and returns at once (a virtual
// display, vsync forced off). Without it the loop draws as fast as it can and burns a
// core on a menu. It sleeps; it never spins, so a frame may come up to a millisecond
// late rather than cost the processor.
//
// Called after every present. Real vsync is trusted until presents keep returning well
// inside a refresh period; from then on the pacer sleeps to a deadline one period after
// the last, and a frame that is already late starts the schedule again from now instead
// of hurrying the next ones.
#pragma once

#include <functional>

namespace rt {

class FramePacer {
public:
    struct Clock {
        std::function<double()> now;           // seconds, monotonic
        std::function<void(double)> sleep;     // sleeps about this many seconds (may be less)
    };

    // refreshHz <= 0 counts as 60. vsyncClaimed: the renderer says its presents wait for
    // the display.
    FramePacer(double refreshHz, bool vsyncClaimed, Clock clock);

    // A frame has ended: just shown, or (`shown` false) left as the last one was, which
    // waits for no display and so is always paced.
    void presented(bool shown = true);
    // Frames are paced by sleeping (vsync is not real, or not claimed).
    bool pacing() const { return pacing_; }
    double period() const { return period_; }

    // Presents this many in a row, each well inside a period, show that vsync is not real.
    static constexpr int kFastPresentsToDistrust = 30;

private:
    double period_;
    bool pacing_;
    Clock clock_;
    double last_ = -1;      // when the previous present returned
    double deadline_ = -1;  // when the next frame may be shown
    int fastPresents_ = 0;
};

}  // namespace rt
