#include "runtime/core/PortableMath.h"

#include <cmath>
#include <limits>

namespace rt {

namespace {

// Taylor coefficients as the compiler rounds them (a constant expression, so the same
// double in every build). The series are cut where the next term is below 1e-14 of the
// result over the reduced ranges, far below a float's last bit.
constexpr double kRadPerDeg = 3.14159265358979323846 / 180;
constexpr double kDegPerRad = 180 / 3.14159265358979323846;

// sin x on |x| <= pi/4 as x * (1 + z * (...)), z = x * x: a product with x keeps the
// sign of a zero x, and 1 + z * (...) is exactly 1 at x = 0.
double sinPoly(double x) {
    double z = x * x;
    double p = 1.0 / 6227020800;
    p = -1.0 / 39916800 + z * p;
    p = 1.0 / 362880 + z * p;
    p = -1.0 / 5040 + z * p;
    p = 1.0 / 120 + z * p;
    p = -1.0 / 6 + z * p;
    return x * (1 + z * p);
}

// cos x on |x| <= pi/4; exactly 1 at x = 0.
double cosPoly(double x) {
    double z = x * x;
    double p = -1.0 / 87178291200;
    p = 1.0 / 479001600 + z * p;
    p = -1.0 / 3628800 + z * p;
    p = 1.0 / 40320 + z * p;
    p = -1.0 / 720 + z * p;
    p = 1.0 / 24 + z * p;
    p = -1.0 / 2 + z * p;
    return 1 + z * p;
}

// atan t in degrees for 0 <= t <= 1. Above tan 15 degrees the angle is taken as
// 30 degrees plus the angle of (t - tan 30) / (1 + t tan 30), which is within
// +-15 degrees, where the series converges fast.
double atanDegUnit(double t) {
    constexpr double kTan15 = 0.26794919243112270647;  // 2 - sqrt 3
    constexpr double kSqrt3 = 1.73205080756887729353;
    double base = 0;
    if (t > kTan15) {
        t = (t * kSqrt3 - 1) / (t + kSqrt3);
        base = 30;
    }
    double z = t * t;
    double p = 1.0 / 21;
    p = -1.0 / 19 + z * p;
    p = 1.0 / 17 + z * p;
    p = -1.0 / 15 + z * p;
    p = 1.0 / 13 + z * p;
    p = -1.0 / 11 + z * p;
    p = 1.0 / 9 + z * p;
    p = -1.0 / 7 + z * p;
    p = 1.0 / 5 + z * p;
    p = -1.0 / 3 + z * p;
    return base + (t + t * (z * p)) * kDegPerRad;
}

}  // namespace

SinCos sinCosDeg(double degrees) {
    if (!std::isfinite(degrees)) return {degrees - degrees, degrees - degrees};  // NaN, as the C library's
    // The reduction to [-45, 45] degrees is exact: a multiple of 90 leaves exactly 0,
    // which is what makes the axes exact. Below 45 degrees the angle is used as it is, so
    // -0 keeps its sign.
    double k = std::round(degrees / 90);
    double r = k == 0 ? degrees : degrees - k * 90;
    double x = r * kRadPerDeg;
    double s = sinPoly(x), c = cosPoly(x);
    // Which quarter turn: k mod 4. Negation is 0 - v so that an exact zero stays +0.
    switch (static_cast<long long>(k) & 3) {
        case 1: return {c, 0 - s};
        case 2: return {0 - s, 0 - c};
        case 3: return {0 - c, s};
        default: return {s, c};
    }
}

double atan2Deg(double y, double x) {
    double ax = std::fabs(x), ay = std::fabs(y);
    double a;
    if (ax == ay) {
        a = ax == 0 ? 0 : 45;
    } else if (ay < ax) {
        a = atanDegUnit(ay / ax);
    } else {
        a = 90 - atanDegUnit(ax / ay);
    }
    if (std::signbit(x)) a = 180 - a;
    return std::signbit(y) ? -a : a;
}

double portableExp(double x) {
    if (std::isnan(x)) return x;
    if (x < -746) return 0;
    if (x > 710) return std::numeric_limits<double>::infinity();
    // x = k ln 2 + r with |r| <= ln 2 / 2; e^r by its series, then times 2^k, which
    // ldexp does exactly.
    constexpr double kLn2 = 0.69314718055994530942;
    double k = std::round(x / kLn2);
    double r = x - k * kLn2;
    double p = 1.0 / 39916800;
    p = 1.0 / 3628800 + r * p;
    p = 1.0 / 362880 + r * p;
    p = 1.0 / 40320 + r * p;
    p = 1.0 / 5040 + r * p;
    p = 1.0 / 720 + r * p;
    p = 1.0 / 120 + r * p;
    p = 1.0 / 24 + r * p;
    p = 1.0 / 6 + r * p;
    p = 1.0 / 2 + r * p;
    p = 1.0 + r * p;
    p = 1.0 + r * p;
    return std::ldexp(p, static_cast<int>(k));
}

}  // namespace rt
