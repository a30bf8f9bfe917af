/*
 * Limits interleaved audio block by block, carrying the gain between calls so a release continues
 * smoothly across blocks.
 */
#include "runtime/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace rt {

// At least one frame of release keeps the divisor above zero; a release of 0 gives a factor of
// about 0.37.
Limiter::Limiter(float headroom, float ceiling, float releaseSeconds, int sampleRate)
    : headroom_(headroom),
      ceiling_(ceiling),
      recovery_(std::exp(-1.0f / std::max(1.0f, releaseSeconds * static_cast<float>(sampleRate)))) {}

void Limiter::process(float* samples, size_t frames, int channels) {
    for (size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * static_cast<size_t>(channels);
        float peak = 0.0f;
        for (int c = 0; c < channels; ++c) {
            frame[c] *= headroom_;
            peak = std::max(peak, std::fabs(frame[c]));
        }
        // The last hundred-thousandth is let go at once: a float would creep at it for ever.
        gain_ = gain_ > 0.99999f ? 1.0f : 1.0f - (1.0f - gain_) * recovery_;
        // With a ceiling of 0.8, a peak of 1.6 at gain 1 sets the gain to 0.5.
        if (peak * gain_ > ceiling_) gain_ = ceiling_ / peak;
        if (gain_ == 1.0f) continue;
        for (int c = 0; c < channels; ++c) frame[c] *= gain_;
    }
}

}  // namespace rt
