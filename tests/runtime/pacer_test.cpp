// The window's frame pacing, on a simulated clock: how long frames take from one present
// to the next, and that pacing waits by sleeping.
#include <gtest/gtest.h>

#include <vector>

#include "runtime/host/FramePacer.h"

namespace {

// A window's loop on a clock that only moves when told: each frame works, then presents;
// a present that waits for vsync holds until the next refresh.
struct SimulatedWindow {
    double t = 0;
    int sleeps = 0;
    std::vector<double> presents;  // when each present returned
    rt::FramePacer pacer;

    SimulatedWindow(double hz, bool vsyncClaimed)
        : pacer(hz, vsyncClaimed, rt::FramePacer::Clock{[this] { return t; }, [this](double s) {
                    ++sleeps;
                    t += s;
                }}) {}

    void frame(double work, double presentWait, bool shown = true) {
        t += work + presentWait;
        presents.push_back(t);
        pacer.presented(shown);
    }
    double interval(size_t i) const { return presents[i] - presents[i - 1]; }
};

TEST(FramePacer, SoftwarePresentsArePacedToTheRefreshBySleeping) {
    struct Case {
        double hz;
        double period;
    } cases[] = {{60, 1.0 / 60}, {144, 1.0 / 144}, {0, 1.0 / 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        SimulatedWindow w(c.hz, false);
        for (int i = 0; i < 20; ++i) w.frame(0.002, 0);
        EXPECT_TRUE(w.pacer.pacing());
        EXPECT_EQ(w.sleeps, 20);
        // The first frame runs at once; from the second on, one period apart.
        for (size_t i = 2; i < w.presents.size(); ++i) EXPECT_NEAR(w.interval(i), c.period, 1e-9);
    }
}

TEST(FramePacer, RealVsyncIsLeftAloneAndFakeVsyncIsFoundOut) {
    const double period = 1.0 / 60;
    SimulatedWindow real(60, true);
    // Presents wait for the refresh; one drawn late now and then does not count as fake.
    for (int i = 0; i < 100; ++i) real.frame(0.004, i % 7 == 0 ? period * 0.8 : period - 0.004);
    EXPECT_FALSE(real.pacer.pacing());
    EXPECT_EQ(real.sleeps, 0);

    SimulatedWindow fake(60, true);
    for (int i = 0; i < rt::FramePacer::kFastPresentsToDistrust + 10; ++i) fake.frame(0.002, 0);
    EXPECT_TRUE(fake.pacer.pacing());
    EXPECT_EQ(fake.sleeps, 10);
    EXPECT_NEAR(fake.interval(fake.presents.size() - 1), period, 1e-9);
}

TEST(FramePacer, FramesLeftUnshownAreSleptEvenUnderRealVsync) {
    const double period = 1.0 / 60;
    SimulatedWindow w(60, true);
    for (int i = 0; i < 5; ++i) w.frame(0.004, period - 0.004);
    EXPECT_EQ(w.sleeps, 0);
    // A screen that did not change is not presented, so nothing waits for the display.
    for (int i = 0; i < 10; ++i) w.frame(0.001, 0, false);
    EXPECT_EQ(w.sleeps, 10);
    for (size_t i = 7; i < w.presents.size(); ++i) EXPECT_NEAR(w.interval(i), period, 1e-9);
    EXPECT_FALSE(w.pacer.pacing()) << "shown frames still trust the vsync";
}

TEST(FramePacer, ALateFrameRestartsTheScheduleInsteadOfHurryingTheNext) {
    const double period = 1.0 / 60;
    SimulatedWindow w(60, false);
    w.frame(0.002, 0);
    w.frame(0.002, 0);
    int before = w.sleeps;
    w.frame(0.050, 0);  // a long frame: three periods' worth
    EXPECT_EQ(w.sleeps, before);
    for (int i = 0; i < 3; ++i) w.frame(0.002, 0);
    EXPECT_NEAR(w.interval(3), 0.002, 1e-9);  // the next one starts at once
    for (size_t i = 4; i < w.presents.size(); ++i) EXPECT_NEAR(w.interval(i), period, 1e-9);
}

}  // namespace
