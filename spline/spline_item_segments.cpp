#include "spline/spline_item_segments.h"

void CSplineSegments::Copy(const CSplineSegments& from) {
    if (&from == this)
        return;
    if (from.m_bLines) {
        SetLines(from.m_nLines);
        return;
    }
    m_bLines = false;
    m_stored.Copy(from.m_stored);
}

void CSplineSegments::SetLines(INT_PTR count) {
    m_stored.RemoveAll();
    m_bLines = count > 0;
    m_nLines = count > 0 ? count : 0;
}

CBezierArray& CSplineSegments::Stored() {
    if (!m_bLines)
        return m_stored;
    m_bLines = false;
    m_stored.SetSize(m_nLines);
    CBezier* out = m_stored.GetData();
    for (INT_PTR i = 0; i < m_nLines; ++i)
        out[i] = Line(i);
    return m_stored;
}
