// CSplineSegments: the segments of a spline item. A path whose inner points are all breaks is
// straight lines from point to point, and its segments follow from the points: they are not
// stored (a plot is millions of them, each five times its point) until something asks to change
// one or to hold one by reference. Reading by value never stores them.
#pragma once

#include "spline/bezier.h"

#include "pivora/sb.h"
#include "platform/core/array.h"

using CBezierArray = CArray<CBezier, CBezier&>;
using CSbArray = CArray<CSb, CSb&>;

class CSplineSegments {
public:
    explicit CSplineSegments(const CSbArray& points) : m_points(points) {}
    CSplineSegments(const CSplineSegments&) = delete;
    CSplineSegments& operator=(const CSplineSegments&) = delete;

    INT_PTR GetSize() const { return m_bLines ? m_nLines : m_stored.GetSize(); }
    BOOL IsEmpty() const { return GetSize() == 0; }
    // Segment i by value; an index out of range throws as the array does.
    CBezier GetAt(INT_PTR i) const {
        if (!m_bLines)
            return m_stored.GetAt(i);
        if (i < 0 || i >= m_nLines)
            AfxThrowInvalidArgException();
        return Line(i);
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
        m_bLines = false;
        m_stored.RemoveAll();
    }
    void Copy(const CSplineSegments& from);

    // The lines between points 0 .. count, not stored.
    void SetLines(INT_PTR count);
    // Whether the segments are the points' lines, not stored.
    bool Lines() const { return m_bLines; }
    // The segments as an array of their own; lines are stored from the points as they are now.
    CBezierArray& Stored();

private:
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
    CBezierArray m_stored;
    bool m_bLines = false;
    INT_PTR m_nLines = 0;
};
