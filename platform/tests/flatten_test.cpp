// The flattening rule is shared by paths, the surface and its direct lines, and pictures and
// cut files made before rely on where its points fall: the quick test of flatness must answer
// as the rule was first written, with a root and two divisions, to the last bit.
#include "platform/graphics/flatten.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using platform::detail::FlatEnough;
using platform::detail::kFlatTolerance;

// The rule as first written.
bool FirstFlat(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
               double y3) {
    const double dx = x3 - x0, dy = y3 - y0;
    const double len = std::sqrt(dx * dx + dy * dy);
    double d1, d2;
    if (len < 1e-9) {
        d1 = std::hypot(x1 - x0, y1 - y0);
        d2 = std::hypot(x2 - x0, y2 - y0);
    } else {
        d1 = std::fabs((x1 - x0) * dy - (y1 - y0) * dx) / len;
        d2 = std::fabs((x2 - x0) * dy - (y2 - y0) * dx) / len;
    }
    return std::max(d1, d2) <= kFlatTolerance;
}

struct Curve {
    double x[4], y[4];
};

bool Quick(const Curve& c) {
    return FlatEnough(c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3], c.y[3]);
}
bool First(const Curve& c) {
    return FirstFlat(c.x[0], c.y[0], c.x[1], c.y[1], c.x[2], c.y[2], c.x[3], c.y[3]);
}

// Every piece the subdivision meets, to the depth it goes.
void Pieces(const Curve& c, int depth, std::vector<Curve>& out) {
    out.push_back(c);
    if (depth >= platform::detail::kFlatMaxDepth || First(c))
        return;
    Curve l, r;
    auto split = [&](const double* p, double* a, double* b) {
        const double p01 = (p[0] + p[1]) / 2, p12 = (p[1] + p[2]) / 2, p23 = (p[2] + p[3]) / 2;
        const double pa = (p01 + p12) / 2, pb = (p12 + p23) / 2, pm = (pa + pb) / 2;
        a[0] = p[0], a[1] = p01, a[2] = pa, a[3] = pm;
        b[0] = pm, b[1] = pb, b[2] = p23, b[3] = p[3];
    };
    split(c.x, l.x, r.x);
    split(c.y, l.y, r.y);
    Pieces(l, depth + 1, out);
    Pieces(r, depth + 1, out);
}

TEST(Flatten, EveryPieceOfDeviceCurvesIsJudgedAsTheFirstRuleJudgedIt) {
    std::mt19937 rng(11);
    // Short paths of a design seen whole, ordinary ones, and ones out at the device's edge.
    for (const int range : {3, 40, 1000, 30000}) {
        std::uniform_int_distribution<int> pos(-range, range);
        std::vector<Curve> pieces;
        for (int n = 0; n < 4000; ++n) {
            Curve c;
            for (int i = 0; i < 4; ++i)
                c.x[i] = pos(rng), c.y[i] = pos(rng);
            if (n % 5 == 0)
                c.x[3] = c.x[0], c.y[3] = c.y[0]; // closed on itself: no chord
            if (n % 7 == 0)
                c.x[1] = c.x[2] = c.x[0]; // upright control points
            pieces.clear();
            Pieces(c, 0, pieces);
            for (const Curve& p : pieces)
                ASSERT_EQ(Quick(p), First(p)) << "range " << range << " curve " << n;
        }
    }
}

// v moved k units in the last place.
double Nudge(double v, int k) {
    for (; k > 0; --k)
        v = std::nextafter(v, HUGE_VAL);
    for (; k < 0; ++k)
        v = std::nextafter(v, -HUGE_VAL);
    return v;
}

TEST(Flatten, ControlPointsAtTheToleranceToTheLastBitAreJudgedAsTheFirstRuleJudgedThem) {
    // A control point set at the tolerance from the chord, then moved a few units in the
    // last place either way: the answers change here, and both rules must change together.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> coord(-2000, 2000), unit(0, 1);
    int flat = 0, bent = 0;
    for (int n = 0; n < 200000; ++n) {
        Curve c;
        c.x[0] = coord(rng), c.y[0] = coord(rng);
        const double scale = std::ldexp(1.0, int(unit(rng) * 24) - 12);
        c.x[3] = c.x[0] + (unit(rng) - 0.5) * scale, c.y[3] = c.y[0] + (unit(rng) - 0.5) * scale;
        const double dx = c.x[3] - c.x[0], dy = c.y[3] - c.y[0];
        const double len = std::sqrt(dx * dx + dy * dy);
        const double t = unit(rng);
        double px = c.x[0] + t * dx - dy / len * kFlatTolerance;
        double py = c.y[0] + t * dy + dx / len * kFlatTolerance;
        px = Nudge(px, int(unit(rng) * 9) - 4);
        py = Nudge(py, int(unit(rng) * 9) - 4);
        c.x[1] = px, c.y[1] = py;
        c.x[2] = c.x[0] + t * dx, c.y[2] = c.y[0] + t * dy;
        const bool first = First(c);
        ASSERT_EQ(Quick(c), first) << n;
        (first ? flat : bent) += 1;
    }
    // Both answers were met, many times.
    EXPECT_GT(flat, 10000);
    EXPECT_GT(bent, 10000);
}

TEST(Flatten, RoundingHalfAwayFromZeroMatchesFloorAndCeiling) {
    for (double v : {0.0, 0.49999999999999994, 0.5, 1.5, 2.5, -0.5, -1.5, -2.49999, 1e9 + 0.5,
                     -1e9 - 0.5, 4503599627370495.5 / 4096, -0.0}) {
        const LONG want = LONG(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
        EXPECT_EQ(platform::detail::RoundHalfAway(v), want) << v;
    }
}

} // namespace
