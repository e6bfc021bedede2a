/*
 * Keeps the Bezier item's point list and derives everything else from it: copies, closedness,
 * flattening, extents, hit tests, containment and conversion to a spline. SegmentAt is the one
 * walk that splits the points into line and cubic segments. MakePktArray and FindHitTestLine both
 * step through it with the same closedness, so the flattened path and the path that is hit agree.
 * RecalcExtents stores the box of all points in m_ControlWindow before returning the flattened
 * extents, and FullExtents reads that cache. Each constructed or copied item adds to a shared live
 * count through its Census member.
 */
#include "bezier/bezier_item.h"

#include "pivora/jox_dc.h"
#include "pivora/mat2d.h"
#include "pivora/plane_geometry.h"
#include "spline/spline_item.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>

IMPLEMENT_SERIAL(CBezierItem, CPointListItem, 0)

CBezierItem::CBezierItem() : CPointListItem(0) {}

CBezierItem::CBezierItem(int n) : CPointListItem(n) {}

CBezierItem::~CBezierItem() = default;

namespace {
// The count of live items, changed by each Census. Relaxed ordering is enough because nothing else
// is read along with the count.
std::atomic<long> g_alive{0};
} // namespace

CBezierItem::Census::Census() {
    g_alive.fetch_add(1, std::memory_order_relaxed);
}
// A copied item is a new item, so it is counted too. The defaulted assignment leaves the count
// alone because no object is added.
CBezierItem::Census::Census(const Census&) : Census() {}
CBezierItem::Census::~Census() {
    g_alive.fetch_sub(1, std::memory_order_relaxed);
}

// A snapshot: if other threads create or destroy items, it may be out of date by the time it is
// used.
bool CBezierItem::AnyAlive() {
    return g_alive.load(std::memory_order_relaxed) > 0;
}

void CBezierItem::InitBezierItem(int n) {
    InitPoints(n);
}

// Null gives 0 rather than a call through it.
int IsCBezierItem(const CObject* p) {
    return p && p->IsKindOf(RUNTIME_CLASS(CBezierItem)) ? 1 : 0;
}

// Storage and copies -----------------------------------------------------------------------------

void CBezierItem::OnPointsLoaded() {
    // Loaded points make the stored packets stale. Dropping them and marking the extents invalid
    // gets both rebuilt from the new points.
    DelPkt();
    InvExtents(1);
}

CObject* CBezierItem::CopyObject(CObject* target) {
    // A target of another class is handed to the base copy alone, and no target means a fresh
    // item. Copying onto itself skips the point loop, which would otherwise resize and rewrite the
    // list it is reading.
    CBezierItem* to = target ? DynamicDowncast<CBezierItem>(target) : new CBezierItem;
    if (!to)
        return CVectorItem::CopyObject(target);
    CVectorItem::CopyObject(to);
    to->m_ControlWindow = m_ControlWindow;
    if (to != this) {
        // Sized first so that each Vect(point, i) writes to an existing slot.
        to->m_Points.SetSize(m_Points.GetSize());
        for (int i = 0; i < VectCount(); ++i)
            to->Vect(m_Points[i], i);
    }
    return to;
}

CBezierItem* CBezierItem::Copy(int perPoint) {
    auto* to = new CBezierItem(VectCount());
    to->m_ControlWindow = m_ControlWindow;
    to->DrawLine(DrawLine());
    if (perPoint) {
        for (int i = 0; i < VectCount(); ++i)
            to->Vect(m_Points[i], i);
    } else {
        to->m_Points.Copy(m_Points);
    }
    return to;
}

void CBezierItem::Displace(long, int) {}

void CBezierItem::CalcIntersects() {}

// Points -----------------------------------------------------------------------------------------

CPoint CBezierItem::Point(int i) {
    const CLpoint p = m_Points.GetAt(i).pt;
    return CPoint(p.x, p.y);
}

int CBezierItem::ElementStr(int i, CString& out) {
    const CSb& p = m_Points.GetAt(i);
    // Tested by bit with handle before break, so a point carrying both bits reads as Control. For
    // example, point 3 at (10, 20) with mode 0 gives "3) Curve X:10 Y:20".
    const wchar_t* kind = (p.flags & kHandle)  ? L"Control"
                          : (p.flags & kBreak) ? L"Break"
                                               : L"Curve";
    out.Format(L"%d) %ls X:%d Y:%d", i, kind, int(p.pt.x), int(p.pt.y));
    return 1;
}

int CBezierItem::GetDefaultToolId() {
    return kToolId;
}

void CBezierItem::DoTransform(CMat2d& m) {
    // Every point, handles included, goes through the matrix, so the extents then need rebuilding.
    TransformElement(&m, 0, VectCount());
    InvExtents(1);
}

int CBezierItem::DoMirror(CLine& line) {
    const CDpoint a(line.start), b(line.end);
    for (INT_PTR i = 0; i < m_Points.GetSize(); ++i) {
        CSb& p = m_Points[i];
        const CDpoint at(p.pt);
        CDpoint foot;
        // foot is where the perpendicular from the point meets the mirror line, and d is the
        // point's distance to the line.
        perp(a, b, at, &foot);
        const double d = length(at, foot);
        if (d <= kMirrorTolerance)
            continue;
        // Rounded, so a point mirrored across an axis lands exactly on its twin.
        CDpoint mirrored;
        // The image lies d beyond the foot, continuing in the direction from the point to the
        // foot. Handles are mirrored like anchors, so the curve's shape is mirrored as well.
        locus(&mirrored, foot, d, angle(at, foot));
        p.pt = mirrored.round();
    }
    InvExtents(1);
    return 1;
}

void CBezierItem::fnReverse() {
    // Flags travel with their points, so anchor, handle, handle, anchor reads the same pattern
    // backwards and each segment keeps its handles.
    std::reverse(m_Points.GetData(), m_Points.GetData() + m_Points.GetSize());
}

// Closedness -------------------------------------------------------------------------------------

int CBezierItem::IsClosed(int tolerance) {
    const int n = VectCount();
    if (n < 2)
        return 0;
    const CLpoint a = m_Points[0].pt, b = m_Points[n - 1].pt;
    // Each axis must be within tolerance, so the test area is a square, not a circle. The values
    // are widened to 64 bits so the difference of two distant coordinates cannot overflow. With
    // tolerance 0 the ends must be equal.
    const bool meet =
        std::llabs(int64_t(a.x) - b.x) <= tolerance && std::llabs(int64_t(a.y) - b.y) <= tolerance;
    // Side effect: once the ends move apart the keep-open bit is dropped, so that bit only holds
    // while the ends touch.
    if (!meet)
        ClrProperty(kKeepOpenBit);
    return meet && !GetProperty(kKeepOpenBit) ? 1 : 0;
}

int CBezierItem::IsClosedCurve(int tolerance) {
    // This also requires point 0's mode word to be exactly smooth; a break or a handle there gives
    // 0.
    return IsClosed(tolerance) && m_Points[0].flags == kSmooth ? 1 : 0;
}

// Segments and flattening ------------------------------------------------------------------------

CBezier CBezierItem::SegmentAt(int i, bool closed, int& next) const {
    const int n = int(m_Points.GetSize());
    CBezier b;
    b.start = m_Points[i].pt;
    // A cubic needs a handle after i, a second point after that, and an end, which is point i + 3,
    // or point 0 when the path is closed. For example, a closed path of anchor, handle, handle
    // gives one cubic from point 0 back to point 0, with next set to 3.
    if (IsHandle(i + 1) && i + 2 < n && (i + 3 < n || closed)) {
        b.type = CBezier::kCubic;
        b.control1 = m_Points[i + 1].pt;
        b.control2 = m_Points[i + 2].pt;
        b.end = i + 3 < n ? m_Points[i + 3].pt : m_Points[0].pt;
        next = i + 3;
        return b;
    }
    // A line to the next point; a curve whose handles run past the end of the path is a line
    // to its last point.
    const int to = IsHandle(i + 1) ? n - 1 : i + 1;
    b.type = CBezier::kLine;
    b.end = m_Points[to].pt;
    b.control1 = b.end;
    b.control2 = b.start;
    // to is at least i + 1, so the walk always moves forward. For example, an open path of anchor,
    // handle, handle gives a line from 0 to 2 with next set to 2, which stops callers' loops at n
    // - 1.
    next = std::max(to, i + 1);
    return b;
}

void CBezierItem::MakePktArray(int) {
    // Two walks with the same closedness: the first sums packet counts to size the array once, and
    // the second writes the packets. Fewer than two points gives an empty array. The level
    // argument is not used.
    const int n = VectCount();
    const bool closed = IsClosed(0) != 0;
    // 64 bits so the sum over many segments cannot overflow before the array is sized.
    int64_t count = 0;
    for (int i = 0, next = 0; i < n - 1; i = next)
        count += SegmentAt(i, closed, next).NumPkts(kCurveLevel);
    m_PktArray.SetSize(INT_PTR(count));
    CPkt* out = m_PktArray.GetData();
    int made = 0;
    for (int i = 0, next = 0; i < n - 1; i = next)
        made += SegmentAt(i, closed, next).MakePkts(out + made, kCurveLevel);
    // Trimmed to the number of packets MakePkts actually wrote.
    m_PktArray.SetSize(made);
}

CWindow CBezierItem::RecalcVectorExtents() {
    // Handles are included, so this box contains every cubic drawn through them.
    CWindow w = CWindow::EmptyExtent();
    for (INT_PTR i = 0; i < m_Points.GetSize(); ++i)
        w.fnIncludePoint(m_Points[i].pt);
    return w;
}

CWindow CBezierItem::RecalcExtents() {
    // Cached before flattening, for use by FullExtents and UpdateViews.
    m_ControlWindow = RecalcVectorExtents();
    MakePktArray(kCurveLevel);
    // With no packets (fewer than two points), the result falls back to the box of the points.
    if (m_PktArray.IsEmpty())
        return m_ControlWindow;
    return RecalcPktExtents();
}

CWindow CBezierItem::FullExtents() {
    // Called only for its effect; m_ControlWindow itself is set by RecalcExtents.
    Extents();
    return m_ControlWindow;
}

// Hit testing and containment --------------------------------------------------------------------

int CBezierItem::HitTestPoint(CItemHitTest* ht) {
    const UINT mode = ht->GetStartMode();
    // Nodes are tried first, so a point hit returns before the path is tested and end mode 1 wins
    // over 2.
    if ((mode & CItemHitTest::kModeNodes) && FindHitTestPoint(ht))
        return 1;
    if ((mode & CItemHitTest::kModePath) && FindHitTestLine(ht))
        return 1;
    return 0;
}

int CBezierItem::FindHitTestPoint(CItemHitTest* ht) {
    CJoxDC* dc = ht->GetDC();
    if (!dc || m_Points.IsEmpty())
        return 0;
    const CPoint h = ht->GetHitPoint();
    // Accuracy is in device pixels, and each point is mapped through the DC before the test. For
    // example, accuracy 3 at (100, 100) accepts 97 to 103 on each axis, with the +1 covering the
    // exclusive right and bottom edges.
    const int a = ht->GetHitAccuracy();
    // All four edges count.
    CRect box(h.x - a, h.y - a, h.x + a + 1, h.y + a + 1);
    int found = 0;
    for (int i = 0; i < VectCount(); ++i) {
        CPoint p = Point(i);
        dc->LPtoDP(p);
        if (box.PtInRect(p)) {
            ht->AddHitElement(i);
            ht->SetEndMode(1);
            found = 1;
        }
    }
    return found;
}

int CBezierItem::FindHitTestLine(CItemHitTest* ht) {
    const int n = VectCount();
    const bool closed = IsClosed(0) != 0;
    // The first segment that is hit ends the walk with end mode 2.
    for (int i = 0, next = 0; i < n - 1; i = next) {
        CBezier b = SegmentAt(i, closed, next);
        if (b.HitTest(ht)) {
            ht->SetEndMode(2);
            return 1;
        }
    }
    return 0;
}

namespace {

// Even-odd rule with edges taken half-open in y, so a ray through a shared vertex crosses once.
bool InsidePolygon(const CDpoint& p, const CSbArray& poly) {
    // Only edges with exactly one end strictly above p are counted, which skips horizontal edges
    // and keeps b.y - a.y nonzero. x is where the edge meets p's horizontal line, and each
    // crossing to the right of p flips the result. An empty polygon gives false.
    const INT_PTR m = poly.GetSize();
    bool inside = false;
    // j trails k and starts at the last point, so the edge from the last point back to the first
    // is included.
    for (INT_PTR k = 0, j = m - 1; k < m; j = k++) {
        const CDpoint a(poly[k].pt), b(poly[j].pt);
        if ((a.y > p.y) != (b.y > p.y)) {
            const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (p.x < x)
                inside = !inside;
        }
    }
    return inside;
}

} // namespace

int CBezierItem::InsideOf(CBezierItem* other) {
    if (!other || !CVectorItem::InsideOf(static_cast<CVectorItem*>(other)))
        return 0;
    int n = VectCount();
    // A closed path's last point repeats its first, so that point is tested only once.
    if (IsClosed(0))
        --n;
    for (int i = 0; i < n; ++i) {
        // The other item's raw points, handles included, form the polygon. With no points to test,
        // the result is 1.
        if (!InsidePolygon(CDpoint(m_Points[i].pt), other->m_Points))
            return 0;
    }
    return 1;
}

// Conversion -------------------------------------------------------------------------------------

CSplineItem* CreateSplineItem(CBezierItem* b) {
    // Nothing to build from: no spline (the last point would be point -1).
    if (!b || b->VectCount() == 0)
        return nullptr;
    const int n = b->VectCount();
    auto s = std::make_unique<CSplineItem>();
    // The loop stops before the last point, which is appended once after the loop.
    for (int i = 0; i < n - 1;) {
        const CSb p = b->Vect(i);
        s->Vect(p);
        // This needs an exact handle flag at i + 1 and i < n - 3, so that the end anchor i + 3
        // exists; otherwise the point is taken on its own.
        if (i < n - 3 && b->Vect(i + 1).flags == CBezierItem::kHandle) {
            CBezier c;
            c.start = p.pt;
            c.control1 = b->Vect(i + 1).pt;
            c.control2 = b->Vect(i + 2).pt;
            c.end = b->Vect(i + 3).pt;
            POINT samples[8];
            c.GetPoints(samples, 8);
            // The first and last of the eight samples are skipped and the inner six become smooth
            // points. The handles themselves are not copied.
            for (int k = 1; k <= 6; ++k)
                s->Vect(CSb(CSplineItem::kSmooth, CLpoint(samples[k].x, samples[k].y)));
            // Jumps to the end anchor, which is appended by the next pass or after the loop.
            i += 3;
        } else {
            i += 1;
        }
    }
    s->Vect(b->Vect(n - 1));
    s->MakeCurves();
    return s.release();
}
