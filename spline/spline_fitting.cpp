#include "spline/spline_fitting.h"

#include "platform/core/exceptions.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

// The shared parameters and the factored tridiagonal system of one run, each L + 1 long.
struct System {
    double *u, *gamma, *up, *low, *alpha, *beta;
};

void Parameters(const CSb* p, int L, System& s) {
    s.u[0] = 0.0;
    for (int i = 1; i <= L; ++i) {
        const double dx = double(p[i].pt.x) - p[i - 1].pt.x;
        const double dy = double(p[i].pt.y) - p[i - 1].pt.y;
        double dist = std::sqrt(dx * dx + dy * dy);
        if (dist == 0)
            dist = 1; // coincident points still advance the parameter
        s.u[i] = s.u[i - 1] + std::sqrt(dist);
    }
}

void Factor(int L, System& s) {
    const double* u = s.u;
    double* alpha = s.alpha;
    double* beta = s.beta;
    std::fill(alpha, alpha + L + 1, 0.0);
    std::fill(beta, beta + L + 1, 1.0);
    std::fill(s.gamma, s.gamma + L + 1, 0.0);
    if (L > 1) {
        for (int i = 1; i <= L - 1; ++i) {
            const double a = i == 1 ? 0.0 : u[i - 1] - u[i - 2];
            const double b = u[i] - u[i - 1];
            const double c = u[i + 1] - u[i];
            const double e = i == L - 1 ? 0.0 : u[i + 2] - u[i + 1];
            const double bc = b + c;
            alpha[i] = c * c / (a + b + c) / bc;
            beta[i] = ((c + e) * b / (b + c + e) + (a + b) * c / (a + b + c)) / bc;
            s.gamma[i] = b * b / (b + c + e) / bc;
        }
    }
    s.low[0] = 0.0;
    s.up[0] = beta[0];
    for (int i = 1; i <= L; ++i) {
        s.low[i] = alpha[i] / s.up[i - 1];
        s.up[i] = beta[i] - s.low[i] * s.gamma[i - 1];
    }
}

// The two axes side by side: each operation is that of one axis done for both, in the same
// order, so either comes out as solved alone.
struct Pair {
    double x, y;
};
Pair operator+(Pair a, Pair b) {
    return {a.x + b.x, a.y + b.y};
}
Pair operator-(Pair a, Pair b) {
    return {a.x - b.x, a.y - b.y};
}
Pair operator*(double k, Pair a) {
    return {k * a.x, k * a.y};
}
Pair operator/(Pair a, double k) {
    return {a.x / k, a.y / k};
}

// Scratch of both axes: D and d are L + 3 long, aux L + 1, b 3L + 1.
struct Axis {
    Pair *D, *d, *aux, *b;
};

// Solves both axes and writes the control points, two a segment. Every entry of D, d, aux and
// b is written before it is read.
void SolveAxes(const CSb* p, CLpoint* controls, int L, const System& s, Axis& w) {
    const double* u = s.u;
    auto P = [&](int i) { return Pair{double(p[i].pt.x), double(p[i].pt.y)}; };

    Pair* D = w.D;
    D[0] = P(0);
    for (int i = 1; i <= L - 1; ++i)
        D[i + 1] = P(i);
    D[L + 2] = P(L);
    if (L == 1) {
        D[1] = (2 * P(0) + P(1)) / 3;
        D[2] = (2 * P(1) + P(0)) / 3;
    } else {
        double r = (u[2] - u[1]) / (u[2] - u[0]);
        double sr = 1 - r;
        Pair q = (P(1) - r * r * P(0) - sr * sr * P(2)) / (2 * r * sr);
        D[1] = P(0) / 3 + 2 * (sr * q + r * P(0)) / 3;
        r = (u[L] - u[L - 1]) / (u[L] - u[L - 2]);
        sr = 1 - r;
        q = (P(L - 1) - r * r * P(L - 2) - sr * sr * P(L)) / (2 * r * sr);
        D[L + 1] = P(L) / 3 + 2 * (sr * P(L) + r * q) / 3;
    }

    Pair* d = w.d;
    Pair* aux = w.aux;
    d[0] = D[0];
    d[1] = D[1];
    aux[0] = D[1];
    for (int i = 1; i <= L; ++i)
        aux[i] = D[i + 1] - s.low[i] * aux[i - 1];
    d[L + 1] = aux[L] / s.up[L];
    for (int i = L - 1; i >= 1; --i)
        d[i + 1] = (aux[i] - s.gamma[i] * d[i + 2]) / s.up[i];
    d[L + 2] = D[L + 2];

    Pair* b = w.b;
    b[0] = d[0];
    b[1] = d[1];
    if (L > 1)
        b[2] = ((u[1] - u[0]) * d[2] + (u[2] - u[1]) * d[1]) / (u[2] - u[0]);
    if (L > 2) {
        b[4] = ((u[1] - u[0]) * d[3] + (u[3] - u[1]) * d[2]) / (u[3] - u[0]);
        b[3] = ((u[1] - u[0]) * b[4] + (u[2] - u[1]) * b[2]) / (u[2] - u[0]);
    }
    for (int i = 2; i <= L - 2; ++i) {
        b[3 * i - 1] =
            ((u[i] - u[i - 2]) * d[i + 1] + (u[i + 1] - u[i]) * d[i]) / (u[i + 1] - u[i - 2]);
        b[3 * i + 1] =
            ((u[i] - u[i - 1]) * d[i + 2] + (u[i + 2] - u[i]) * d[i + 1]) / (u[i + 2] - u[i - 1]);
        b[3 * i] = ((u[i] - u[i - 1]) * b[3 * i + 1] + (u[i + 1] - u[i]) * b[3 * i - 1]) /
                   (u[i + 1] - u[i - 1]);
    }
    if (L > 2)
        b[3 * L - 4] =
            ((u[L - 1] - u[L - 3]) * d[L] + (u[L] - u[L - 1]) * d[L - 1]) / (u[L] - u[L - 3]);
    if (L > 1) {
        b[3 * L - 2] =
            ((u[L - 1] - u[L - 2]) * d[L + 1] + (u[L] - u[L - 1]) * d[L]) / (u[L] - u[L - 2]);
        b[3 * L - 3] = ((u[L - 1] - u[L - 2]) * b[3 * L - 2] + (u[L] - u[L - 1]) * b[3 * L - 4]) /
                       (u[L] - u[L - 2]);
    }
    b[3 * L - 1] = d[L + 1];
    b[3 * L] = d[L + 2];

    for (int i = 0; i < L; ++i) {
        controls[2 * i] = CLpoint(fnTruncLong(b[3 * i + 1].x), fnTruncLong(b[3 * i + 1].y));
        controls[2 * i + 1] = CLpoint(fnTruncLong(b[3 * i + 2].x), fnTruncLong(b[3 * i + 2].y));
    }
}

// The segment of two points: its controls at a third and two thirds of the chord, exactly as
// the solve below gives them for one segment, without its work arrays.
void OneSegment(const CSb* p, CBezier& g) {
    const double x0 = p[0].pt.x, y0 = p[0].pt.y, x1 = p[1].pt.x, y1 = p[1].pt.y;
    g.type = CBezier::kCubic;
    g.curved = 1;
    g.start = p[0].pt;
    g.end = p[1].pt;
    g.control1 = CLpoint(fnTruncLong((2 * x0 + x1) / 3), fnTruncLong((2 * y0 + y1) / 3));
    g.control2 = CLpoint(fnTruncLong((2 * x1 + x0) / 3), fnTruncLong((2 * y1 + y0) / 3));
    g.TestCurvature();
}

} // namespace

void CalculateBeziers(const CSb* points, CBezier* segments, int n) {
    if (!points || !segments || n < 2)
        return;
    // Runs of two points (a path's corners) are most runs.
    if (n == 2) {
        OneSegment(points, segments[0]);
        return;
    }
    const int L = n - 1;
    // Fitted into scratch first, so a failed allocation leaves the caller's segments alone. The
    // work arrays are carved from buffers kept from run to run: an import fits runs per path.
    struct Scratch {
        std::vector<double> values;
        std::vector<Pair> pairs;
        std::vector<CLpoint> controls;
    };
    static thread_local Scratch scratch;
    constexpr int kKeptScratch = 4096;
    const size_t need = 6 * size_t(L + 1);
    const size_t pairs = 2 * size_t(L + 3) + size_t(L + 1) + 3 * size_t(L) + 1;
    try {
        if (scratch.values.size() < need)
            scratch.values.resize(need);
        if (scratch.pairs.size() < pairs)
            scratch.pairs.resize(pairs);
        if (scratch.controls.size() < 2 * size_t(L))
            scratch.controls.resize(2 * size_t(L));
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    // Carves count entries off the front of a scratch buffer.
    auto take = [](auto*& next, size_t count) {
        auto* at = next;
        next += count;
        return at;
    };
    double* valueAt = scratch.values.data();
    System s;
    for (double** a : {&s.u, &s.gamma, &s.up, &s.low, &s.alpha, &s.beta})
        *a = take(valueAt, size_t(L + 1));
    Pair* pairAt = scratch.pairs.data();
    Axis w;
    w.D = take(pairAt, size_t(L + 3));
    w.d = take(pairAt, size_t(L + 3));
    w.aux = take(pairAt, size_t(L + 1));
    w.b = take(pairAt, 3 * size_t(L) + 1);
    CLpoint* controls = scratch.controls.data();
    Parameters(points, L, s);
    Factor(L, s);
    SolveAxes(points, controls, L, s, w);
    for (int i = 0; i < L; ++i) {
        CBezier& g = segments[i];
        g.type = CBezier::kCubic;
        g.curved = 1;
        g.start = points[i].pt;
        g.end = points[i + 1].pt;
        g.control1 = controls[2 * i];
        g.control2 = controls[2 * i + 1];
        g.TestCurvature();
    }
    // A very long run does not keep its memory for the runs after it.
    if (L > kKeptScratch)
        scratch = Scratch();
}
