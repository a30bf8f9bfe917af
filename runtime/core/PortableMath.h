// The simulation's own sine, cosine, arctangent and exponential.
//
// The C libraries' versions round differently in the last bit from one build to another
// (glibc on the desktop, the browser build's libc), and the simulation reads what they
// give (a child's world position, a body's angle, a smoothed parameter), so a run could
// part ways between builds. These use only +, -, *, / and exact operations (rounding to
// an integer, scaling by a power of two) in double, in a fixed order, so IEEE rounding
// makes them bit for bit the same in every build that keeps -ffp-contract=off. They are
// accurate to well under a float's last bit; being the same everywhere is the point.
#pragma once

namespace rt {

struct SinCos {
    double sin = 0;
    double cos = 1;
};

// Sine and cosine of an angle in degrees. Multiples of 90 degrees give exact 0, 1 and -1,
// and every zero but that of sin(-0) is +0 (so a shot turned by 180 degrees reads back as
// 180, not -180). Meant for angles of everyday size: beyond about 2^40 degrees the
// reduction loses the fraction.
SinCos sinCosDeg(double degrees);

// The angle of (x, y) in degrees, in [-180, 180], with the C library's signs of zero:
// atan2Deg(+0, -1) is 180, atan2Deg(-0, -1) is -180. Exact on the axes and diagonals.
double atan2Deg(double y, double x);

// e to the power x; 0 below about -745, infinity above about 709.
double portableExp(double x);

}  // namespace rt
