#include "spline/spline_item_segments.h"

#include <algorithm>
#include <limits>
#include <new>

namespace {

bool FitsShort(int v) {
    return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
}

} // namespace

void CSplineSegments::Copy(const CSplineSegments& from) {
    if (&from == this)
        return;
    switch (from.m_form) {
    case Form::kLines:
        SetLines(from.m_nCount);
        return;
    case Form::kSharedEnds: {
        std::unique_ptr<Inner[]> inner(new Inner[size_t(from.m_nCount)]);
        std::copy_n(from.m_inner.get(), from.m_nCount, inner.get());
        m_stored.RemoveAll();
        m_inner = std::move(inner);
        m_nCount = from.m_nCount;
        m_form = Form::kSharedEnds;
        return;
    }
    case Form::kStored:
        Drop();
        m_stored.Copy(from.m_stored);
        return;
    }
}

void CSplineSegments::SetLines(INT_PTR count) {
    m_stored.RemoveAll();
    Drop();
    if (count > 0) {
        m_form = Form::kLines;
        m_nCount = count;
    }
}

bool CSplineSegments::ShareEnds() {
    const INT_PTR n = m_stored.GetSize();
    if (m_form != Form::kStored || n == 0 || n != m_points.GetSize() - 1)
        return false;
    const CBezier* s = m_stored.GetData();
    const CSb* p = m_points.GetData();
    for (INT_PTR i = 0; i < n; ++i) {
        if (s[i].start != p[i].pt || s[i].end != p[i + 1].pt || !FitsShort(s[i].type) ||
            !FitsShort(s[i].curved))
            return false;
    }
    // Without room for the smaller form the whole segments simply stay.
    std::unique_ptr<Inner[]> inner(new (std::nothrow) Inner[size_t(n)]);
    if (!inner)
        return false;
    for (INT_PTR i = 0; i < n; ++i)
        inner[size_t(i)] =
            Inner{s[i].control1, s[i].control2, int16_t(s[i].type), int16_t(s[i].curved)};
    m_stored.RemoveAll();
    m_inner = std::move(inner);
    m_nCount = n;
    m_form = Form::kSharedEnds;
    return true;
}

void CSplineSegments::MoveBack(const CLpoint& by) {
    switch (m_form) {
    case Form::kLines:
        return;
    case Form::kSharedEnds:
        for (INT_PTR i = 0; i < m_nCount; ++i) {
            Inner& in = m_inner[size_t(i)];
            for (CLpoint* q : {&in.control1, &in.control2}) {
                q->x -= by.x;
                q->y -= by.y;
            }
        }
        return;
    case Form::kStored: {
        CBezier* b = m_stored.GetData();
        for (INT_PTR i = 0; i < m_stored.GetSize(); ++i) {
            for (CLpoint* q : {&b[i].start, &b[i].control1, &b[i].control2, &b[i].end}) {
                q->x -= by.x;
                q->y -= by.y;
            }
        }
        return;
    }
    }
}

CBezierArray& CSplineSegments::Stored() {
    if (m_form == Form::kStored)
        return m_stored;
    const INT_PTR n = m_nCount;
    m_stored.SetSize(n);
    CBezier* out = m_stored.GetData();
    for (INT_PTR i = 0; i < n; ++i)
        out[i] = m_form == Form::kLines ? Line(i) : Fitted(i);
    Drop();
    return m_stored;
}
