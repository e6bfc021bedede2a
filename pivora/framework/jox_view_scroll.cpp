// The view's scrolling: its bars' ranges and positions, and moving the drawing under them.
#include "pivora/framework/jox_view_measures.h"
#include "pivora/framework/jox_window_dc.h"
#include "pivora/jox_page.h"
#include "pivora/jox_view.h"
#include "pivora/parallel_draw.h"
#include "platform/framework/frame_messages.h"
#include "platform/windowing/message.h"
#include "platform/windowing/scroll_bar.h"
#include "platform/windowing/system_metrics.h"
#include "platform/windowing/window.h"

#include <algorithm>
#include <climits>
#include <cmath>

using jox_view::ClampInt;
using jox_view::Height;
using jox_view::kDefaultExtent;
using jox_view::Width;

// Snapshots everything a resize changes, together with the client size and scroll extents it
// belongs to, so OnSize can compare the current state with a recorded one and restore it whole;
// the first field marks the snapshot as valid.
CJoxView::Placement CJoxView::CurrentPlacement(CSize client) const {
    return Placement{true,           client,           m_ScrollExtents,          m_sizeWindow,
                     m_sizeViewport, m_ptOriginOffset, CPoint(m_nHPos, m_nVPos), m_sizeRuler};
}

void CJoxView::OnSize(UINT type, int cx, int cy) {
    CView::OnSize(type, cx, cy);
    // Only for a paint to come: without a display none does.
    if (CJoxPage* page = GetDocument(); page && platform::DisplayShowsWindows()) {
        CParallelDraw::PrepareLayers(page->RootArticle(), cx, cy);
        platform::ReadyWindowPixels(m_hWnd);
    }
    const CSize client(cx, cy);
    // Nothing moved the drawing since the last resize: a resize back to the size before it
    // restores the placement it had there.
    const bool untouched = m_placed.valid && CurrentPlacement(m_placed.client) == m_placed;
    // Example: resizing from A to B records A's placement in m_placedBefore and B's in m_placed;
    // resizing straight back to A restores A's window, viewport, origin and positions exactly, and
    // keeps B's so a further return to B restores that too.
    if (untouched && m_placedBefore.valid && m_placedBefore.client == client &&
        m_placedBefore.scroll == m_ScrollExtents) {
        const Placement back = m_placedBefore;
        m_placedBefore = m_placed;
        m_sizeWindow = back.window;
        m_sizeViewport = back.viewport;
        m_ptOriginOffset = back.origin;
        m_nHPos = back.position.x;
        m_nVPos = back.position.y;
        SetScrollSizes(m_sizeWindow);
        m_placed = CurrentPlacement(client);
        Invalidate(TRUE);
        return;
    }
    // Any other resize forgets the older placement, unless nothing moved, in which case the
    // placement just left becomes the one to return to.
    m_placedBefore = untouched ? m_placed : Placement{};
    // A window extent of 0 (nothing prepared yet) has no ratio: the default extents do.
    if (m_sizeWindow.cx == 0 || m_sizeWindow.cy == 0) {
        m_sizeWindow = kDefaultExtent;
        m_sizeViewport = kDefaultExtent;
    }
    // The viewport-to-window ratio holds the zoom; example: window 1000 and viewport 500 give 0.5,
    // so an expanded window of 3000 gets a viewport of 1500.
    const double rx = double(m_sizeViewport.cx) / m_sizeWindow.cx;
    const double ry = double(m_sizeViewport.cy) / m_sizeWindow.cy;
    CWindow expanded = m_ScrollExtents;
    // The extents grow to fill the client area less the rulers.
    ExpandExtents(expanded, cx - m_sizeRuler.cx, cy - m_sizeRuler.cy);
    m_sizeWindow = CSize(Width(expanded), Height(expanded));
    m_sizeViewport = CSize(ClampInt(m_sizeWindow.cx * rx), ClampInt(m_sizeWindow.cy * ry));
    // Places the expanded extents' x1 and y2 corner at the logical origin.
    m_ptOriginOffset = CPoint(-expanded.x1, -expanded.y2);
    SetScrollSizes(m_sizeWindow);
    m_placed = CurrentPlacement(client);
    Invalidate(TRUE);
}

// Takes the total in logical units and ignores the page and line sizes passed in, deriving device
// totals, bar scale and page and line steps instead; a total below 1 in either axis leaves
// everything unchanged.
void CJoxView::SetScrollSizes(SIZE total, const SIZE&, const SIZE&) {
    if (total.cx < 1 || total.cy < 1)
        return;
    const CSize oldWindow = m_sizeWindow, oldTotal = m_totalDev;
    m_sizeWindow = total;
    m_totalDev = total;
    {
        CJoxWindowDC dc(this);
        PrepareExtents(dc);
        // One logical unit mapped to device units gives the zoom factor per axis, checked in 64
        // bits before the whole total is mapped.
        CSize unit(1, 1);
        dc.LPtoDP(&unit);
        // A zoom this deep would wrap the device arithmetic: the view stays as it was.
        if (int64_t(unit.cx) * total.cx > kMaxDeviceSize ||
            int64_t(unit.cy) * total.cy > kMaxDeviceSize) {
            m_sizeWindow = oldWindow;
            m_totalDev = oldTotal;
            return;
        }
        CSize device = total;
        dc.LPtoDP(&device);
        m_totalDev = device;
    }
    const int larger = std::max(m_totalDev.cx, m_totalDev.cy);
    // Scroll bar positions are device units divided by this scale; example: a larger side of 2.5
    // times kMaxBarRange gives a scale of 3, so the bar range stays under kMaxBarRange.
    m_nBarScale = larger > kMaxBarRange ? larger / kMaxBarRange + 1 : 1;
    CRect client;
    CWnd::GetClientRect(&client);
    // A page is half the client area and a line a tenth, e.g. 800 by 600 gives pages of 400 by 300
    // and lines of 80 by 60; a client too small for these falls back to a tenth of the total, and
    // a line to a tenth of the page.
    m_pageDev = CSize(client.Width() / 2, std::abs(client.Height() / 2));
    m_lineDev = CSize(client.Width() / 10, std::abs(client.Height() / 10));
    if (m_pageDev.cx == 0)
        m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0)
        m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0)
        m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0)
        m_lineDev.cy = m_pageDev.cy / 10;
    // Before the window exists only the sizes are stored; the bars are set on a later call.
    if (m_hWnd)
        UpdateBars();
}

void CJoxView::GetScrollBarSizes(CSize& bars) {
    // Bar thickness comes from the system metrics, one pixel less when the window has a border.
    const int border = (GetStyle() & WS_BORDER) ? 1 : 0;
    bars = CSize(GetSystemMetrics(SM_CXVSCROLL) - border, GetSystemMetrics(SM_CYHSCROLL) - border);
}

// Adds back the room taken by any bar the window has, giving the client size as if no bars were
// shown; returns nonzero only when that size exceeds the bars in both axes.
int CJoxView::GetTrueClientSize(CSize& client, CSize& bars) {
    CRect r;
    CWnd::GetClientRect(&r);
    client = CSize(r.Width(), r.Height());
    GetScrollBarSizes(bars);
    const DWORD style = GetStyle();
    if (style & WS_VSCROLL)
        client.cx += bars.cx;
    if (style & WS_HSCROLL)
        client.cy += bars.cy;
    return client.cx > bars.cx && client.cy > bars.cy;
}

// Always reports both bars as needed; with insideClient the given size excludes the bars, so they
// are added first. The range is how far the document exceeds the visible area, and the position is
// clamped into it.
void CJoxView::GetScrollBarState(CSize client, CSize& needBars, CSize& range, CPoint& move,
                                 BOOL insideClient) {
    CSize bars;
    GetScrollBarSizes(bars);
    if (insideClient)
        client = CSize(client.cx + bars.cx, client.cy + bars.cy);
    needBars = CSize(1, 1);
    const CSize visible(client.cx - bars.cx, client.cy - bars.cy);
    range = CSize(std::max(0, m_totalDev.cx - visible.cx), std::max(0, m_totalDev.cy - visible.cy));
    move = CPoint(std::clamp(m_nHPos, 0, int(range.cx)), std::clamp(m_nVPos, 0, int(range.cy)));
}

void CJoxView::UpdateBars() {
    // The flag makes a call arriving while this one is changing the bars return at once, since
    // showing bars and setting their info can resize the client.
    if (m_bInsideUpdate || !m_hWnd)
        return;
    m_bInsideUpdate = 1;
    CSize size, bars;
    RECT parent{0, 0, 0, 0};
    CWnd* up = GetParent();
    // A parent that answers WM_RECALCPARENT with nonzero supplies the size to lay out in;
    // otherwise the client size without bars is used.
    if (up && up->SendMessage(WM_RECALCPARENT, 0, reinterpret_cast<LPARAM>(&parent)) != 0) {
        size = CSize(parent.right - parent.left, parent.bottom - parent.top);
        GetScrollBarSizes(bars);
    } else if (!GetTrueClientSize(size, bars)) {
        // Too small to hold bars: they are hidden unless the size is empty in some axis, and no
        // position or range changes.
        if (size.cx > 0 && size.cy > 0)
            ::ShowScrollBar(m_hWnd, SB_BOTH, FALSE);
        m_bInsideUpdate = 0;
        return;
    }
    // Both bars are always shown.
    const CSize visible(size.cx - bars.cx, size.cy - bars.cy);
    // Set when the document is narrower or shorter than the visible area; GetDeviceScrollPosition
    // then centres it.
    m_bCentred = m_totalDev.cx < visible.cx || m_totalDev.cy < visible.cy;
    // A document smaller than the window has nothing to scroll: the maxima stay at 0, so that
    // positions never clamp to an inverted range.
    m_nHMax = std::max(0, m_totalDev.cx - visible.cx);
    m_nVMax = std::max(0, m_totalDev.cy - visible.cy);
    m_nHPos = std::clamp(m_nHPos, 0, m_nHMax);
    m_nVPos = std::clamp(m_nVPos, 0, m_nVMax);
    ::ShowScrollBar(m_hWnd, SB_BOTH, TRUE);
    const int scale = std::max(1, m_nBarScale);
    const int totals[2] = {m_totalDev.cx, m_totalDev.cy};
    const int pages[2] = {visible.cx, visible.cy};
    // Example: total 3000 and visible 1000 at scale 1 give a range of 0 to 3000 with a page of
    // 1000, the visible share of it.
    for (int bar : {SB_HORZ, SB_VERT}) {
        ::EnableScrollBar(m_hWnd, bar, ESB_ENABLE_BOTH);
        SCROLLINFO info{sizeof(SCROLLINFO),
                        SIF_RANGE | SIF_PAGE,
                        0,
                        totals[bar] / scale,
                        UINT(std::max(0, pages[bar] / scale)),
                        0,
                        0};
        ::SetScrollInfo(m_hWnd, bar, &info, TRUE);
        ::SetScrollPos(m_hWnd, bar, (bar == SB_HORZ ? m_nHPos : m_nVPos) / scale, TRUE);
    }
    m_bInsideUpdate = 0;
}

CPoint CJoxView::GetDeviceScrollPosition() const {
    // Negative positions read as 0; a centred axis instead returns a negative offset, e.g. client
    // width 1000 and document width 600 give x = -200, half the spare 400.
    CPoint pos(std::max(0, m_nHPos), std::max(0, m_nVPos));
    if (m_bCentred) {
        CRect client;
        const_cast<CJoxView*>(this)->GetClientRect(&client);
        if (m_totalDev.cx < client.Width())
            pos.x = -(client.Width() - m_totalDev.cx) / 2;
        if (m_totalDev.cy < client.Height())
            pos.y = -(client.Height() - m_totalDev.cy) / 2;
    }
    return pos;
}

// The first argument is ignored; the sizes are the device ones SetScrollSizes last computed.
void CJoxView::GetDeviceScrollSizes(int&, SIZE& total, SIZE& page, SIZE& line) const {
    total = m_totalDev;
    page = m_pageDev;
    line = m_lineDev;
}

void CJoxView::ScrollToPosition(POINT docPoint, int scroll) {
    // The document point goes through the view's mapping with the viewport origin set to the
    // mapped origin offset, then is clamped to the maxima from UpdateBars.
    CPoint device = docPoint;
    {
        CJoxWindowDC dc(this);
        PrepareExtents(dc);
        CPoint origin = m_ptOriginOffset;
        dc.LPtoDP(origin);
        dc.SetViewportOrg(origin);
        dc.LPtoDP(device);
    }
    device.x = std::clamp<LONG>(device.x, 0, std::max(0, m_nHMax));
    device.y = std::clamp<LONG>(device.y, 0, std::max(0, m_nVMax));
    ScrollToDevicePosition(device, scroll);
}

void CJoxView::ScrollToDevicePosition(POINT devicePoint, int scroll) {
    // The point is stored as given (ScrollToPosition clamps before calling); the bars show it
    // divided by the bar scale, and the window moves by old minus new, e.g. 100 to 150 shifts the
    // pixels by -50.
    const int oldX = m_nHPos, oldY = m_nVPos;
    m_nHPos = devicePoint.x;
    m_nVPos = devicePoint.y;
    const int scale = std::max(1, m_nBarScale);
    ::SetScrollPos(m_hWnd, SB_VERT, m_nVPos / scale, TRUE);
    ::SetScrollPos(m_hWnd, SB_HORZ, m_nHPos / scale, TRUE);
    if (scroll)
        DoScrollWindow(oldX - m_nHPos, oldY - m_nVPos);
}

void CJoxView::OnHScroll(UINT code, UINT pos) {
    // Packs the code into the low byte with 0xFF above, so OnScroll steps only the horizontal
    // position.
    OnScroll(MAKEWORD(BYTE(code), 0xFF), pos, 1);
}

void CJoxView::OnVScroll(UINT code, UINT pos) {
    // Packs the code into the high byte with 0xFF below; 0xFF matches no bar code, so the
    // horizontal position stays.
    OnScroll(MAKEWORD(0xFF, BYTE(code)), pos, 1);
}

int CJoxView::OnScroll(UINT code, UINT pos, int scroll) {
    const int scale = std::max(1, m_nBarScale);
    auto step = [&](UINT c, int current, int line, int page) -> int64_t {
        switch (c) {
        case SB_LINEUP:
            return int64_t(current) - line;
        case SB_LINEDOWN:
            return int64_t(current) + line;
        case SB_PAGEUP:
            return int64_t(current) - page;
        case SB_PAGEDOWN:
            return int64_t(current) + page;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
            // Bar positions are scaled down by m_nBarScale, so the thumb position is scaled back
            // up.
            return int64_t(pos) * scale;
        case SB_TOP:
            return 0;
        case SB_BOTTOM:
            // Clamped to the maximum in OnScrollBy.
            return INT_MAX;
        default:
            return current;
        }
    };
    int64_t x = step(LOBYTE(code), m_nHPos, m_lineDev.cx, m_pageDev.cx);
    int64_t y = m_nVPos;
    // A high byte of 0xFF gives a code above 0x7FF and leaves the vertical position alone; from
    // the vertical bar, e.g. SB_PAGEDOWN (3) packs to 0x03FF and steps y by a page.
    if (code <= 0x7FF)
        y = step(HIBYTE(code), m_nVPos, m_lineDev.cy, m_pageDev.cy);
    // Differences are taken in 64 bits and saturated to int before OnScrollBy clamps them into the
    // range.
    const CSize delta(int(std::clamp<int64_t>(x - m_nHPos, INT_MIN, INT_MAX)),
                      int(std::clamp<int64_t>(y - m_nVPos, INT_MIN, INT_MAX)));
    return OnScrollBy(delta, scroll);
}

int CJoxView::OnScrollBy(CSize delta, int scroll) {
    // A missing or disabled bar blocks its axis; the result is 1 when the position would change
    // and 0 otherwise, and with scroll zero nothing moves, so the call only asks whether it could
    // scroll.
    const DWORD style = GetStyle();
    if (!(style & WS_HSCROLL) || !::IsScrollBarEnabled(m_hWnd, SB_HORZ))
        delta.cx = 0;
    if (!(style & WS_VSCROLL) || !::IsScrollBarEnabled(m_hWnd, SB_VERT))
        delta.cy = 0;
    const int x = int(std::clamp<int64_t>(int64_t(m_nHPos) + delta.cx, 0, std::max(0, m_nHMax)));
    const int y = int(std::clamp<int64_t>(int64_t(m_nVPos) + delta.cy, 0, std::max(0, m_nVMax)));
    if (x == m_nHPos && y == m_nVPos)
        return 0;
    if (!scroll)
        return 1;
    // The pixels move before the positions are stored, by the old minus the new position.
    DoScrollWindow(m_nHPos - x, m_nVPos - y);
    const int scale = std::max(1, m_nBarScale);
    if (x != m_nHPos) {
        m_nHPos = x;
        ::SetScrollPos(m_hWnd, SB_HORZ, x / scale, TRUE);
    }
    if (y != m_nVPos) {
        m_nVPos = y;
        ::SetScrollPos(m_hWnd, SB_VERT, y / scale, TRUE);
    }
    return 1;
}

void CJoxView::DoScrollWindow(int dx, int dy) {
    // A hidden window is not redrawn by scrolling, so its child windows are moved by the offset
    // instead.
    if (!IsWindowVisible()) {
        for (HWND c = ::GetWindow(m_hWnd, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            RECT r;
            ::GetWindowRect(c, &r);
            POINT tl{r.left, r.top};
            ::ScreenToClient(m_hWnd, &tl);
            ::SetWindowPos(c, nullptr, tl.x + dx, tl.y + dy, 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        return;
    }
    const CPoint marks = m_ptRulerMark;
    const int shown = m_bRulerMarks;
    // Ruler marks are taken off before the pixels move and drawn again at the same place after, so
    // they are not carried along with the scrolled image.
    if (shown)
        DrawRulerPos(CPoint(-1, -1)); // erases, draws nothing
    CRect client;
    CWnd::GetClientRect(&client);
    // The top band right of the corner follows horizontal scrolls only and the left band vertical
    // ones; relative rulers are repainted instead of scrolled.
    if (m_bRuler) {
        if (dx) {
            CRect band(m_sizeRuler.cx, 0, client.right, m_sizeRuler.cy);
            if (m_bRelativeRulers)
                InvalidateRect(&band, TRUE);
            else
                ::ScrollWindow(m_hWnd, dx, 0, &band, &band);
        }
        if (dy) {
            CRect band(0, m_sizeRuler.cy, m_sizeRuler.cx, client.bottom);
            if (m_bRelativeRulers)
                InvalidateRect(&band, TRUE);
            else
                ::ScrollWindow(m_hWnd, 0, dy, &band, &band);
        }
    }
    CRect area;
    GetClientRect(&area);
    ::ScrollWindow(m_hWnd, dx, dy, &area, &area);
    // The pending region moves with the pixels and is repainted; the strip the scroll uncovers,
    // the area less its shifted copy, is added to it, e.g. dx 20 adds the 20-pixel column at the
    // left edge.
    if (m_pDeferredRgn && m_pDeferredRgn->m_hObject) {
        m_pDeferredRgn->OffsetRgn(dx, dy);
        InvalidateRgn(m_pDeferredRgn, TRUE);
        CRgn strip, moved;
        strip.CreateRectRgnIndirect(&area);
        CRect shifted = area;
        shifted.OffsetRect(dx, dy);
        moved.CreateRectRgnIndirect(&shifted);
        strip.CombineRgn(&strip, &moved, RGN_DIFF);
        m_pDeferredRgn->CombineRgn(m_pDeferredRgn, &strip, RGN_OR);
    }
    if (shown)
        DrawRulerPos(marks);
}

void CJoxView::CalcWindowRect(RECT* rect, UINT adjustType) {
    if (!rect)
        return;
    const DWORD exStyle = DWORD(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE));
    // Type 0 adds the frame for the window's own style without the client edge; other types add
    // the frame for the extended style only, plus room for each bar the document needs, e.g. a
    // document 2000 high in a rect 800 high widens it by a vertical bar.
    if (adjustType == 0) { // inside
        ::AdjustWindowRectEx(rect, GetStyle(), FALSE, exStyle & ~WS_EX_CLIENTEDGE);
        return;
    }
    ::AdjustWindowRectEx(rect, 0, FALSE, exStyle);
    CSize bars;
    GetScrollBarSizes(bars);
    if (m_totalDev.cy > rect->bottom - rect->top)
        rect->right += bars.cx;
    if (m_totalDev.cx > rect->right - rect->left)
        rect->bottom += bars.cy;
}
