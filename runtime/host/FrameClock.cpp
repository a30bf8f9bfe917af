/*
 * Turns elapsed real time into whole frames, carrying the remainder in owed_ from call to call.
 */
#include "runtime/host/FrameClock.h"

#include <algorithm>
#include <cmath>

namespace rt {

int FrameClock::due(double seconds) {
    if (!(seconds > 0)) seconds = 0;  // a clock that went back, or none
    if (std::fabs(seconds - frameTime_) < kSnap) seconds = frameTime_;
    if (!started_) seconds = std::max(seconds, frameTime_);
    started_ = true;
    owed_ = std::min(owed_ + seconds, kMaxCatchUp * frameTime_);
    int frames = 0;
    // At 1/60 s a frame is due from about 11.7 ms owed, which leaves owed_ near -5 ms.
    while (frames < kMaxCatchUp && owed_ >= frameTime_ * (1 - kSlack)) {
        owed_ -= frameTime_;
        ++frames;
    }
    return frames;
}

}  // namespace rt
