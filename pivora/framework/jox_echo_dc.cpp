/*
 * Client-area context for echo drawing: it draws the document outline in XOR through a transform
 * m_xform, and can draw only a given percentage of the segments. The constructor selects its XOR
 * pen and sets the XOR ROP, and every later pen selection is refused, so echoes drawn twice erase
 * themselves. MoveTo only records a point. LineTo and PolyBezierTo ask TakeSegment whether to
 * draw, and when they do they first issue any pending move, transformed. SetEchoPercent restarts
 * the counting.
 */
#include "pivora/jox_echo_dc.h"

#include <vector>

IMPLEMENT_DYNAMIC(CJoxEchoDC, CJoxClientDC)

namespace {

std::vector<POINT> Transformed(const CMat2d& m, const POINT* pts, int count) {
    // A count of zero or less gives an empty vector.
    std::vector<POINT> out(size_t(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        CLpoint p = m * CLpoint(pts[i].x, pts[i].y);
        out[size_t(i)] = POINT{p.x, p.y};
    }
    return out;
}

} // namespace

CJoxEchoDC::CJoxEchoDC(const CWnd* wnd) : CJoxClientDC(wnd, eClientDocument) {
    m_xorPen.CreatePen(PS_SOLID, 0, XorPenColour());
    m_oldPen = CJoxDC::SelectObject(&m_xorPen);
    SetROP2(R2_XORPEN);
    SetDrawMode(0);
}

CJoxEchoDC::~CJoxEchoDC() {
    // The earlier pen goes back in the destructor body, which runs before the m_xorPen member is
    // destroyed.
    if (m_oldPen)
        CJoxDC::SelectObject(m_oldPen);
}

void CJoxEchoDC::SetEchoPercent(int percent) {
    m_percent = percent;
    m_offered = m_drawn = 0;
}

CGdiObject* CJoxEchoDC::SelectStockObject(int index) {
    // Stock pens are refused with nullptr; other stock objects pass through.
    if (index == WHITE_PEN || index == BLACK_PEN || index == NULL_PEN)
        return nullptr;
    return CJoxDC::SelectStockObject(index);
}

CGdiObject* CJoxEchoDC::SelectObject(CGdiObject* obj) {
    if (obj && (obj->GetObjectType() == OBJ_PEN || obj->GetObjectType() == OBJ_EXTPEN))
        return nullptr;
    return CJoxDC::SelectObject(obj);
}

CPen* CJoxEchoDC::SelectObject(CPen*) {
    return nullptr;
}

CPoint CJoxEchoDC::MoveTo(int x, int y) {
    // Nothing is drawn here: the logical point waits for the next drawn segment. The counts
    // restart so each figure is thinned on its own. The previous saved point is returned, not the
    // device position.
    CPoint previous = m_saved;
    m_offered = m_drawn = 0;
    m_saved = CPoint(x, y);
    m_pendingMove = true;
    return previous;
}

void CJoxEchoDC::MoveToSaved() {
    CLpoint p = m_xform * CLpoint(m_saved.x, m_saved.y);
    m_pendingMove = false;
    CJoxDC::MoveTo(p.x, p.y);
}

// Offers one segment; true when it is to be drawn.
bool CJoxEchoDC::TakeSegment() {
    ++m_offered;
    // A segment is drawn while the drawn share is below the percentage. At 50 the first, third and
    // fifth segments are drawn (0<50, 100<100 fails, 100<150); 100 draws all and 0 draws none.
    return int64_t(m_drawn) * 100 < int64_t(m_offered) * m_percent;
}

int CJoxEchoDC::LineTo(int x, int y) {
    if (!TakeSegment()) {
        // A skipped line's end becomes the pending start, so the next drawn segment begins there
        // and leaves a gap.
        m_saved = CPoint(x, y);
        m_pendingMove = true;
        return 1;
    }
    if (m_pendingMove)
        MoveToSaved();
    ++m_drawn;
    // The transform comes first, then the base LineTo maps the result to device units.
    CLpoint p = m_xform * CLpoint(x, y);
    return CJoxDC::LineTo(p.x, p.y);
}

BOOL CJoxEchoDC::PolyBezierTo(const POINT* pts, int count) {
    if (!pts || count <= 0)
        return 0;
    if (!TakeSegment()) {
        // A skipped curve counts as one segment, and its last point becomes the pending start.
        m_saved = CPoint(pts[count - 1]);
        m_pendingMove = true;
        return 1;
    }
    if (m_pendingMove)
        MoveToSaved();
    ++m_drawn;
    std::vector<POINT> t = Transformed(m_xform, pts, count);
    return CJoxDC::PolyBezierTo(t.data(), count);
}

BOOL CJoxEchoDC::PolyBezier(const POINT* pts, int count) {
    if (!pts || count <= 0)
        return 0;
    // Whole Béziers are not thinned: they are always drawn, transformed.
    std::vector<POINT> t = Transformed(m_xform, pts, count);
    return CJoxDC::PolyBezier(t.data(), count);
}

BOOL CJoxEchoDC::Polyline(POINT* pts, int count) {
    if (!pts || count <= 0)
        return 0;
    // Only an identity transform may skip the transform: rotation or scale without a
    // translation would otherwise echo the outline where it was, not where it goes.
    if (m_percent == 100 && m_xform == CMat2d())
        return CJoxDC::Polyline(pts, count);
    // A polyline leaves the current position alone: put back the device position and the
    // echo's own pending move afterwards.
    CPoint device = CDC::GetCurrentPosition();
    CPoint saved = m_saved;
    bool pending = m_pendingMove;
    // The points go through this class's MoveTo and LineTo, so both thinning and the transform
    // apply. MoveTo also restarts the counts.
    MoveTo(pts[0].x, pts[0].y);
    for (int i = 1; i < count; ++i)
        LineTo(pts[i].x, pts[i].y);
    CDC::MoveTo(device.x, device.y);
    m_saved = saved;
    m_pendingMove = pending;
    return 1;
}
