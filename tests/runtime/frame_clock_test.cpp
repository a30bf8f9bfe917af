// World frames per display frame on displays of every speed, on a simulated clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "runtime/host/FrameClock.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// The world frames due in each of the display frames whose intervals are given.
std::vector<int> dueOf(const std::vector<double>& intervals) {
    rt::FrameClock clock(kFrame);
    std::vector<int> due;
    for (double s : intervals) due.push_back(clock.due(s));
    return due;
}

// Intervals of a display at `hz` for `seconds`, each present up to `jitter` seconds off
// its refresh (as timestamps of a browser's frames are), the same every run.
std::vector<double> display(double hz, double seconds, double jitter = 0) {
    std::vector<double> out;
    uint32_t state = 12345;
    double last = 0;
    for (int n = 1; n <= static_cast<int>(std::lround(hz * seconds)); ++n) {
        state = state * 1664525u + 1013904223u;
        const double off = jitter * (static_cast<double>(state >> 8) / static_cast<double>(1u << 24) * 2 - 1);
        const double t = n / hz + off;
        out.push_back(t - last);
        last = t;
    }
    return out;
}

int sum(const std::vector<int>& v) {
    int n = 0;
    for (int x : v) n += x;
    return n;
}

TEST(FrameClock, EachDisplayRunsWholeWorldFramesOnRealTime) {
    struct Case {
        const char* name;
        std::vector<double> intervals;
        int most;    // world frames in any one display frame, at most
        int least;   // and at least
        int frames;  // in all
    } cases[] = {
        {"60 Hz", display(60, 10), 1, 1, 600},
        {"60 Hz, presents 3 ms off their refresh", display(60, 10, 0.003), 1, 1, 600},
        {"59.94 Hz", display(59.94, 10), 1, 1, 599},
        {"120 Hz", display(120, 10), 1, 0, 600},
        {"144 Hz", display(144, 10), 1, 0, 600},
        {"144 Hz, presents 1 ms off their refresh", display(144, 10, 0.001), 1, 0, 600},
        {"30 Hz", display(30, 10), 2, 2, 600},
        {"a device that manages 10 frames a second catches up 4 and drops the rest", display(10, 10), 4, 4, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<int> due = dueOf(c.intervals);
        int most = 0, least = 1 << 20;
        for (int d : due) {
            most = std::max(most, d);
            least = std::min(least, d);
        }
        EXPECT_EQ(most, c.most);
        EXPECT_EQ(least, c.least);
        EXPECT_NEAR(sum(due), c.frames, 1);
    }
}

TEST(FrameClock, AStallIsDroppedAfterAFewFramesCaughtUp) {
    std::vector<double> intervals = {kFrame, 2.0, kFrame, kFrame, -1.0, kFrame};
    EXPECT_EQ(dueOf(intervals), (std::vector<int>{1, rt::FrameClock::kMaxCatchUp, 1, 1, 0, 1}));
}

TEST(FrameClock, TheFirstDisplayFrameRunsOneAtOnce) {
    EXPECT_EQ(dueOf({0.0001, kFrame}), (std::vector<int>{1, 1}));
}

}  // namespace
