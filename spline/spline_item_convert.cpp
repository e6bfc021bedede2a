// Editing of the spline item's control points: transforms that keep arcs honest, conversions of
// arcs and lines into runs of curve points, corner loops, mirror, reversal and descriptions.
#include "spline/spline_item.h"

#include "pivora/arc.h"
#include "pivora/mat2d.h"
#include "pivora/pkt.h"
#include "pivora/plane_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

namespace {

// Multiplying a whole number of degrees by this gives the radians that the arc angles a0 and a1
// are compared against.
constexpr double kDegree = 0.017453292;
// Arcs are cut into this many pieces at least and at most (a cut holds at most 25 points).
constexpr int kMinPieces = 2;
constexpr int kMaxPieces = 24;
// Lines are cut into at least this many pieces, each at least kLinePieceLength long.
constexpr int kMinLinePieces = 3;
constexpr int kLinePieceLength = 10;
// Degrees between points when a transform turns arcs into points.
constexpr int kTransformDegrees = 30;
// Transform thresholds: a shear sum above this or a scale outside [1/f, f] distorts arcs.
constexpr double kShearLimit = 0.3;
// The scale is outside [1/f, f] when a diagonal magnitude is below about 0.714 or above 1.4.
constexpr double kScaleLimit = 1.4;
// Diagonals whose magnitudes differ by no more than this count as one uniform scale.
constexpr double kUniformTolerance = 0.001;
// Points nearer than this to a mirror axis stay where they are.
constexpr double kMirrorAxisTolerance = 1.7;
// Points round a corner loop.
constexpr int kLoopPieces = 6;

bool IsBreak(const CSb& p) {
    return (p.flags & CSplineItem::kBreak) != 0;
}

// The pieces an arc of this sweep is cut into; no step (0 degrees or below) gives the finest cut.
int PieceCount(const CArc& arc, int degrees) {
    // A step that is not positive fails the test below, so 0 or negative degrees give kMaxPieces.
    const double step = degrees * kDegree;
    if (!(step > 0))
        return kMaxPieces;
    // The 0.1 keeps an exact multiple from truncating one short. For a 90-degree sweep at 30
    // degrees, q = 3.0 + 0.1, giving 3 pieces. At 100 degrees, q = 0.9 + 0.1 = 1.0, which is
    // raised to kMinPieces, 2. A very small step makes q reach kMaxPieces, giving 24.
    const double q = std::fabs(arc.a1 - arc.a0) / step + 0.1;
    if (!(q < kMaxPieces))
        return kMaxPieces;
    return std::max(kMinPieces, int(q));
}

} // namespace

// Runs -------------------------------------------------------------------------------------------

int CSplineItem::SegmentsToVisit() {
    // Only segments whose index k is also a point index with a point k + 1 after it are visited,
    // so k can index m_Points in InsertRun.
    return int(std::min<INT_PTR>(m_Beziers.GetSize(), m_Points.GetSize() - 1));
}

// The stored lines are kept before the points change, even when n < 2 inserts nothing. Point k is
// copied n - 1 times, so it stays at k with its flags. Slots k+1..k+n-1 become the smooth points
// p[1..n-1], and the old point k + 1 moves to k + n. For k = 2, n = 3: points 3 and 4 are new, and
// the old point 3 is now 5.
void CSplineItem::InsertRun(int k, int n, const CLpoint* p) {
    BeforePointsChange();
    if (n < 2)
        return;
    CSb copy = m_Points[k];
    m_Points.InsertAt(k, copy, n - 1);
    for (int j = 1; j < n; ++j)
        m_Points[k + j] = CSb(kSmooth, p[j]);
}

void CSplineItem::CountConvertArcs(stCountArcs* counts, int degrees) {
    if (!counts)
        return;
    // The loop counts down, matching ConvertArcs(counts), so each counts[k] lines up with the
    // segment it will cut.
    for (int k = SegmentsToVisit() - 1; k >= 0; --k) {
        // Reading through the const view does not store the lines of a path of corners.
        CBezier seg = std::as_const(m_Beziers)[k];
        counts[k].type = seg.type;
        // Every segment starts at the minimum count. An arc whose element does not come out as an
        // arc keeps it.
        counts[k].count = kMinPieces;
        if (seg.type != CBezier::kArc)
            continue;
        CPkt e;
        seg.MakeArcPkts(&e);
        if (e.Mode() == CPkt::kArc)
            counts[k].count = PieceCount(e.Arc(), degrees);
    }
}

int CSplineItem::ConvertArcs(stCountArcs* counts) {
    if (!counts)
        return 0;
    int any = 0;
    for (int k = SegmentsToVisit() - 1; k >= 0; --k) {
        // Lines that follow the points are stored by the first insertion, not by reading.
        CBezier seg = std::as_const(m_Beziers)[k];
        if (seg.type != CBezier::kArc)
            continue;
        any = 1;
        // The clamp keeps n points within p, whatever the caller put in counts.
        const int n = std::clamp(int(counts[k].count), kMinPieces, kMaxPieces);
        CLpoint p[kMaxPieces + 1];
        CPkt e;
        seg.MakeArcPkts(&e);
        if (e.Mode() == CPkt::kArc) {
            split_arc(&e.Arc(), n, p, 0, 1);
        } else {
            // When the arc cannot be built, the run lies evenly on the start-end chord. The
            // products are done in 64 bits. With n = 2, j = 1 gives the midpoint.
            for (int j = 1; j < n; ++j)
                p[j] = CLpoint(LONG((int64_t(n - j) * seg.start.x + int64_t(j) * seg.end.x) / n),
                               LONG((int64_t(n - j) * seg.start.y + int64_t(j) * seg.end.y) / n));
        }
        InsertRun(k, n, p);
    }
    if (any)
        DeselectAllElements();
    return any;
}

int CSplineItem::ConvertArcs(int degrees) {
    int any = 0;
    // The loop counts down because inserting at k shifts only points above k. Segments not yet
    // visited keep their point indices.
    for (int k = SegmentsToVisit() - 1; k >= 0; --k) {
        const CBezier seg = std::as_const(m_Beziers)[k];
        if (seg.type != CBezier::kArc)
            continue;
        any = 1;
        CPkt e;
        e.Start(seg.start);
        e.Mid(seg.control1);
        e.End(seg.end);
        if (e.MakeArc()) {
            const int n = PieceCount(e.Arc(), degrees);
            CLpoint p[kMaxPieces + 1];
            split_arc(&e.Arc(), n, p, 0, 1);
            InsertRun(k, n, p);
        } else {
            // With no arc through the three points, control1 alone becomes a smooth point after k.
            CSb copy = m_Points[k];
            m_Points.InsertAt(k, copy);
            m_Points[k + 1] = CSb(kSmooth, seg.control1);
        }
    }
    if (any)
        DeselectAllElements();
    return any;
}

int CSplineItem::ConvertLines(int force, int pieces) {
    BeforePointsChange();
    // The minimum length is n × 10. With pieces 1, n is 3 and lines shorter than 30 are skipped
    // unless force is set.
    const int n = std::clamp(pieces, kMinLinePieces, kMaxPieces);
    int cut = 0;
    for (int k = SegmentsToVisit() - 1; k >= 0; --k) {
        CBezier seg = m_Beziers[k];
        if (seg.type != CBezier::kLine)
            continue;
        if (!force && length(seg.start, seg.control1) < double(n * kLinePieceLength))
            continue;
        CLpoint p[kMaxPieces + 1];
        split_line(&seg.start, &seg.control1, n, p, 0, 1);
        InsertRun(k, n, p);
        cut = 1;
    }
    if (cut)
        DeselectAllElements();
    return cut;
}

// Transform and mirror ---------------------------------------------------------------------------

bool CSplineItem::TransformDistortsArcs(const CMat2d& m) {
    // sx and sy are the diagonal magnitudes, and c is the sum of the off-diagonal terms. A pure
    // uniform scale, such as m0 = m4 = 2 with c = 0, never distorts arcs.
    const double sx = std::fabs(m.m0), sy = std::fabs(m.m4), c = m.m1 + m.m3;
    if (c == 0 && std::fabs(sx - sy) <= kUniformTolerance)
        return false;
    // Three points with a smooth middle form one arc, so any non-uniform transform distorts it.
    if (VectCount() == 3 && !IsBreak(m_Points[1]))
        return true;
    if (c > kShearLimit)
        return true;
    auto outside = [](double s) { return s < 1 / kScaleLimit || s > kScaleLimit; };
    return (outside(sx) || outside(sy)) && fnCanInsertXformArcs();
}

void CSplineItem::DoTransform(CMat2d& m) {
    // The path elements are dropped first because they would no longer match the moved points.
    DelPkt();
    if (TransformDistortsArcs(m))
        ConvertArcs(kTransformDegrees);
    for (INT_PTR i = m_Points.GetSize() - 1; i >= 0; --i)
        m_Points[i] = m * m_Points[i];
    InvExtents(1);
    if (VectCount() > 1)
        MakeCurves();
}

int CSplineItem::DoMirror(CLine& axis) {
    BeforePointsChange();
    const CDline line(axis.start, axis.end);
    for (INT_PTR i = 0; i < m_Points.GetSize(); ++i) {
        const CDpoint p(m_Points[i].pt);
        // Points within 1.7 of the axis line, and points whose distance is not a number, are left
        // in place.
        if (!(length(p, line) > kMirrorAxisTolerance))
            continue;
        CLpoint foot;
        perp(line.start, line.end, p, &foot);
        CLpoint mirrored;
        // The new point is placed at p's distance from its perpendicular foot, along angle(p,
        // foot) from the foot.
        locus(&mirrored, &foot, length(p, CDpoint(foot)), angle(p, CDpoint(foot)));
        m_Points[i].pt = mirrored;
    }
    MakeCurves();
    InvExtents(1);
    return 1;
}

void CSplineItem::fnReverse() {
    BeforePointsChange();
    const INT_PTR n = m_Points.GetSize();
    // The loop swaps pairs inwards, so an odd middle point stays put. Flags move with their
    // points.
    for (INT_PTR i = 0; i < n / 2; ++i)
        std::swap(m_Points[i], m_Points[n - 1 - i]);
    MakeCurves();
}

int CSplineItem::ElementStr(int index, CString& out) {
    const CSb p = m_Points[index];
    // For example, smooth point 3 at (10, -4) gives "3) Curve X:10 Y:-4".
    out.Format(L"%d) %ls X:%ld Y:%ld", index, IsBreak(p) ? L"Break" : L"Curve", long(p.pt.x),
               long(p.pt.y));
    return 1;
}

// Corner loops -----------------------------------------------------------------------------------

void CSplineItem::ConvertPoints(long radius, int side, int maxDegrees) {
    const double limit = maxDegrees * kDegree;
    const int n = VectCount();
    if (n < 3)
        return;
    const bool closed = IsClosed(0) != 0;
    bool changed = false;
    // On a closed path the last point is visited with point 1 as its neighbour, and point 0 is
    // skipped. On an open path only inner points are visited. Counting down keeps lower indices
    // valid after insertions.
    for (int i = closed ? n - 1 : n - 2; i >= 1; --i) {
        if (!IsBreak(m_Points[i]))
            continue;
        const int next = i == n - 1 ? 1 : i + 1;
        const CDpoint a(m_Points[i - 1].pt), p(m_Points[i].pt), b(m_Points[next].pt);
        // A corner exactly on the a-b line (s = 0) qualifies for either side.
        const int s = half_plane(p, CDline(a, b));
        if (s != 0 && s != side)
            continue;
        const double t = angle(a, p, b);
        if (t < limit)
            changed |= InsertRoundedCorner(radius, t, i);
    }
    if (changed)
        DeselectAllElements();
}

bool CSplineItem::InsertRoundedCorner(long radius, double cornerAngle, int i) {
    BeforePointsChange();
    const int segments = int(m_Beziers.GetSize());
    // The loop needs a point before the corner and segments built from the current points.
    if (i < 1 || i > segments || segments != VectCount() - 1)
        return false;
    const CLpoint a = m_Points[i - 1].pt, p = m_Points[i].pt;
    // The direction from a to p, turned by half the corner angle. For a = (0, 0), p = (100, 0), a
    // 90-degree corner and radius 10: t is 45 degrees, and q is (107, 7) after truncation.
    const double t = angle(CDpoint(a), CDpoint(p)) + cornerAngle / 2;
    const CLpoint q(fnTruncLong(p.x + std::trunc(radius * std::cos(t))),
                    fnTruncLong(p.y + std::trunc(radius * std::sin(t))));
    CPkt circle;
    circle.Start(m_Beziers[i - 1].end);
    circle.Mid(q);
    // The arc runs from the end of the segment before the corner, through q, to the start of the
    // segment after it. For the closing point of a closed path, that is segment 0.
    circle.End(m_Beziers[i == segments ? 0 : i].start);
    circle.MakeArc();
    CLpoint loop[kLoopPieces + 1];
    split_arc(&circle.Arc(), kLoopPieces, loop, 0, 1);

    // A temporary item fits the seven loop points. Anything other than six segments leaves this
    // item's points and segments as they were.
    CSplineItem round;
    SettlePkts();
    for (const CLpoint& at : loop) {
        CSb point(kSmooth, at);
        round.m_Points.Add(point);
    }
    round.MakeCurves();
    if (round.m_Beziers.GetSize() != kLoopPieces)
        return false;
    CBezier blank;
    // The six fitted segments are spliced in directly, so segments stay one fewer than points
    // without refitting.
    m_Beziers.InsertAt(i, blank, kLoopPieces);
    for (int s = 0; s < kLoopPieces; ++s)
        m_Beziers[i + s] = round.m_Beziers[s];
    CSb copy = m_Points[i];
    // Six copies of point i are inserted. Slots i+1..i+5 take the inner loop points, and the
    // corner appears at both i and i + 6. For i = 3, the loop points sit at 4..8 and the corner at
    // 3 and 9.
    m_Points.InsertAt(i, copy, kLoopPieces);
    for (int j = 1; j < kLoopPieces; ++j)
        m_Points[i + j] = round.m_Points[j];
    return true;
}
