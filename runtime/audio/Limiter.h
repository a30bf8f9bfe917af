// A peak limiter for the mixed output, so that stacked sounds never clip.
//
// Samples are first scaled by the headroom gain. Each frame (one sample per channel) is
// then scaled by one limiting gain, shared by all channels so
// the stereo picture stays. When a frame would pass the ceiling the gain drops at once
// to just what keeps it there (no look-ahead, so nothing ever gets past); afterwards it
// rises back towards 1 with the release time. Below the ceiling, with the gain back at
// 1, samples pass unchanged.
#pragma once

#include <cstddef>

namespace rt {

class Limiter {
public:
    // headroom: the gain every sample gets first. ceiling: the largest magnitude let
    // through (full scale is 1). releaseSeconds: the time the limiting gain takes to
    // recover about two thirds of the way to 1.
    Limiter(float headroom, float ceiling, float releaseSeconds, int sampleRate);

    // Limits interleaved samples in place: `frames` frames of `channels` samples.
    void process(float* samples, size_t frames, int channels);
    // The limiting gain, 1 when the limiter rests.
    float gain() const { return gain_; }

private:
    float headroom_;
    float ceiling_;
    float recovery_;  // the part of the way back to 1 the gain keeps each frame
    float gain_ = 1.0f;
};

}  // namespace rt
