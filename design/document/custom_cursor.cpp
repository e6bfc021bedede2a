/*
 * Draws a software cross-hair on a design view with an XOR pen, so drawing the same shape twice at
 * one point removes it. m_bShown and m_ptLast record what is on screen: a move erases the last
 * position and draws the new one, a hide draws the last again, and a show redraws it. A move needs
 * both m_bEnabled and the large cross-hair option.
 */
#include "design/document/custom_cursor.h"

#include "design/design_view.h"
#include "pivora/jox_client_dc.h"
#include "pivora/jox_paint_dc.h"
#include "qvutils/qv_utils.h"

IMPLEMENT_DYNCREATE(CCustomCursor, CCmdTarget)

void CCustomCursor::Draw(CDesignView* view, const CPoint* erase, const CPoint* draw) {
    if (!view || !::IsWindow(view->m_hWnd))
        return;
    CJoxClientDC dc(view, eClientDocument);
    view->OnPrepareDC(&dc, nullptr);
    view->GetClientRect(&m_rcClient);
    if (m_pClipRgn && m_pClipRgn->m_hObject)
        dc.SelectClipRgn(m_pClipRgn, RGN_AND);
    CPen pen(PS_SOLID, 0, CJoxDC::XorPenColour());
    CPen* oldPen = dc.CDC::SelectObject(&pen);
    // XOR mode lets a second draw at the same point erase the first; the old mode and pen are put
    // back afterwards.
    const int oldRop = dc.SetROP2(R2_XORPEN);
    if (erase)
        vfnOnDrawCursor(&dc, *erase);
    if (draw)
        vfnOnDrawCursor(&dc, *draw);
    dc.SetROP2(oldRop);
    dc.CDC::SelectObject(oldPen);
}

void CCustomCursor::vfnOnDrawCursor(CDesignView* view, const CPoint& point) {
    if (!m_bEnabled || !QvGetUseLargeCrossHair())
        return;
    // Erasing at m_ptLast and drawing at point in one DC moves the cursor without leaving a trail.
    Draw(view, m_bShown ? &m_ptLast : nullptr, &point);
    m_bShown = 1;
    m_ptLast = point;
}

void CCustomCursor::fnHideCursor(CDesignView* view) {
    if (!m_bShown)
        return;
    Draw(view, &m_ptLast, nullptr);
    m_bShown = 0;
}

void CCustomCursor::fnShowCursor(CDesignView* view) {
    // With the option off nothing is ever drawn, so nothing may appear here either.
    if (m_bShown || !QvGetUseLargeCrossHair() || m_ptLast == CPoint(kNeverDrawn, kNeverDrawn))
        return;
    Draw(view, nullptr, &m_ptLast);
    m_bShown = 1;
}

void CCustomCursor::fnEnableCursor(CDesignView* view, int enable) {
    enable = enable ? 1 : 0;
    if (enable == m_bEnabled)
        return;
    if (!enable) {
        fnHideCursor(view);
        m_bEnabled = 0;
    } else {
        m_bEnabled = 1;
        fnShowCursor(view);
    }
}

void CCustomCursor::fnRedrawCursor(CDesignView* view, CJoxDC* dc) {
    // The paint has replaced the pixels, so the old cross-hair is gone; clearing m_bShown keeps
    // the next draw from XOR-ing it back in.
    m_bShown = 0;
    auto* paint = dynamic_cast<CJoxPaintDC*>(dc);
    if (!paint || !m_bEnabled)
        return;
    // The paint's clip region limits the redraw to the repainted area, and it is held only for
    // this call.
    m_pClipRgn = paint->GetClipRgn();
    fnShowCursor(view);
    m_pClipRgn = nullptr;
}

void CCustomCursor::fnToggleAppParam(CDesignView* view) {
    if (QvGetUseLargeCrossHair() && m_bShown)
        fnHideCursor(view);
    QvSetUseLargeCrossHair(!QvGetUseLargeCrossHair());
    if (QvGetUseLargeCrossHair() && !m_bShown && m_bEnabled)
        fnShowCursor(view);
}
