// CSplineSegments: the segments of a spline item. A path whose inner points are all breaks is
// straight lines from point to point, and its segments follow from the points: they are not
// stored (a plot is millions of them, each five times its point) until something asks to change
// one or to hold one by reference. A fit whose segments run from point to point keeps only what
// the points do not give (control points and kinds), half the bytes of whole segments. Reading by
// value never stores them. The stored array itself is made only when segments are stored: the
// many items whose segments follow their points do without it.
#pragma once

#include "spline/bezier.h"

#include "pivora/sb.h"
#include "platform/core/array.h"
#include "platform/core/read_ahead.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

using CBezierArray = CArray<CBezier, CBezier&>;
using CSbArray = CArray<CSb, CSb&>;

class CSplineSegments {
public:
    explicit CSplineSegments(const CSbArray& points) : m_points(points) {}
    CSplineSegments(const CSplineSegments&) = delete;
    CSplineSegments& operator=(const CSplineSegments&) = delete;

    INT_PTR GetSize() const {
        if (m_form != Form::kStored)
            return m_nCount;
        return m_stored ? m_stored->GetSize() : 0;
    }
    BOOL IsEmpty() const { return GetSize() == 0; }
    // Segment i by value; an index out of range throws as the array does.
    CBezier GetAt(INT_PTR i) const {
        if (m_form == Form::kStored)
            return StoredOrEmpty().GetAt(i);
        if (i < 0 || i >= m_nCount)
            AfxThrowInvalidArgException();
        return m_form == Form::kLines ? Line(i) : Fitted(i);
    }
    CBezier operator[](INT_PTR i) const { return GetAt(i); }

    // Access that may change a segment or keep a reference to it: the segments are stored first.
    CBezier& operator[](INT_PTR i) { return Stored()[i]; }
    CBezier& ElementAt(INT_PTR i) { return Stored().ElementAt(i); }
    CBezier* GetData() { return Stored().GetData(); }
    void SetAt(INT_PTR i, CBezier& b) { Stored().SetAt(i, b); }
    void SetSize(INT_PTR n) { Stored().SetSize(n); }
    void InsertAt(INT_PTR i, CBezier& b, INT_PTR count = 1) { Stored().InsertAt(i, b, count); }
    void RemoveAt(INT_PTR i, INT_PTR count = 1) { Stored().RemoveAt(i, count); }
    void RemoveAll() {
        Drop();
        if (m_stored)
            m_stored->RemoveAll();
    }
    void Copy(const CSplineSegments& from);

    // The lines between points 0 .. count, not stored.
    void SetLines(INT_PTR count);
    // Stored segments that run from each point to the next keep only their inner parts; false
    // (and nothing changes) when they do not.
    bool ShareEnds();
    // Asks for the segments' own storage (at most `limit` bytes of it) before it is read.
    void ReadAhead(size_t limit) const {
        if (m_form == Form::kStored && m_stored)
            platform::ReadAhead(m_stored->GetData(),
                                std::min(limit, size_t(m_stored->GetSize()) * sizeof(CBezier)));
        else if (m_inner)
            platform::ReadAhead(m_inner.get(),
                                std::min(limit, Slots(m_form, m_nCount) * sizeof(CLpoint)));
    }
    // Whether the segments are the points' lines, not stored.
    bool Lines() const { return m_form == Form::kLines; }
    // Whether the segments read the points as they are now (lines, or shared ends).
    bool FollowsPoints() const { return m_form != Form::kStored; }
    // Moves the segments' own points back by `by` (ends that follow the points move with them).
    void MoveBack(const CLpoint& by);
    // The segments as an array of their own; whatever followed the points is stored from the
    // points as they are now.
    CBezierArray& Stored();

private:
    // A fit's segments are cubics and lines, straight or not: their kinds take two bits each
    // (kSharedEndsPacked). Any other kind keeps two shorts (kSharedEnds).
    enum class Form : uint8_t { kStored, kLines, kSharedEnds, kSharedEndsPacked };
    static constexpr unsigned kPackedLine = 1;
    static constexpr unsigned kPackedCurved = 2;

    // The inner parts of n segments in one block: two control points each, then the kinds.
    static size_t KindBytes(Form form, INT_PTR n) {
        return form == Form::kSharedEndsPacked ? (size_t(n) + 3) / 4 : size_t(n) * 4;
    }
    static size_t Slots(Form form, INT_PTR n) {
        return 2 * size_t(n) + (KindBytes(form, n) + sizeof(CLpoint) - 1) / sizeof(CLpoint);
    }
    const unsigned char* Kinds() const {
        return reinterpret_cast<const unsigned char*>(m_inner.get() + 2 * m_nCount);
    }
    void KindOf(INT_PTR i, int& type, int& curved) const {
        const unsigned char* k = Kinds();
        if (m_form == Form::kSharedEndsPacked) {
            const unsigned bits = (k[i / 4] >> (2 * (i % 4))) & 3u;
            type = bits & kPackedLine ? CBezier::kLine : CBezier::kCubic;
            curved = bits & kPackedCurved ? 1 : 0;
            return;
        }
        int16_t pair[2];
        std::memcpy(pair, k + 4 * i, sizeof pair);
        type = pair[0];
        curved = pair[1];
    }
    const CBezierArray& StoredOrEmpty() const;

    void Drop() {
        m_form = Form::kStored;
        m_nCount = 0;
        m_inner.reset();
    }
    CBezier Fitted(INT_PTR i) const {
        if (i + 1 >= m_points.GetSize())
            AfxThrowInvalidArgException();
        const CSb* p = m_points.GetData();
        CBezier b;
        KindOf(i, b.type, b.curved);
        b.start = p[i].pt;
        b.control1 = m_inner[size_t(2 * i)];
        b.control2 = m_inner[size_t(2 * i + 1)];
        b.end = p[i + 1].pt;
        return b;
    }
    CBezier Line(INT_PTR i) const {
        if (i + 1 >= m_points.GetSize())
            AfxThrowInvalidArgException();
        const CSb* p = m_points.GetData();
        CBezier b;
        b.type = CBezier::kLine;
        b.curved = 1;
        b.start = b.control2 = p[i].pt;
        b.end = b.control1 = p[i + 1].pt;
        return b;
    }

    const CSbArray& m_points;
    // Null until segments are stored.
    std::unique_ptr<CBezierArray> m_stored;
    std::unique_ptr<CLpoint[]> m_inner;
    INT_PTR m_nCount = 0;
    Form m_form = Form::kStored;
};
