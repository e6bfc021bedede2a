#include "kelvane/quintar.h"

#include "platform/graphics/dc.h"
#include "platform/graphics/gdi_objects.h"
#include "platform/windowing/cursor.h"
#include "platform/windowing/scroll_bar.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CQuintar, CJoxView)

namespace {

CQuintar::SheetReader& Reader() {
    static CQuintar::SheetReader reader;
    return reader;
}

CQuintar::ZoomCommands& Commands() {
    static CQuintar::ZoomCommands commands;
    return commands;
}

// Round the sheet: the colour of the window's work space.
constexpr COLORREF kSurround = 0xA0A0A0;
constexpr COLORREF kOutline = 0x000000;

bool Same(const CQuintar::SheetExtents& a, const CQuintar::SheetExtents& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}

LONG Clamp(double v) {
    return LONG(std::clamp(v, double(INT32_MIN), double(INT32_MAX)));
}

} // namespace

void CQuintar::SetSheetReader(SheetReader reader) {
    Reader() = std::move(reader);
}

void CQuintar::SetZoomCommands(ZoomCommands commands) {
    Commands() = std::move(commands);
}

bool CQuintar::ReadSheet(SheetExtents& sheet) {
    const SheetReader& reader = Reader();
    CDocument* doc = m_pDocument;
    return doc && reader.extents && reader.extents(doc, sheet) && sheet.x2 > sheet.x1 &&
           sheet.y2 > sheet.y1;
}

CWindow CQuintar::SheetWithMargin(const SheetExtents& sheet) {
    CRect client;
    GetClientRect(&client);
    const double sw = double(sheet.x2) - sheet.x1, sh = double(sheet.y2) - sheet.y1;
    const double cw = std::max(1.0, double(client.Width()) - 2 * kMargin);
    const double ch = std::max(1.0, double(client.Height()) - 2 * kMargin);
    // Pixels per data unit that leave the margin on the tighter side; the margin in data units.
    const double scale = std::min(cw / sw, ch / sh);
    const double m = kMargin / scale;
    return CWindow(Clamp(sheet.x1 - m), Clamp(sheet.y1 - m), Clamp(sheet.x2 + m),
                   Clamp(sheet.y2 + m));
}

void CQuintar::ZoomToSheet() {
    SheetExtents sheet;
    if (!ReadSheet(sheet))
        return;
    // The first zoom may bring the scroll bars, which take their room from the window: then
    // the sheet is fitted again in what is left.
    for (int pass = 0; pass < 2; ++pass) {
        CRect before;
        GetClientRect(&before);
        SetScrollExtents(CWindow(sheet.x1, sheet.y1, sheet.x2, sheet.y2));
        if (!SetZoomToFit(SheetWithMargin(sheet), 1))
            return;
        m_fitted = sheet;
        m_bZoomed = false;
        CRect after;
        GetClientRect(&after);
        if (after.Size() == before.Size())
            break;
    }
}

bool CQuintar::ZoomTo(const CWindow& shown) {
    SheetExtents sheet;
    if (!ReadSheet(sheet))
        return false;
    const int64_t sw = int64_t(shown.x2) - shown.x1, sh = int64_t(shown.y2) - shown.y1;
    if (sw < kMinZoomSide || sh < kMinZoomSide)
        return false;
    if (sw > kMaxZoomOut * (int64_t(sheet.x2) - sheet.x1) &&
        sh > kMaxZoomOut * (int64_t(sheet.y2) - sheet.y1))
        return false;
    if (!SetZoomToFit(shown, 1))
        return false;
    m_bZoomed = true;
    return true;
}

void CQuintar::ZoomToScale(double factor) {
    const ZoomCommands& c = Commands();
    const double perPixel = c.unitsPerPixel ? c.unitsPerPixel() : 0;
    if (!(factor > 0) || !(perPixel > 0))
        return;
    CRect client;
    GetClientRect(&client);
    const double w = client.Width() * perPixel / factor, h = client.Height() * perPixel / factor;
    const CWindow now = ViewExtents();
    const double cx = (double(now.x1) + now.x2) / 2, cy = (double(now.y1) + now.y2) / 2;
    ZoomTo(CWindow(Clamp(cx - w / 2), Clamp(cy - h / 2), Clamp(cx + w / 2), Clamp(cy + h / 2)));
}

void CQuintar::ZoomStep(bool in, CPoint about) {
    CRect client;
    GetClientRect(&client);
    const int w = client.Width(), h = client.Height();
    if (w <= 0 || h <= 0)
        return;
    const int nw = in ? w * 2 / 3 : w * 3 / 2;
    const int nh = in ? h * 2 / 3 : h * 3 / 2;
    // The point under the pointer stays where it is; from outside the window, the middle.
    if (!client.PtInRect(about))
        about = client.CenterPoint();
    const double dx = double(about.x - client.left) / w, dy = double(about.y - client.top) / h;
    CRect r(about.x - int(nw * dx), about.y + int((1 - dy) * nh), about.x + int((1 - dx) * nw),
            about.y - int(nh * dy));
    ClientToDoc(r);
    CPoint anchor = about;
    ClientToDoc(anchor);
    if (!ZoomTo(CWindow(r.left, r.top, r.right, r.bottom)))
        return;
    // The fit rounds to the pixels of the zoom before: what was under the pointer is brought
    // back under it, as far as the scroll range goes.
    DocToClient(anchor);
    const CPoint pos = GetDeviceScrollPosition() + (anchor - about);
    ScrollToDevicePosition(CPoint(std::clamp(pos.x, LONG(0), LONG(GetScrollMax(0))),
                                  std::clamp(pos.y, LONG(0), LONG(GetScrollMax(1)))),
                           0);
}

CRect CQuintar::SheetOnClient() {
    SheetExtents sheet;
    if (!ReadSheet(sheet))
        return CRect();
    CRect at(sheet.x1, sheet.y2, sheet.x2, sheet.y1);
    DocToClient(at);
    return at;
}

void CQuintar::OnPaint() {
    // A sheet seen for the first time, or changed, is shown whole: the whole window is drawn
    // anew.
    SheetExtents sheet;
    if (ReadSheet(sheet) && !Same(sheet, m_fitted))
        ZoomToSheet();
    CJoxView::OnPaint();
}

void CQuintar::OnSize(UINT type, int cx, int cy) {
    CJoxView::OnSize(type, cx, cy);
    // Until the person zooms, the sheet stays whole in a window that changes its size.
    if (!m_bZoomed && m_fitted.x2 > m_fitted.x1)
        ZoomToSheet();
}

void CQuintar::OnDraw(CJoxDC* dc) {
    CRect client;
    CWnd::GetClientRect(&client);
    // Client pixels from here on: the reader maps the sheet itself.
    const int mode = dc->SetMapMode(0);
    const CRect at = SheetOnClient();
    if (at.IsRectEmpty()) {
        dc->CDC::FillSolidRect(&client, ::GetSysColor(COLOR_WINDOW));
        dc->SetMapMode(mode);
        return;
    }
    CRect seen;
    seen.IntersectRect(&at, &client);
    dc->CDC::FillSolidRect(&client, kSurround);
    dc->CDC::FillSolidRect(&seen, ::GetSysColor(COLOR_WINDOW));
    const SheetReader& reader = Reader();
    if (reader.draw && !seen.IsRectEmpty()) {
        SheetExtents sheet;
        ReadSheet(sheet);
        const int saved = dc->SaveDC();
        dc->CDC::IntersectClipRect(&seen);
        reader.draw(m_pDocument, dc, at, sheet);
        dc->RestoreDC(saved);
        dc->SetMapMode(0);
    }
    // The outline last, so that nothing placed at the sheet's edge hides it; edges far outside
    // the window are drawn at its border, where they are not seen.
    CRect edge = at;
    CRect near = client;
    near.InflateRect(2, 2);
    edge.left = std::max(edge.left, near.left);
    edge.top = std::max(edge.top, near.top);
    edge.right = std::min(edge.right, near.right);
    edge.bottom = std::min(edge.bottom, near.bottom);
    CPen pen(PS_SOLID, 1, kOutline);
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(edge.left, edge.top);
    dc->LineTo(edge.right - 1, edge.top);
    dc->LineTo(edge.right - 1, edge.bottom - 1);
    dc->LineTo(edge.left, edge.bottom - 1);
    dc->LineTo(edge.left, edge.top);
    dc->SelectObject(old);
    dc->SetMapMode(mode);
}

BOOL CQuintar::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    const ZoomCommands& c = Commands();
    const bool in = id != 0 && id == c.zoomIn, out = id != 0 && id == c.zoomOut;
    const bool fit = id != 0 && std::find(c.fit.begin(), c.fit.end(), id) != c.fit.end();
    const auto scale = std::find_if(c.scales.begin(), c.scales.end(),
                                    [id](const auto& s) { return id != 0 && s.first == id; });
    if (code != CN_COMMAND || !(in || out || fit || scale != c.scales.end()))
        return CJoxView::OnCmdMsg(id, code, extra, handlerInfo);
    if (IsQuery(handlerInfo))
        return TRUE;
    CRect client;
    GetClientRect(&client);
    if (fit)
        ZoomToSheet();
    else if (in || out)
        ZoomStep(in, client.CenterPoint());
    else
        ZoomToScale(scale->second);
    return TRUE;
}

BOOL CQuintar::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    switch (msg) {
    case WM_MOUSEWHEEL: {
        const short delta = short(HIWORD(wp));
        const UINT keys = LOWORD(wp);
        if (keys & MK_CONTROL) {
            SendMessage(WM_VSCROLL, MAKEWPARAM(WORD(delta > 0 ? SB_LINEUP : SB_LINEDOWN), 0), 0);
        } else if (keys & MK_SHIFT) {
            SendMessage(WM_HSCROLL, MAKEWPARAM(WORD(delta > 0 ? SB_LINERIGHT : SB_LINELEFT), 0), 0);
        } else {
            // The wheel's point is on the screen.
            POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            ::ScreenToClient(m_hWnd, &p);
            ZoomStep(delta > 0, CPoint(p.x, p.y));
        }
        if (result)
            *result = TRUE;
        return TRUE;
    }
    case WM_CHAR:
        if (wp == 'z' || wp == 'Z') {
            CPoint p;
            ::GetCursorPos(&p);
            ::ScreenToClient(m_hWnd, &p);
            ZoomStep(wp == 'z', p);
            if (result)
                *result = 0;
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
        // A click gives the view the keyboard, for its keys.
        if (::GetFocus() != m_hWnd)
            SetFocus();
        break;
    default:
        break;
    }
    return CJoxView::OnWndMsg(msg, wp, lp, result);
}
