// The simulation's own sine, cosine, arctangent and exponential against the long double
// C library's, and exact where the axes are. That every build gives the same bits is
// scripts/test-builds' to show: the runs it compares go through these.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/core/PortableMath.h"
#include "support/TestWorld.h"

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Far below a float's last bit (6e-8 of the value), which is all the simulation keeps.
constexpr long double kTolerance = 1e-13L;

long double radians(double degrees) { return std::fmod(static_cast<long double>(degrees), 360.0L) * kPi / 180; }

bool sameBits(double a, double b) { return a == b && std::signbit(a) == std::signbit(b); }

TEST(PortableMath, QuarterTurnsAreExactWithPositiveZeros) {
    struct Case {
        double degrees, sin, cos;
    } cases[] = {
        {0, 0, 1},    {90, 1, 0},    {180, 0, -1},  {270, -1, 0},  {360, 0, 1},    {-90, -1, 0},
        {-180, 0, -1}, {-270, 1, 0}, {450, 1, 0},   {540, 0, -1},  {-720, 0, 1},   {90000, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        rt::SinCos sc = rt::sinCosDeg(c.degrees);
        EXPECT_TRUE(sameBits(sc.sin, c.sin)) << sc.sin;
        EXPECT_TRUE(sameBits(sc.cos, c.cos)) << sc.cos;
    }
    EXPECT_TRUE(sameBits(rt::sinCosDeg(-0.0).sin, -0.0));
}

TEST(PortableMath, SineAndCosineFollowTheLongDoubleOnes) {
    // Every angle the game turns things by, odd ones, small ones, and a sweep of floats.
    std::vector<double> angles = {1e-30, -1e-12, 0.5, 1, 10, 20, 30, 44.999, 45, 45.001, 60, 89.9999, 135,
                                  170, -170, 179.99, 225, 315, 1000.25, -12345.678};
    for (float a = -1080.0f; a <= 1080.0f; a += 0.37f) angles.push_back(a);
    for (double a : angles) {
        SCOPED_TRACE(a);
        rt::SinCos sc = rt::sinCosDeg(a);
        EXPECT_NEAR(sc.sin, static_cast<double>(std::sin(radians(a))), kTolerance);
        EXPECT_NEAR(sc.cos, static_cast<double>(std::cos(radians(a))), kTolerance);
        EXPECT_LE(std::fabs(sc.sin), 1.0);
        EXPECT_LE(std::fabs(sc.cos), 1.0);
    }
    EXPECT_TRUE(std::isnan(rt::sinCosDeg(std::numeric_limits<double>::infinity()).sin));
}

TEST(PortableMath, Atan2FollowsTheLongDoubleOneAndIsExactOnTheAxes) {
    struct Exact {
        double y, x, degrees;
    } exact[] = {
        {0, 1, 0},     {-0.0, 1, -0.0}, {0, -1, 180},  {-0.0, -1, -180}, {1, 0, 90},    {-1, 0, -90},
        {2, 2, 45},    {-3, -3, -135},  {5, -5, 135},  {0, 0, 0},        {0, -0.0, 180}, {-0.0, -0.0, -180},
    };
    for (const Exact& c : exact) {
        SCOPED_TRACE(testing::Message() << c.y << ", " << c.x);
        EXPECT_TRUE(sameBits(rt::atan2Deg(c.y, c.x), c.degrees)) << rt::atan2Deg(c.y, c.x);
    }
    // Round the circle at many radii, near the axes and through every branch of the reduction.
    for (double t = -179.9; t < 180; t += 0.61) {
        for (double r : {1e-20, 0.3, 1.0, 7.5, 1e15}) {
            const double y = r * std::sin(static_cast<double>(radians(t))), x = r * std::cos(static_cast<double>(radians(t)));
            SCOPED_TRACE(testing::Message() << y << ", " << x);
            const long double expected = std::atan2(static_cast<long double>(y), static_cast<long double>(x)) * 180 / kPi;
            EXPECT_NEAR(rt::atan2Deg(y, x), static_cast<double>(expected), 180 * kTolerance);
        }
    }
    const long double tiny = std::atan2(1e-7L, 1.0L) * 180 / kPi;
    EXPECT_NEAR(rt::atan2Deg(1e-7, 1), static_cast<double>(tiny), static_cast<double>(tiny * kTolerance));
}

TEST(PortableMath, ExpFollowsTheLongDoubleOne) {
    for (double x : {-745.0, -700.5, -100.0, -20.0, -3.3, -1.0, -0.3466, -0.04, -1e-9, 0.0, 1e-9, 0.2, 0.5, 1.0,
                     2.5, 10.0, 88.7, 700.0}) {
        SCOPED_TRACE(x);
        const long double expected = std::exp(static_cast<long double>(x));
        EXPECT_NEAR(rt::portableExp(x) / static_cast<double>(expected), 1.0, x < -708 ? 1e-3 : 1e-12);
    }
    EXPECT_EQ(rt::portableExp(0), 1.0);
    EXPECT_EQ(rt::portableExp(-800), 0.0);
    EXPECT_EQ(rt::portableExp(800), std::numeric_limits<double>::infinity());
}

// A parent turned by 180 degrees mirrors its child's position exactly: with the C
// library's sine of pi (-8.7e-8, not 0) the child drifted off its line.
TEST(PortableMath, AHalfTurnedParentMovesItsChildExactly) {
    testing_support::TestWorld tw{[](rt::Registry&) {}, "half-turn"};
    tw.build(R"({"objects": [
        {"name": "Gun", "position": [3, 1], "rotation": 180, "children": [{"name": "Muzzle", "position": [1.5, 0.25]}]}
    ]})");
    rt::GameObject* muzzle = tw.world().findByName("Muzzle").get();
    ASSERT_NE(muzzle, nullptr);
    EXPECT_EQ(muzzle->position(), (rt::Vec3{1.5f, 0.75f, 0}));
    EXPECT_EQ(muzzle->worldAngle(), 180.0f);
}

}  // namespace
