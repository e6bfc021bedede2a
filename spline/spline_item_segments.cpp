/*
 * Moves CSplineSegments between its forms: copying another set's segments, switching to
 * point-to-point lines, packing stored segments into the shared-ends form, shifting them, and
 * storing them as whole segments on demand. The forms other than kStored keep only a count, plus
 * for shared ends one block of control points and kinds. They read their ends from the points
 * array the object refers to. A copy therefore takes its ends from the target's points, not the
 * source's.
 */
#include "spline/spline_item_segments.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

// The unpacked form keeps type and curved as two int16 values, so both must fit that range.
bool FitsShort(int v) {
    return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
}

} // namespace

const CBezierArray& CSplineSegments::StoredOrEmpty() const {
    // Lets const readers get a reference when no array has been made.
    static const CBezierArray empty;
    return m_stored ? *m_stored : empty;
}

void CSplineSegments::Copy(const CSplineSegments& from) {
    if (&from == this)
        return;
    switch (from.m_form) {
    case Form::kLines:
        SetLines(from.m_nCount);
        return;
    case Form::kSharedEnds:
    case Form::kSharedEndsPacked: {
        const size_t slots = Slots(from.m_form, from.m_nCount);
        std::unique_ptr<CLpoint[]> inner(new CLpoint[slots]);
        std::copy_n(from.m_inner.get(), slots, inner.get());
        m_stored.reset();
        m_inner = std::move(inner);
        m_nCount = from.m_nCount;
        m_form = from.m_form;
        return;
    }
    case Form::kStored:
        // Drop sets kStored first, so Stored() below makes or reuses the array without rebuilding
        // it from the points.
        Drop();
        if (from.m_stored)
            Stored().Copy(*from.m_stored);
        else if (m_stored)
            m_stored->RemoveAll();
        return;
    }
}

void CSplineSegments::SetLines(INT_PTR count) {
    Drop();
    m_stored.reset();
    if (count > 0) {
        m_form = Form::kLines;
        m_nCount = count;
    }
}

bool CSplineSegments::ShareEnds() {
    const INT_PTR n = GetSize();
    // Each segment must run from one point to the next, so n segments need exactly n+1 points.
    if (m_form != Form::kStored || n == 0 || n != m_points.GetSize() - 1)
        return false;
    const CBezier* s = m_stored->GetData();
    const CSb* p = m_points.GetData();
    bool packs = true;
    for (INT_PTR i = 0; i < n; ++i) {
        if (s[i].start != p[i].pt || s[i].end != p[i + 1].pt || !FitsShort(s[i].type) ||
            !FitsShort(s[i].curved))
            return false;
        // The set is packed only if every segment is a cubic or a line with curved 0 or 1; one
        // segment of any other kind makes all of them keep two shorts.
        packs = packs && (s[i].type == CBezier::kCubic || s[i].type == CBezier::kLine) &&
                (s[i].curved == 0 || s[i].curved == 1);
    }
    const Form form = packs ? Form::kSharedEndsPacked : Form::kSharedEnds;
    // Without room for the smaller form the whole segments simply stay.
    std::unique_ptr<CLpoint[]> inner(new (std::nothrow) CLpoint[Slots(form, n)]);
    if (!inner)
        return false;
    // The kinds follow the 2n control points. Packed, segment i takes two bits of byte i/4 at
    // shift 2*(i%4): segment 5 as a curved line puts 3 at shift 2 of byte 1, giving 0x0C.
    auto* kinds = reinterpret_cast<unsigned char*>(inner.get() + 2 * n);
    // Zeroed because the packed bits are OR-ed in below.
    std::fill_n(kinds, KindBytes(form, n), 0);
    for (INT_PTR i = 0; i < n; ++i) {
        inner[size_t(2 * i)] = s[i].control1;
        inner[size_t(2 * i + 1)] = s[i].control2;
        if (packs) {
            const unsigned bits = (s[i].type == CBezier::kLine ? kPackedLine : 0u) |
                                  (s[i].curved ? kPackedCurved : 0u);
            kinds[i / 4] = static_cast<unsigned char>(kinds[i / 4] | (bits << (2 * (i % 4))));
        } else {
            const int16_t pair[2] = {int16_t(s[i].type), int16_t(s[i].curved)};
            std::memcpy(kinds + 4 * i, pair, sizeof pair);
        }
    }
    m_stored.reset();
    m_inner = std::move(inner);
    m_nCount = n;
    m_form = form;
    return true;
}

void CSplineSegments::MoveBack(const CLpoint& by) {
    switch (m_form) {
    case Form::kLines:
        return;
    case Form::kSharedEnds:
    case Form::kSharedEndsPacked:
        // Only the 2n control points move; the ends come from the points.
        for (INT_PTR i = 0; i < 2 * m_nCount; ++i) {
            CLpoint& q = m_inner[size_t(i)];
            q.x -= by.x;
            q.y -= by.y;
        }
        return;
    case Form::kStored: {
        if (!m_stored)
            return;
        CBezier* b = m_stored->GetData();
        for (INT_PTR i = 0; i < m_stored->GetSize(); ++i) {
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
    if (!m_stored)
        m_stored = std::make_unique<CBezierArray>();
    if (m_form == Form::kStored)
        return *m_stored;
    // Segments are rebuilt from the current points and from m_inner before Drop frees the inner
    // block.
    const INT_PTR n = m_nCount;
    m_stored->SetSize(n);
    CBezier* out = m_stored->GetData();
    for (INT_PTR i = 0; i < n; ++i)
        out[i] = m_form == Form::kLines ? Line(i) : Fitted(i);
    Drop();
    return *m_stored;
}
