#include "spline/spline_item.h"

#include "pivora/mat2d.h"
#include "pivora/scope_guard.h"
#include "spline/spline_fitting.h"

#include "platform/core/dword_array.h"
#include "platform/core/exceptions.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(CSplineItem, CPointListItem, 0)

CSplineItem::CSplineItem() : CPointListItem(0) {}

CSplineItem::CSplineItem(int n) : CPointListItem(n) {}

CSplineItem::~CSplineItem() {
    if (m_nDeferredFit != CDeferredLoad::kNone)
        CDeferredLoad::Forget(m_nDeferredFit);
}

void CSplineItem::InitSplineItem(int n) {
    InitPoints(n);
}

int IsCSplineItem(const CObject* p) {
    return p && p->IsKindOf(RUNTIME_CLASS(CSplineItem)) ? 1 : 0;
}

// Storage ----------------------------------------------------------------------------------------

void CSplineItem::OnPointsLoaded() {
    // Points read again before the end: the one fit then takes them as they are.
    if (m_nDeferredFit != CDeferredLoad::kNone)
        return;
    m_nDeferredFit = CDeferredLoad::Defer(this);
    if (m_nDeferredFit == CDeferredLoad::kNone)
        MakeCurves();
}

void CSplineItem::FinishLoad() {
    m_nDeferredFit = CDeferredLoad::kNone;
    MakeCurves();
}

void CSplineItem::KeepSegments() {
    m_Beziers.Stored();
    m_bDerivedFollowsPoints = false;
}

CObject* CSplineItem::CopyObject(CObject* target) {
    CSplineItem* to = target ? DynamicDowncast<CSplineItem>(target) : new CSplineItem;
    if (!to)
        return CVectorItem::CopyObject(target);
    CVectorItem::CopyObject(to);
    if (to != this) {
        // Whatever the target had pending is replaced below.
        to->m_bPktsPending = false;
        to->m_Points.Copy(m_Points);
        // Fitting and flattening the same points again gives the same arrays: take them over.
        if (GetProperty(kKeepOpenBit) == to->GetProperty(kKeepOpenBit) &&
            FlattenedFromPoints(kCopyLevel)) {
            to->m_Beziers.Copy(m_Beziers);
            to->m_bDerivedFollowsPoints = m_Beziers.FollowsPoints();
            // A flattening still pending stays pending in the copy too.
            to->m_PktArray.Copy(m_PktArray);
            to->m_bPktsPending = m_bPktsPending;
            to->m_nPendingLevel = m_nPendingLevel;
            to->m_nFitPoints = m_nFitPoints;
            to->m_nFitSegments = m_nFitSegments;
            to->m_bFitted = true;
            to->m_nFlatElements = m_nFlatElements;
            to->m_nFlatLevel = m_nFlatLevel;
            return to;
        }
    }
    to->MakeCurves();
    to->MakePktArray(kCopyLevel);
    return to;
}

// Fingerprints -----------------------------------------------------------------------------------

namespace {

class Fingerprint {
public:
    void Add(uint64_t v) { m_h = std::rotl((m_h ^ v) * 0x9E3779B97F4A7C15ull, 29); }
    void Add(const CLpoint& p) { Add(uint64_t(uint32_t(p.x)) << 32 | uint32_t(p.y)); }
    void Add(double d) { Add(std::bit_cast<uint64_t>(d)); }
    uint64_t Value() const { return m_h; }

private:
    uint64_t m_h = 0xCBF29CE484222325ull;
};

} // namespace

uint64_t CSplineItem::FingerprintPoints() const {
    Fingerprint f;
    f.Add(uint64_t(m_Points.GetSize()) << 1 | uint64_t(GetProperty(kKeepOpenBit)));
    for (INT_PTR i = 0; i < m_Points.GetSize(); ++i) {
        const CSb& p = m_Points.GetData()[i];
        f.Add(uint64_t(p.flags));
        f.Add(p.pt);
    }
    return f.Value();
}

uint64_t CSplineItem::FingerprintSegments() const {
    Fingerprint f;
    const CSplineSegments& segments = m_Beziers;
    f.Add(uint64_t(segments.GetSize()));
    for (INT_PTR i = 0; i < segments.GetSize(); ++i) {
        const CBezier b = segments.GetAt(i);
        f.Add(uint64_t(uint32_t(b.type)) << 32 | uint32_t(b.curved));
        f.Add(b.start);
        f.Add(b.control1);
        f.Add(b.control2);
        f.Add(b.end);
    }
    return f.Value();
}

uint64_t CSplineItem::FingerprintElements() const {
    Fingerprint f;
    f.Add(uint64_t(m_PktArray.GetSize()));
    for (INT_PTR i = 0; i < m_PktArray.GetSize(); ++i) {
        const CPkt& e = m_PktArray.GetData()[i];
        f.Add(uint64_t(uint32_t(e.mode)));
        f.Add(e.start);
        f.Add(e.mid);
        f.Add(e.end);
        for (double d : {e.arc.cx, e.arc.cy, e.arc.r, e.arc.a0, e.arc.a1})
            f.Add(d);
    }
    return f.Value();
}

bool CSplineItem::FlattenedFromPoints(int level) const {
    // Pending, the elements will be the flattening of the present segments at that level.
    if (m_bPktsPending)
        return m_bFitted && m_nPendingLevel == level && FingerprintPoints() == m_nFitPoints &&
               FingerprintSegments() == m_nFitSegments;
    return m_bFitted && m_nFlatLevel == level && FingerprintPoints() == m_nFitPoints &&
           FingerprintSegments() == m_nFitSegments && FingerprintElements() == m_nFlatElements;
}

// Segments ---------------------------------------------------------------------------------------

CBezier* CSplineItem::BezierPtr(int i) {
    return &m_Beziers.ElementAt(i);
}

CBezier CSplineItem::Bezier(int i) {
    return std::as_const(m_Beziers).GetAt(i);
}

CBezierArray* CSplineItem::Bezier() {
    return &m_Beziers.Stored();
}

void CSplineItem::MoveBack(const CLpoint& by) {
    // Segments that follow the points stay unstored.
    CSb* p = m_Points.GetData();
    for (INT_PTR i = 0; i < m_Points.GetSize(); ++i) {
        p[i].pt.x -= by.x;
        p[i].pt.y -= by.y;
    }
    m_Beziers.MoveBack(by);
}

// Closedness -------------------------------------------------------------------------------------

int CSplineItem::IsClosed(int tolerance) {
    const int n = VectCount();
    if (n < 2)
        return 0;
    const CLpoint a = m_Points[0].pt, b = m_Points[n - 1].pt;
    const bool near =
        std::llabs(int64_t(a.x) - b.x) <= tolerance && std::llabs(int64_t(a.y) - b.y) <= tolerance;
    if (!near && GetProperty(kKeepOpenBit))
        ClrProperty(kKeepOpenBit);
    return near && !GetProperty(kKeepOpenBit) ? 1 : 0;
}

int CSplineItem::IsClosedCurve(int tolerance) {
    return IsClosed(tolerance) && !(m_Points[0].flags & kBreak) ? 1 : 0;
}

// Building segments ------------------------------------------------------------------------------

void CSplineItem::MakeCurves() {
    // Elements still to be flattened are those of the segments about to be replaced.
    SettlePkts();
    if (m_Beziers.FollowsPoints())
        m_Beziers.RemoveAll();
    m_bDerivedFollowsPoints = false;
    // A closed curve needs two distinct neighbours on either side of its joint; with fewer than
    // three points it is built as an open run.
    if (VectCount() >= 3 && IsClosedCurve(0))
        MakeClosedCurve();
    else
        MakeBezierArray();
    if (m_Beziers.ShareEnds())
        m_bDerivedFollowsPoints = true;
    m_nFitPoints = FingerprintPoints();
    m_nFitSegments = FingerprintSegments();
    m_bFitted = true;
}

void CSplineItem::MakeBezierArray() {
    const int n = VectCount();
    if (n == 0) {
        // No points, no curve: segments of points that were deleted must not be drawn.
        m_Beziers.RemoveAll();
        return;
    }
    // Straight runs only: the segments are the points' lines and need no room of their own.
    if (n >= 2 && InnerPointsAreBreaks()) {
        m_Beziers.SetLines(n - 1);
        m_bDerivedFollowsPoints = true;
        return;
    }
    if (m_Beziers.FollowsPoints())
        m_Beziers.RemoveAll();
    m_Beziers.SetSize(n - 1);
    CalcBezierArray();
}

bool CSplineItem::InnerPointsAreBreaks() const {
    const CSb* p = m_Points.GetData();
    for (INT_PTR i = m_Points.GetSize() - 2; i >= 1; --i)
        if (!(p[i].flags & kBreak))
            return false;
    return true;
}

void CSplineItem::CalcBezierArray() {
    const int n = VectCount();
    int first = 0;
    int next = 0;
    while (first < n - 1) {
        int last = first + 1;
        while (last < n - 1 && !(m_Points[last].flags & kBreak))
            ++last;
        MakeBezier(next, first, last);
        first = last;
    }
}

namespace {

// The segments of the run p[first .. last], written from s[next] on.
void FitRun(const CSb* p, int first, int last, CBezier* s, int& next) {
    const int c = last - first + 1;
    if (c == 2) {
        CBezier& b = s[next++];
        b.type = CBezier::kLine;
        b.curved = 1;
        b.start = p[first].pt;
        b.control1 = p[last].pt;
        b.control2 = p[first].pt;
        b.end = p[last].pt;
        return;
    }
    if (c == 3 && (p[first].flags & CSplineItem::kBreak) && (p[last].flags & CSplineItem::kBreak)) {
        CPkt whole;
        whole.start = p[first].pt;
        whole.mid = p[first + 1].pt;
        whole.end = p[last].pt;
        whole.mode = whole.MakeArc() ? CPkt::kArc : 0;
        CPkt halves[2];
        whole.SplitMid(halves[0], halves[1]);
        for (const CPkt& h : halves) {
            CBezier& b = s[next++];
            b.type = CBezier::kArc;
            b.curved = 1;
            b.start = h.start;
            b.control1 = h.mid;
            b.control2 = h.mid;
            b.end = h.end;
        }
        return;
    }
    CalculateBeziers(p + first, s + next, c);
    next += c - 1;
}

// The n - 1 segments of p[0 .. n-1], run by run between breaks.
void FitRuns(const CSb* p, int n, CBezier* s) {
    int first = 0;
    int next = 0;
    while (first < n - 1) {
        int last = first + 1;
        while (last < n - 1 && !(p[last].flags & CSplineItem::kBreak))
            ++last;
        FitRun(p, first, last, s, next);
        first = last;
    }
}

} // namespace

int CSplineItem::MakeBezier(int& next, int first, int last) {
    const int c = last - first + 1;
    if (c < 2 || first < 0 || last >= VectCount() || next < 0 ||
        next + c - 1 > int(m_Beziers.GetSize()))
        return 0;
    FitRun(m_Points.GetData(), first, last, m_Beziers.GetData(), next);
    return 1;
}

void CSplineItem::MakeClosedCurve() {
    const int n = VectCount();
    if (n < 3) {
        MakeBezierArray();
        return;
    }
    // Two points taken cyclically in front (skipping the repeated closing point) and two
    // behind, so the joint at the first point is fitted like any other. The fit runs in
    // buffers kept from path to path; the item keeps the middle segments.
    struct Scratch {
        std::vector<CSb> points;
        std::vector<CBezier> segments;
    };
    static thread_local Scratch scratch;
    constexpr size_t kKeptScratch = 4096;
    const size_t wide = size_t(n) + 4;
    try {
        if (scratch.points.size() < wide)
            scratch.points.resize(wide);
        if (scratch.segments.size() < wide - 1)
            scratch.segments.resize(wide - 1);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    CSb* p = scratch.points.data();
    const CSb* from = m_Points.GetData();
    p[0] = from[n - 3];
    p[1] = from[n - 2];
    std::copy(from, from + n, p + 2);
    p[n + 2] = from[1];
    p[n + 3] = from[2];
    bool inner = true;
    for (size_t i = 1; i + 1 < wide && inner; ++i)
        inner = (p[i].flags & kBreak) != 0;
    if (inner) {
        // Every point a break (never so for a closed curve, whose first point is smooth): the
        // lines of the widened points, stored.
        MakeClosedLines();
        return;
    }
    FitRuns(p, int(wide), scratch.segments.data());
    if (m_Beziers.Lines())
        m_Beziers.RemoveAll();
    m_Beziers.SetSize(n - 1);
    std::copy(scratch.segments.begin() + 2, scratch.segments.begin() + 2 + (n - 1),
              m_Beziers.GetData());
    // A very long path does not keep its memory for the paths after it.
    if (wide > kKeptScratch)
        scratch = Scratch();
}

void CSplineItem::MakeClosedLines() {
    const int n = VectCount();
    CSb before0 = m_Points[n - 3], before1 = m_Points[n - 2];
    CSb after0 = m_Points[1], after1 = m_Points[2];
    CSbArray saved;
    saved.Copy(m_Points);
    CScopeGuard restore([&] { m_Points.Copy(saved); });
    m_Points.InsertAt(0, before1);
    m_Points.InsertAt(0, before0);
    m_Points.Add(after0);
    m_Points.Add(after1);
    MakeBezierArray();
    m_Beziers.RemoveAt(0, 2);
    m_Beziers.SetSize(n - 1);
}

// Path elements ----------------------------------------------------------------------------------

int CSplineItem::MakeArcPkts(CPkt* out, int i) {
    const CBezier b = std::as_const(m_Beziers).GetAt(i);
    out->start = b.start;
    out->mid = b.control1;
    out->end = b.end;
    out->mode = out->MakeArc() ? CPkt::kArc : 0;
    return 1;
}

int CSplineItem::MakePairArcPkts(CPkt* out, int i) {
    const CSplineSegments& segments = m_Beziers;
    const CBezier a = segments.GetAt(i);
    const CBezier b = segments.GetAt(i + 1);
    out->start = a.start;
    out->mid = a.end;
    out->end = b.end;
    out->mode = out->MakeArc() ? CPkt::kArc : 0;
    return 1;
}

void CSplineItem::FlattenSegments(const CDWordArray* levels, int level) {
    m_bPktsPending = false;
    // Read by value: flattening never stores segments that follow the points.
    const CSplineSegments& segs = m_Beziers;
    const int m = int(segs.GetSize());
    const bool closed = IsClosedCurve(0) != 0;
    const INT_PTR known = levels ? levels->GetSize() : 0;
    auto levelOf = [&](int visit) { return visit < known ? int(levels->GetAt(visit)) : level; };
    auto isPair = [&](int i) {
        return i < m - 1 && segs[i].type == CBezier::kArc && segs[i + 1].type == CBezier::kArc &&
               !(i == 0 && closed);
    };
    int64_t count = 0;
    for (int i = 0, visit = 0; i < m; ++visit) {
        if (isPair(i)) {
            count += 1;
            i += 2;
        } else {
            count += segs[i].NumPkts(levelOf(visit));
            i += 1;
        }
    }
    m_PktArray.SetSize(INT_PTR(count));
    CPkt* out = m_PktArray.GetData();
    int made = 0;
    for (int i = 0, visit = 0; i < m; ++visit) {
        if (isPair(i)) {
            made += MakePairArcPkts(out + made, i);
            i += 2;
        } else if (i == 0 && closed && m > 1 && segs[0].type == CBezier::kArc &&
                   segs[1].type == CBezier::kArc) {
            made += MakeArcPkts(out + made, 0);
            i += 1;
        } else {
            made += segs[i].MakePkts(out + made, levelOf(visit));
            i += 1;
        }
    }
    m_PktArray.SetSize(made);
    m_nFlatLevel = -1;
    if (!levels && m_bFitted && FingerprintPoints() == m_nFitPoints &&
        FingerprintSegments() == m_nFitSegments) {
        m_nFlatElements = FingerprintElements();
        m_nFlatLevel = level;
    }
}

void CSplineItem::MakePktArray(int level) {
    if (m_Beziers.IsEmpty()) {
        FlattenSegments(nullptr, level);
        return;
    }
    // The elements follow from the segments: flattened when first asked for, so an import,
    // a move or a paint that never asks never pays for them. The closedness is asked now, as
    // the flattening asked it, for what asking does to the keep-open bit.
    (void)IsClosedCurve(0);
    m_PktArray.RemoveAll();
    m_bPktsPending = true;
    m_nPendingLevel = level;
    m_nFlatLevel = -1;
}

void CSplineItem::MakePktArray(CDWordArray* levels, int level) {
    if (!levels || levels->GetSize() == 0) {
        MakePktArray(level);
        return;
    }
    m_bPktsPending = false;
    FlattenSegments(levels, level);
}

void CSplineItem::BuildPendingPkts() {
    m_bPktsPending = false;
    FlattenSegments(nullptr, m_nPendingLevel);
}

int CSplineItem::GetDpkt(int i, CDpkt& d) {
    CPktArray& elements = Elements();
    if (i < 0 || i >= elements.GetSize())
        return 0;
    CPkt& e = elements[i];
    d.flags = e.mode;
    d.start1 = e.start;
    d.mid1 = e.mid;
    d.end1 = e.end;
    if (e.mode & CDpkt::kFirstArc)
        d.arcs[0] = e.arc;
    d.flags &= ~(CDpkt::kSecondPresent | CDpkt::kSecondArc);
    return 1;
}

CWindow CSplineItem::RecalcExtents() {
    // Lines from point to point cover the box of the points.
    if (m_Beziers.Lines())
        return RecalcVectorExtents();
    if (!m_Beziers.IsEmpty())
        return RecalcBezierExtents();
    if (!Elements().IsEmpty())
        return RecalcPktExtents();
    return RecalcVectorExtents();
}

CWindow CSplineItem::RecalcBezierExtents() {
    CWindow w = CWindow::EmptyExtent();
    const CSplineSegments& segs = m_Beziers;
    for (INT_PTR i = segs.GetSize() - 1; i >= 0; --i) {
        const CWindow b = segs[i].Extents();
        w.fnIncludePoint(CLpoint(b.x1, b.y1));
        w.fnIncludePoint(CLpoint(b.x2, b.y2));
    }
    return w;
}

CWindow CSplineItem::RecalcVectorExtents() {
    CWindow w = CWindow::EmptyExtent();
    for (INT_PTR i = m_Points.GetSize() - 1; i >= 0; --i)
        w.fnIncludePoint(m_Points[i].pt);
    return w;
}
