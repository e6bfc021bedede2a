// Editing of the Bezier item: selection, corner toggling, balancing, deletion, moving the start.
#include "bezier/bezier_item.h"
#include "pivora/plane_geometry.h"

#include <cmath>
#include <vector>

void CBezierItem::Select(CJoxDC* dc, int i) {
    // An index out of range or already selected changes nothing.
    if (i < 0 || i >= VectCount() || Selected(i))
        return;
    // A handle can be selected only when nothing else is selected.
    if (IsHandle(i) && NumSelectedPoints() > 0)
        return;
    const int n = VectCount();
    std::vector<int> added;
    if (SelectElement(i))
        added.push_back(i);
    // On a closed path the first and last points sit in the same place, so selecting one selects
    // both.
    if (IsClosed(0)) {
        const int twin = i == 0 ? n - 1 : i == n - 1 ? 0 : -1;
        if (twin >= 0 && SelectElement(twin))
            added.push_back(twin);
    }
    if (dc) {
        // Only newly selected points are drawn, because the XOR mark would erase one that is
        // already shown.
        for (int e : added)
            DrawSelectedPoint(dc, e);
    }
}

void CBezierItem::DeselectAllControl(CJoxDC* dc) {
    // Walks from the last entry back, so entries removed by DeselectElement lie behind the walk.
    for (INT_PTR k = Selection().GetSize() - 1; k >= 0; --k) {
        const int e = int(Selection()[k]);
        if (e >= VectCount() || !IsHandle(e))
            continue;
        // The mark is drawn again first, which with the XOR pen erases it.
        if (dc)
            DrawSelectedPoint(dc, e);
        DeselectElement(e);
    }
}

void CBezierItem::CurveToggle(bool) {
    const int n = VectCount();
    const bool closed = IsClosed(0) != 0;
    bool changed = false;
    std::vector<UINT> selected(Selection().GetData(),
                               Selection().GetData() + Selection().GetSize());
    for (UINT u : selected) {
        const int i = int(u);
        // Only anchors with a handle on both sides are toggled, and the first point of an open
        // path has no handle before it. On a closed path, the last point's next is 1 and the first
        // point's previous is n - 2.
        if (i >= n || IsHandle(i) || (!closed && i == 0))
            continue;
        const int next = closed && i == n - 1 ? 1 : i + 1;
        const int prev = closed && i == 0 ? n - 2 : i - 1;
        if (next >= n || prev < 0 || !IsHandle(next) || !IsHandle(prev))
            continue;
        // XOR flips the break bit. For example, 0x200 becomes 0, and that now smooth anchor gets
        // balanced handles.
        m_Points[i].flags ^= kBreak;
        changed = true;
        if (m_Points[i].flags == kSmooth)
            BalanceControlPoints(i);
    }
    if (changed)
        InvExtents(1);
}

void CBezierItem::BalanceControlPoints(int a) {
    const int n = VectCount();
    if (a < 0 || a >= n || m_Points[a].flags != kSmooth)
        return;
    const bool closed = IsClosed(0) != 0;
    int prev, next;
    if (a > 0 && a < n - 1) {
        prev = a - 1;
        next = a + 1;
    } else if (a == 0 && closed && n > 2) {
        prev = n - 2;
        next = 1;
    } else {
        return;
    }
    const CDpoint P(m_Points[prev].pt), A(m_Points[a].pt), N(m_Points[next].pt);
    // Both handles take the mean length and lie along the line from next to previous, so the
    // tangent through A is parallel to the line from P to N. Coordinates are truncated to whole
    // units.
    const double r = (length(A, P) + length(A, N)) / 2;
    const double t1 = angle(N, P);
    const double t2 = angle(P, N);
    auto handle = [&](double t) {
        return CSb(kHandle,
                   CLpoint(fnTruncLong(A.x + r * std::cos(t)), fnTruncLong(A.y + r * std::sin(t))));
    };
    Vect(handle(t1), prev);
    Vect(handle(t2), next);
}

void CBezierItem::PointDelete() {
    if (Selection().IsEmpty())
        return;
    bool removed = false;
    std::vector<UINT> selected(Selection().GetData(),
                               Selection().GetData() + Selection().GetSize());
    int gone = -1; // a handle in front that went with the anchor after it
    // Walks from the last entry back, so that, with entries in ascending order, each deletion
    // leaves the earlier indices valid.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const int i = int(*it);
        if (i >= VectCount() || i == gone || IsHandle(i))
            continue;
        // The first anchor has no handle before it: only handles on both sides go with it.
        const bool curveAnchor = i > 0 && i < VectCount() - 1 && IsHandle(i + 1) && IsHandle(i - 1);
        // Deletes from high to low: the handle after, then the anchor, then the handle before, so
        // each index still names its point when it is deleted.
        if (curveAnchor)
            CVectorItem::PointDelete(i + 1, false);
        CVectorItem::PointDelete(i, false);
        if (curveAnchor) {
            CVectorItem::PointDelete(i - 1, false);
            gone = i - 1;
        }
        removed = true;
    }
    // The path starts and ends on anchors again.
    while (VectCount() > 1 && IsHandle(VectCount() - 1)) {
        DelVect(VectCount() - 1, 1);
        removed = true;
    }
    // A single handle left over by the loop above is removed here, so the path can end up empty.
    while (VectCount() > 0 && IsHandle(0)) {
        DelVect(0, 1);
        removed = true;
    }
    if (removed) {
        // Indices of what is left no longer name the same points.
        DeselectAllElements();
        InvExtents(1);
    }
}

int CBezierItem::fnCanMoveItemStart() {
    // A query with nothing selected answers no.
    if (VectCount() <= 3 || !IsClosed(kMoveStartTolerance) || Selection().IsEmpty())
        return 0;
    // The first selection entry is the proposed start, and it must be an anchor.
    const int s = int(Selection()[0]);
    return s < VectCount() && !IsHandle(s) ? 1 : 0;
}

void CBezierItem::fnDoMoveItemStart() {
    if (!fnCanMoveItemStart())
        return;
    const int n = VectCount();
    const int s = int(Selection()[0]);
    CSbArray rotated;
    rotated.SetSize(n);
    // The new order is s to n - 1, then 1 to s: point 0 is dropped as the twin of n - 1, and s is
    // repeated to close the path. For example, n = 7 and s = 3 give 3, 4, 5, 6, 1, 2, 3. Ends that
    // differed by up to the tolerance now match exactly.
    int k = 0;
    for (int i = s; i < n; ++i)
        rotated[k++] = m_Points[i];
    for (int i = 1; i <= s && k < n; ++i)
        rotated[k++] = m_Points[i];
    m_Points.Copy(rotated);
    ReindexSelectedElements(s);
    // Index n - 1 now holds the same point as the new start.
    SelectElement(n - 1);
    InvExtents(1);
}
