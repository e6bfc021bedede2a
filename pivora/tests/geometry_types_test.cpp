/*
 * Pins the conversion rules of the point, line and window types: rounding, truncation, saturation
 * at the 32-bit limits, decimal precision, the 16-bit cut and the empty-extent sentinels. It also
 * pins the ten-digit angle constants used by arcs and direction differences. Most tests run tables
 * of edge values through one operation and compare exact integer or double results. A change in
 * tie-breaking, clamping or sentinel handling therefore fails a named case.
 */
#include "pivora/geometry_types.h"

#include "pivora/arc.h"
#include "pivora/plane_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Ties go away from zero on both signs, so 2.5 gives 3 and -2.5 gives -3 rather than the even 2
// and -2. Values just short of a half, such as 0.49999, go to 0, and -0.0 gives 0.
TEST(GeometryTypes, RoundIsHalfAwayFromZero) {
    struct Case {
        double x, y;
        LONG rx, ry;
    } cases[] = {
        {0.5, -0.5, 1, -1},
        {0.49999, -0.49999, 0, 0},
        {2.5, -2.5, 3, -3},
        {-0.0, 0.0, 0, 0},
        {1.4999, -1.5001, 1, -2},
        {1e6 + 0.5, -1e6 - 0.5, 1000001, -1000001},
        {2147483646.4, -2147483647.4, 2147483646, -2147483647},
    };
    // The last case lies just inside the LONG range. It shows that values near the limits still
    // round normally and are not clamped.
    for (const Case& c : cases) {
        // round converts both coordinates at once into a CLpoint.
        CLpoint p = CDpoint(c.x, c.y).round();
        EXPECT_EQ(p, CLpoint(c.rx, c.ry)) << c.x << "," << c.y;
    }
}

// Values beyond the LONG range clamp to INT32_MAX or INT32_MIN, and NaN becomes 0. fnTruncLong
// drops the fraction toward zero (-1.9 gives -1), and infinity clamps like any too-large value.
TEST(GeometryTypes, ConversionOfBadValuesSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(CDpoint(1e20, -1e20).round(), CLpoint(INT32_MAX, INT32_MIN));
    EXPECT_EQ(CDpoint(std::numeric_limits<double>::quiet_NaN(), 0).round(), CLpoint(0, 0));
    EXPECT_EQ(fnTruncLong(-1.9), -1);
    EXPECT_EQ(fnTruncLong(std::numeric_limits<double>::infinity()), INT32_MAX);
}

// fnDoublePrecision keeps the given number of decimals. With the flag set it rounds halves away
// from zero; without it, it truncates toward zero (-2.999 at 0 decimals gives -2). A negative
// count works on tens, so 125 gives 130, -125 gives -130 and 124 gives 120. 25.4 / 3 = 8.4666...
// becomes 8.47.
TEST(GeometryTypes, DoublePrecision) {
    struct Case {
        double value;
        int decimals;
        bool round;
        double expected;
    } cases[] = {
        {2.25, 1, true, 2.3},   {-2.25, 1, true, -2.3},    {2.349, 2, false, 2.34},
        {125, -1, true, 130},   {-125, -1, true, -130},    {124, -1, true, 120},
        {2.5, 0, true, 3},      {-2.5, 0, true, -3},       {0.0, 2, true, 0.0},
        {-2.999, 0, false, -2}, {25.4 / 3, 2, true, 8.47},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(fnDoublePrecision(c.value, c.decimals, c.round), c.expected)
            << c.value << " " << c.decimals << " " << c.round;
}

// The angle constants are the stored ten-digit values, not the exact ones: a full circle made
// from points sweeps exactly 6.283185307, and a reflex difference of directions folds by it.
TEST(GeometryTypes, AnglesUseTheStoredConstants) {
    // Full-precision 2*pi, used only to show that the code's own circle differs from it.
    constexpr double kExact2Pi = 6.283185307179586;
    CArc none;
    // Even when make finds no arc, a0 and a1 are set to the whole stored sweep.
    none.make(CDpoint(5, 5), CDpoint(5, 5), CDpoint(9, 9)); // no arc: a point "circle"
    EXPECT_EQ(none.a0, 0.0);
    EXPECT_EQ(none.a1, 6.283185307);

    CArc circle;
    // Start and end coincide with the middle point opposite, so make finds a full circle and
    // returns 1.
    ASSERT_EQ(circle.make(CDpoint(10, 0), CDpoint(-10, 0), CDpoint(10, 0)), 1);
    EXPECT_NEAR(circle.a1 - circle.a0, 6.283185307, 1e-12);
    // The sweep differs from exact 2*pi by more than 1e-10, which proves it is the stored
    // constant.
    EXPECT_GT(std::fabs(circle.a1 - circle.a0 - kExact2Pi), 1e-10);

    // Directions of 170 and -170 degrees lie 20 degrees apart across the negative x axis.
    const CDpoint o(0, 0);
    // a is the unit direction at 170 degrees, and b mirrors it across the x axis at -170 degrees.
    const CDpoint a = CDpoint(std::cos(170 * kExact2Pi / 360), std::sin(170 * kExact2Pi / 360));
    const CDpoint b = CDpoint(a.x, -a.y);
    // The raw difference of the two directions is about 340 degrees in radians. The four-point
    // angle folds it to 6.283185307 minus that, about 20 degrees.
    const double raw = std::fabs(angle(o, a) - angle(o, b));
    EXPECT_DOUBLE_EQ(angle(o, a, o, b), 6.283185307 - raw);
    // DegAngle gives signed whole degrees, so the mirrored direction reads -170 and not 190.
    EXPECT_EQ(DegAngle(o, a), 170);
    EXPECT_EQ(DegAngle(o, b), -170);
}

// EmptyExtent puts the lower corner at +99999999 and the upper at -99999999, so the first included
// point becomes both corners.
TEST(GeometryTypes, WindowGrowsFromEmptyValue) {
    CWindow w = CWindow::EmptyExtent();
    EXPECT_EQ(w, CWindow(99999999, 99999999, -99999999, -99999999));
    EXPECT_TRUE(w.fnIsEmptyExtent());

    w.fnIncludePoint(CLpoint(7, -3));
    EXPECT_EQ(w, CWindow(7, -3, 7, -3));
    EXPECT_TRUE(w.fnIsEmptyExtent()); // a single point

    // A second point spreading both axes grows the window to (-2, -3, 7, 10) and makes it
    // non-empty.
    w.fnIncludePoint(CLpoint(-2, 10));
    EXPECT_EQ(w, CWindow(-2, -3, 7, 10));
    EXPECT_FALSE(w.fnIsEmptyExtent());

    // A point beyond the sentinels still becomes the whole extent.
    CWindow far = CWindow::EmptyExtent();
    // The point lies outside ±99999999 on both axes, yet it still becomes both corners.
    far.fnIncludePoint(CLpoint(150000000, -150000000));
    EXPECT_EQ(far, CWindow(150000000, -150000000, 150000000, -150000000));
}

// A window is empty when it has neither width nor height, or when a coordinate reaches a ±99999999
// sentinel. 99999998 is still a real extent, while 99999999 on x2 or -99999999 on y2 makes the
// window empty.
TEST(GeometryTypes, WindowEmptyTestAndCentre) {
    EXPECT_TRUE(CWindow().fnIsEmptyExtent());
    EXPECT_FALSE(CWindow(0, 0, 0, 5).fnIsEmptyExtent()); // a line has extent
    EXPECT_FALSE(CWindow(0, 0, 99999998, 1).fnIsEmptyExtent());
    EXPECT_TRUE(CWindow(0, 0, 99999999, 1).fnIsEmptyExtent());
    EXPECT_TRUE(CWindow(0, 0, 1, -99999999).fnIsEmptyExtent());

    // The centre truncates toward zero: -3/2 = -1.5 gives -1, 3/2 = 1.5 gives 1 and 5/2 = 2.5
    // gives 2.
    EXPECT_EQ(CWindow(-3, -3, 0, 0).fnCentre(), CLpoint(-1, -1));
    EXPECT_EQ(CWindow(0, 0, 3, 5).fnCentre(), CLpoint(1, 2));
    // Corners at INT32_MAX give INT32_MAX back, so the centre is found without overflowing.
    EXPECT_EQ(CWindow(INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX).fnCentre(),
              CLpoint(INT32_MAX, INT32_MAX));
    // The sentinels cancel, so the empty extent's centre is the origin.
    EXPECT_EQ(CWindow::EmptyExtent().fnCentre(), CLpoint(0, 0));
}

// CWindow orders the y values, so top 200 and bottom 50 become y from 50 to 200, while x keeps 10
// to 110.
TEST(GeometryTypes, DeviceRectangleFlipsIntoWindow) {
    RECT r{10, 200, 110, 50}; // left, top, right, bottom after mapping into data space
    EXPECT_EQ(CWindow(r), CWindow(10, 50, 110, 200));
}

TEST(GeometryTypes, TakeMaxRaisesEachCoordinate) {
    CLpoint p(5, -5);
    // Each coordinate takes the larger value: x keeps 5 and y rises from -5 to 2.
    p.fnTakeMax(CLpoint(3, 2));
    EXPECT_EQ(p, CLpoint(5, 2));
}

TEST(GeometryTypes, PointAndSegmentConversions) {
    // The implicit conversion to double keeps INT32_MAX exactly.
    CDpoint d = CLpoint(-7, 2147483647);
    EXPECT_EQ(d.x, -7.0);
    EXPECT_EQ(d.y, 2147483647.0);
    EXPECT_EQ((CDpoint(1, 2) + CDpoint(3, 5)) / 2.0, CDpoint(2, 3.5));

    CDline l(CLine(CLpoint(1, 2), CLpoint(3, 4)));
    EXPECT_EQ(l, CDline(CDpoint(1, 2), CDpoint(3, 4)));
    EXPECT_EQ(CDline(), CDline(CDpoint(0, 0), CDpoint(0, 0)));

    // Only the low 16 bits are kept, so 70000 becomes 4464 and -70000 becomes -4464.
    CSpoint s(CLpoint(70000, -70000)); // cut to 16 bits
    EXPECT_EQ(s.x, int16_t(70000 - 65536));
    EXPECT_EQ(s.y, int16_t(-70000 + 65536));
    EXPECT_EQ(CLpoint(CSpoint(-5, 6)), CLpoint(-5, 6));
}

} // namespace
