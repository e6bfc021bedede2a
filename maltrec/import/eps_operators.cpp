// PostScript's own operators beyond the path drawing of the vocabulary: arcs, painting that ends
// the path, rectangles painted apart, the matrix operators and the stack operators procedures
// of the file's own are run with.
#include "maltrec/import/eps_interpreter.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegrees = kPi / 180.0;

// A matrix as the file writes it: [a b c d e f].
CMat2d MatrixOf(const float* o) {
    // The six numbers fill slots m0, m1, m3, m4, m6 and m7; RunMatrixAction's push reads the same
    // slots back in this order.
    CMat2d m;
    m.m0 = o[0];
    m.m1 = o[1];
    m.m3 = o[2];
    m.m4 = o[3];
    m.m6 = o[4];
    m.m7 = o[5];
    return m;
}

} // namespace

bool CEPSInterpreter::Arc(double x, double y, double r, double a1, double a2, bool clockwise) {
    // The sweep runs from a1 to a2 in the arc's direction, less than a whole turn unless it
    // covers one; the curve utilities' circle is four quarter segments.
    double sweep = clockwise ? a1 - a2 : a2 - a1;
    // Only a negative sweep wraps: a1 350 to a2 10 counter-clockwise gives -340, and adding 360
    // makes 20. A sweep above 360 is cut to one turn, and a clockwise sweep then turns negative.
    if (sweep < 0.0) {
        sweep = std::fmod(sweep, 360.0);
        if (sweep < 0.0)
            sweep += 360.0;
    }
    sweep = std::min(sweep, 360.0) * (clockwise ? -1.0 : 1.0);
    const double start = a1 * kDegrees;
    const double sx = x + r * std::cos(start), sy = y + r * std::sin(start);
    // With a current point, a straight line joins it to the arc's start; otherwise the start opens
    // a new sub-path.
    if (m_Gs.hasCurrent) {
        if (!LineTo(sx, sy))
            return false;
    } else {
        MoveTo(sx, sy);
    }
    // One segment per started quarter turn: 90 gives 1 and 200 gives 3, and the epsilon keeps
    // exactly 180 from rounding up. A zero sweep adds only the start point.
    const int segments = int(std::ceil(std::fabs(sweep) / 90.0 - 1e-9));
    if (segments <= 0)
        return !m_bFault;
    const double step = sweep * kDegrees / segments;
    // For a quarter turn k is about 0.552 r; a clockwise arc's negative step makes k negative,
    // which turns the handles round.
    const double k = 4.0 / 3.0 * std::tan(step / 4.0) * r;
    for (int i = 0; i < segments; ++i) {
        const double t0 = start + step * i, t1 = t0 + step;
        const double c0 = std::cos(t0), s0 = std::sin(t0), c1 = std::cos(t1), s1 = std::sin(t1);
        // The handles lie along the tangent (-sin, cos): one runs forward from the segment's start
        // and one runs back from its end.
        if (!CurveTo(x + r * c0 - k * s0, y + r * s0 + k * c0, x + r * c1 + k * s1,
                     y + r * s1 - k * c1, x + r * c1, y + r * s1))
            return false;
    }
    // False also when m_bFault is set, which covers the unchecked MoveTo above.
    return !m_bFault;
}

bool CEPSInterpreter::ArcTangent(double x1, double y1, double x2, double y2, double r,
                                 double tangents[4]) {
    tangents[0] = tangents[2] = x1;
    tangents[1] = tangents[3] = y1;
    if (!m_Gs.hasCurrent) {
        MoveTo(x1, y1);
        return true;
    }
    // Unit vectors from the corner (x1, y1) back to the current point and on to (x2, y2).
    double ax = m_Gs.curX - x1, ay = m_Gs.curY - y1, bx = x2 - x1, by = y2 - y1;
    const double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    const double cross = ax * by - ay * bx;
    // Zero-length legs, a zero radius or legs in one line leave no room for an arc, so only the
    // corner is reached.
    if (la == 0.0 || lb == 0.0 || r == 0.0 || std::fabs(cross) <= 1e-12 * la * lb)
        return LineTo(x1, y1);
    ax /= la, ay /= la, bx /= lb, by /= lb;
    // The tangent points lie r / tan(half) from the corner, and the centre lies r / sin(half)
    // along the bisector; a right angle gives r and r times root two.
    const double half = std::acos(std::clamp(ax * bx + ay * by, -1.0, 1.0)) / 2.0;
    const double along = std::fabs(r) / std::tan(half);
    const double t1x = x1 + ax * along, t1y = y1 + ay * along;
    const double t2x = x1 + bx * along, t2y = y1 + by * along;
    double mx = ax + bx, my = ay + by;
    const double lm = std::hypot(mx, my);
    mx /= lm, my /= lm;
    const double toCentre = std::fabs(r) / std::sin(half);
    const double cx = x1 + mx * toCentre, cy = y1 + my * toCentre;
    // Turning left (counter-clockwise) when the corner's second leg lies left of the first.
    const bool clockwise = cross > 0.0;
    tangents[0] = t1x, tangents[1] = t1y, tangents[2] = t2x, tangents[3] = t2y;
    const double a1 = std::atan2(t1y - cy, t1x - cx) / kDegrees;
    const double a2 = std::atan2(t2y - cy, t2x - cx) / kDegrees;
    // The line to the first tangent point comes first, so Arc begins at its own start point; the
    // sign of r plays no part in the arc.
    if (!LineTo(t1x, t1y))
        return false;
    return Arc(cx, cy, std::fabs(r), a1, a2, clockwise);
}

bool CEPSInterpreter::PaintRectangle(double x, double y, double w, double h, bool stroked) {
    // The path being built is put aside and comes back as it was.
    CEpsPath path;
    // Rectangle builds into an empty path, and the paint marks and graphics state are saved first
    // so they can be put back afterwards.
    std::swap(path, m_Path);
    const PaintMarks paint = m_Paint;
    const stEpsGraphicsState state = m_Gs;
    m_Paint = PaintMarks();
    const bool made = Rectangle(x, y, w, h);
    if (made) {
        m_Paint = PaintMarks();
        MarkPaint(stroked);
        EndPath();
    }
    std::swap(path, m_Path);
    m_Paint = paint;
    // Only the path fields of the graphics state come back; the rest stays as the painting left
    // it.
    m_Gs.curX = state.curX;
    m_Gs.curY = state.curY;
    m_Gs.hasCurrent = state.hasCurrent;
    m_Gs.prevCurve = state.prevCurve;
    m_Gs.pathSaves = state.pathSaves;
    return made;
}

void CEPSInterpreter::Paint(bool stroked) {
    MarkPaint(stroked);
    m_Paint.byOperator = true;
    m_Paint.subPaths = m_Path.SubPaths();
    // The path ends now only when the save stack is no deeper than m_Gs.pathSaves or the path is
    // empty; otherwise it is kept for later.
    if (m_Gs.saves.size() <= m_Gs.pathSaves || m_Path.SubPaths() == 0)
        EndPath();
}

void CEPSInterpreter::ApplyMatrix(const CMat2d& m) {
    // m goes before the CTM, so it acts on user coordinates first, as concat does.
    SetCTM(m * m_Gs.ctm);
}

void CEPSInterpreter::SetCTM(const CMat2d& m) {
    // The current point keeps its place on the page: it is taken through the old CTM and back
    // through the new one's inverse. A singular matrix leaves its coordinates as they are.
    if (m_Gs.hasCurrent) {
        const CDpoint page = m_Gs.ctm * CDpoint(m_Gs.curX, m_Gs.curY);
        CMat2d inverse;
        if (m.fnInverse(&inverse)) {
            const CDpoint user = inverse * page;
            m_Gs.curX = user.x;
            m_Gs.curY = user.y;
        }
    }
    m_Gs.ctm = m;
}

bool CEPSInterpreter::RunMatrixAction(Action a) {
    const float* o = m_Args;
    auto push = [this](const CMat2d& m) {
        for (double v : {m.m0, m.m1, m.m3, m.m4, m.m6, m.m7})
            PushOperand(float(v));
    };
    switch (a) {
    case kScale: {
        CMat2d m;
        m.m0 = o[0];
        m.m4 = o[1];
        ApplyMatrix(m);
        break;
    }
    case kTranslate: {
        CMat2d m;
        m.m6 = o[0];
        m.m7 = o[1];
        ApplyMatrix(m);
        break;
    }
    case kConcat:
        ApplyMatrix(MatrixOf(o));
        break;
    case kRotate: {
        const double t = o[0] * kDegrees;
        CMat2d m;
        m.m0 = m.m4 = std::cos(t);
        m.m1 = std::sin(t);
        m.m3 = -m.m1;
        ApplyMatrix(m);
        break;
    }
    case kMatrix:
    case kDefaultMatrix:
        push(CMat2d());
        break;
    case kCurrentMatrix:
        push(m_Gs.ctm);
        break;
    case kInitMatrix:
        SetCTM(CMat2d());
        break;
    case kSetMatrix:
        SetCTM(MatrixOf(o));
        break;
    default:
        return false;
    }
    return true;
}

bool CEPSInterpreter::RunStackAction(Action a) {
    const float* o = m_Args;
    // A count from the file: a whole number the stack holds (at most its room).
    auto count = [this](float v, size_t& n) {
        // A NaN fails the negated range test, and fractions and counts above the stack size fail
        // too.
        if (!(v >= 0.0f && v <= float(m_Operands.Size())) || v != std::floor(v))
            return false;
        n = size_t(v);
        return true;
    };
    size_t n = 0;
    switch (a) {
    case kNeg:
        PushOperand(-o[0]);
        break;
    case kExch:
        PushOperand(o[1]);
        PushOperand(o[0]);
        break;
    case kPop:
        break;
    case kDup:
        PushOperand(o[0]);
        PushOperand(o[0]);
        break;
    case kAdd:
        PushOperand(o[0] + o[1]);
        break;
    case kSub:
        PushOperand(o[0] - o[1]);
        break;
    case kMul:
        PushOperand(o[0] * o[1]);
        break;
    case kDiv:
        PushOperand(o[1] != 0.0f ? o[0] / o[1] : 0.0f);
        break;
    case kIndex:
        if (!count(o[0], n) || n >= m_Operands.Size())
            return false;
        PushOperand(m_Operands.At(n));
        break;
    case kCopy:
        if (!count(o[0], n))
            return false;
        // With At(0) the top, as index uses it, each push moves the next value under n - 1: for a
        // b c, 2 copy pushes b and then c.
        for (size_t i = 0; i < n; ++i)
            PushOperand(m_Operands.At(n - 1));
        break;
    case kRoll: {
        if (!count(o[0], n))
            return false;
        if (n == 0 || !std::isfinite(o[1]))
            break;
        // For a b c with 3 1 roll, values holds a b c deepest first, and each value moves shift
        // places up, giving c a b; a negative shift wraps by adding n.
        const long shift = long(std::fmod(double(o[1]), double(n)));
        std::vector<float> values(n);
        for (size_t i = 0; i < n; ++i)
            values[i] = m_Operands.At(n - 1 - i);
        for (size_t i = 0; i < n; ++i) {
            const size_t to = size_t((long(i) + shift + long(n)) % long(n));
            m_Operands.At(n - 1 - to) = values[i];
        }
        break;
    }
    default:
        break;
    }
    return true;
}
