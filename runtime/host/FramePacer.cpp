#include "runtime/host/FramePacer.h"

namespace rt {

FramePacer::FramePacer(double refreshHz, bool vsyncClaimed, Clock clock)
    : period_(1.0 / (refreshHz > 0 ? refreshHz : 60.0)), pacing_(!vsyncClaimed), clock_(std::move(clock)) {}

void FramePacer::presented(bool shown) {
    double now = clock_.now();
    if (!pacing_ && shown) {
        // A real vsync holds each present to about a period; three quarters leaves room
        // for a frame that drew late and caught the next refresh early.
        bool fast = last_ >= 0 && now - last_ < 0.75 * period_;
        fastPresents_ = fast ? fastPresents_ + 1 : 0;
        last_ = now;
        if (fastPresents_ < kFastPresentsToDistrust) return;
        pacing_ = true;
        deadline_ = now;
    }
    deadline_ = deadline_ < 0 ? now + period_ : deadline_ + period_;
    if (deadline_ <= now) {
        deadline_ = now;  // late already: no burst of short frames to catch up
        return;
    }
    clock_.sleep(deadline_ - now);
}

}  // namespace rt
