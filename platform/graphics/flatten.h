// Flattening of one cubic Bezier into lines: the one rule that paths, the raster surface and
// its direct lines share, so that all three agree to the pixel. A template, so that a caller's
// sink is called without a jump through a pointer: a design seen whole flattens millions.
#pragma once

#include "platform/graphics/gdi.h"

#include <algorithm>
#include <cmath>

namespace platform::detail {

constexpr double kFlatTolerance = 0.5; // device units
constexpr int kFlatMaxDepth = 10;

// Whether a piece is flat enough: its control points lie within the tolerance of the chord.
// The same answer, to the last bit, as max(|c1|, |c2|) / len <= kFlatTolerance with len the
// rounded root of the squared chord, which is how the rule was first written; a design seen
// whole asks it millions of times, so the root and the division are left out where the
// squares already tell.
inline bool FlatEnough(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                       double y3) {
    const double dx = x3 - x0, dy = y3 - y0;
    const double chord = dx * dx + dy * dy;
    if (chord < 2e-18) {
        const double len = std::sqrt(chord);
        if (len < 1e-9)
            return std::max(std::hypot(x1 - x0, y1 - y0), std::hypot(x2 - x0, y2 - y0)) <=
                   kFlatTolerance;
    }
    const double m = std::max(std::fabs((x1 - x0) * dy - (y1 - y0) * dx),
                              std::fabs((x2 - x0) * dy - (y2 - y0) * dx));
    // Division by the same positive length keeps the order, so the larger of the two
    // distances is the larger offset divided once; and a rounded quotient is at most the
    // tolerance, a power of two, exactly when the offset is at most tolerance times length.
    // Below, that is x <= root(chord) with x twice the offset: squared, away from the edge
    // by more than the rounding of either side.
    const double x = m / kFlatTolerance;
    const double q = x * x;
    constexpr double kMargin = 0x1p-50;
    if (q <= chord * (1 - kMargin))
        return true;
    if (q >= chord * (1 + kMargin))
        return false;
    return x <= std::sqrt(chord);
}

template <class Emit>
void SubdivideBezier(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                     double y3, int depth, Emit& emit) {
    if (depth >= kFlatMaxDepth || FlatEnough(x0, y0, x1, y1, x2, y2, x3, y3)) {
        emit(x3, y3);
        return;
    }
    const double x01 = (x0 + x1) / 2, y01 = (y0 + y1) / 2, x12 = (x1 + x2) / 2, y12 = (y1 + y2) / 2;
    const double x23 = (x2 + x3) / 2, y23 = (y2 + y3) / 2;
    const double xa = (x01 + x12) / 2, ya = (y01 + y12) / 2, xb = (x12 + x23) / 2,
                 yb = (y12 + y23) / 2;
    const double xm = (xa + xb) / 2, ym = (ya + yb) / 2;
    SubdivideBezier(x0, y0, x01, y01, xa, ya, xm, ym, depth + 1, emit);
    SubdivideBezier(xm, ym, xb, yb, x23, y23, x3, y3, depth + 1, emit);
}

// Half away from zero. The shifted value has the sign of v, so truncating it is the floor
// (or, below zero, the ceiling) of it.
inline LONG RoundHalfAway(double v) {
    return LONG(v < 0 ? v - 0.5 : v + 0.5);
}

// Calls sink(POINT) for each point after p0, rounded to the device grid; a point that rounds
// onto the one before is left out unless it is the end.
template <class Sink> void FlattenBezierTo(POINT p0, POINT p1, POINT p2, POINT p3, Sink&& sink) {
    POINT last = p0;
    auto emit = [&](double x, double y) {
        const POINT p{RoundHalfAway(x), RoundHalfAway(y)};
        const bool isEnd = x == double(p3.x) && y == double(p3.y);
        if (p.x == last.x && p.y == last.y && !isEnd)
            return;
        last = p;
        sink(p);
    };
    SubdivideBezier(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y, p3.x, p3.y, 0, emit);
}

} // namespace platform::detail
