// Critically damped smoothing of a value toward a target: the usual "smooth damp"
// spring, which reaches the target in about `smoothTime` seconds without overshooting.
// The velocity is carried by the caller from one call to the next.
#pragma once

#include <cmath>
#include <limits>

#include "runtime/core/Math.h"

namespace rt {

inline Vec3 smoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float dt,
                       float maxSpeed = std::numeric_limits<float>::infinity()) {
    smoothTime = std::fmax(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // A cheap, accurate stand-in for exp(-x) over the range a frame can give.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    Vec3 wanted = target;
    float maxChange = maxSpeed * smoothTime;
    float len = std::sqrt(change.x * change.x + change.y * change.y + change.z * change.z);
    if (len > maxChange && len > 0) change = change * (maxChange / len);
    target = current - change;
    Vec3 temp = (velocity + change * omega) * dt;
    velocity = (velocity - temp * omega) * decay;
    Vec3 out = target + (change + temp) * decay;
    // Never pass the target: stop on it instead.
    Vec3 toWanted = wanted - current, past = out - wanted;
    if (toWanted.x * past.x + toWanted.y * past.y + toWanted.z * past.z > 0) {
        out = wanted;
        velocity = {};
    }
    return out;
}

}  // namespace rt
