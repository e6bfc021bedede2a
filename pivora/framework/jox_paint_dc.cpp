/*
 * Wraps one paint cycle of a window. The constructor copies the update region twice, once as the
 * clip region and once as the erase region, then begins painting, attaches the DC and, when the
 * window is a CJoxView, registers itself with the view. Between construction and destruction,
 * callers cut drawn rectangles out of the erase region with ExcludeEraseRect, and EraseBackground
 * fills whatever is left in a single pass. The destructor clears the view registration, ends
 * painting and detaches.
 */
#include "pivora/jox_paint_dc.h"

#include "pivora/jox_view.h"
#include "platform/core/exceptions.h"
#include "platform/framework/wnd.h"

IMPLEMENT_DYNAMIC(CJoxPaintDC, CJoxDC)

namespace {

// Old device paths wrap beyond 16 bits: a huge rectangle is cut down to a safe band first.
void ClampSpan(LONG& low, LONG& high, LONG limit) {
    // The difference is taken in 64 bits so it cannot overflow. For example, low -100000 and high
    // 50 with limit 16380 gives low -16380, and high stays 50.
    if (int64_t(high) - low <= 32767)
        return;
    if (low < -limit) {
        low = -limit;
        // Keeps the span at least one unit wide after a side is moved.
        high = std::max(high, -limit + 1);
    }
    if (high > limit) {
        high = limit;
        low = std::min(low, limit - 1);
    }
}

} // namespace

CJoxPaintDC::CJoxPaintDC(const CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    // The update region has to be read before BeginPaint, because BeginPaint validates it and
    // leaves it empty.
    m_clipRgn.CreateRectRgn(0, 0, 0, 0);
    ::GetUpdateRgn(m_hWnd, m_clipRgn.m_hObject, FALSE);
    m_eraseRgn.CreateRectRgn(0, 0, 0, 0);
    m_eraseRgn.CopyRgn(&m_clipRgn);
    HDC hdc = ::BeginPaint(m_hWnd, &m_ps);
    if (!hdc)
        AfxThrowResourceException();
    Attach(hdc);
    if (auto* view = dynamic_cast<CJoxView*>(const_cast<CWnd*>(wnd))) {
        m_pView = view;
        view->PaintDC(this);
    }
}

CJoxPaintDC::~CJoxPaintDC() {
    // Clears the registration only if the view still points at this DC, so a paint DC registered
    // later is not unset.
    if (m_pView && m_pView->PaintDC() == this)
        m_pView->PaintDC(nullptr);
    ::EndPaint(m_hWnd, &m_ps);
    Detach();
}

void CJoxPaintDC::ExcludeEraseRect(CRect& rect) {
    CRect r = rect;
    // A copy is clamped, so the caller's rectangle is unchanged; each axis has its own limit.
    ClampSpan(r.left, r.right, 16380);
    ClampSpan(r.top, r.bottom, 16370);
    CRgn part;
    part.CreateRectRgnIndirect(&r);
    m_eraseRgn.CombineRgn(&m_eraseRgn, &part, RGN_DIFF);
}

int CJoxPaintDC::EraseBackground() {
    // Returns 0 when no erase is pending or the brush cannot be made, and returns 1 after filling.
    if (!m_erasePending)
        return 0;
    // When the DC has the background option on, its own colour is used; otherwise the system
    // window colour is used.
    COLORREF colour = GetDrawOption(OPTION_BACKGROUND) ? m_backColour : GetSysColor(COLOR_WINDOW);
    CBrush brush;
    if (!brush.CreateSolidBrush(colour))
        return 0;
    CDC::FillRgn(&m_eraseRgn, &brush);
    m_erasePending = false;
    return 1;
}
