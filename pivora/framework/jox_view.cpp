/*
 * Base view that maps document units to pixels through the window and viewport extents, an origin
 * offset and the scroll position, less any ruler band. OnPrepareDC is the single place the mapping
 * is set up; every ClientToDoc and DocToClient builds a client DC and runs it, so conversions
 * always use the current zoom and scroll. Zoom-to-fit derives the extents from m_ScrollExtents and
 * the client size. Painting goes through CJoxPaintDC: background setup, erase, rulers, then the
 * page frame. A deferred region collects invalidations that the idle handler passes to Windows,
 * and the background colour is process-wide static state loaded lazily from app settings.
 */
#include "pivora/jox_view.h"

#include "pivora/app_params.h"
#include "pivora/area_hint.h"
#include "pivora/framework/jox_view_measures.h"
#include "pivora/framework/jox_window_dc.h"
#include "pivora/jox_child_wnd.h"
#include "pivora/jox_client_dc.h"
#include "pivora/jox_page.h"
#include "pivora/jox_paint_dc.h"
#include "platform/windowing/colour_dialog.h"

#include <algorithm>
#include <climits>
#include <cmath>

IMPLEMENT_DYNAMIC(CJoxView, CView)

using jox_view::ClampInt;
using jox_view::Height;
using jox_view::kDefaultExtent;
using jox_view::Width;

const SIZE CJoxView::sizeDefault = {0, 0};
int CJoxView::s_bRedrawAll = 1;
// Shared by every view: LoadBackColour reads the flag and colour once, guarded by the loaded flag.
int CJoxView::m_bBackColourLoaded = 0;
int CJoxView::m_bBackColourOn = 0;
COLORREF CJoxView::m_BackColour = 0x7D7D7D;

namespace {

// Returns the bounding box of both windows; emptiness is not checked here.
CWindow Union(const CWindow& a, const CWindow& b) {
    return CWindow(std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2),
                   std::max(a.y2, b.y2));
}

} // namespace

CJoxView::CJoxView() = default;

CJoxView::~CJoxView() {
    // The view owns the deferred region; DeferredPaintRegion deletes any region it replaces.
    delete m_pDeferredRgn;
}

CJoxPage* CJoxView::GetDocument() const {
    return dynamic_cast<CJoxPage*>(m_pDocument);
}

// Extents and zoom ---------------------------------------------------------------------------

void CJoxView::SetOriginOffset(const CPoint& p) {
    // The scroll extents move opposite to the change in offset. For example, changing the offset
    // from (0,0) to (10,5) shifts the extents by (-10,-5).
    const LONG dx = m_ptOriginOffset.x - p.x, dy = m_ptOriginOffset.y - p.y;
    m_ScrollExtents.x1 += dx;
    m_ScrollExtents.x2 += dx;
    m_ScrollExtents.y1 += dy;
    m_ScrollExtents.y2 += dy;
    m_ptOriginOffset = p;
}

// Grows w to cover the non-empty page extents and both corners of the known device extents. It
// then replaces m_ScrollExtents, so the extents can also shrink.
void CJoxView::SetMinimumScrollExtents(const CWindow& w) {
    CWindow extents = w;
    if (CJoxPage* page = GetDocument()) {
        if (!page->Extents().fnIsEmptyExtent())
            extents = Union(extents, page->Extents());
        if (page->DeviceExtentsKnown()) {
            const CWindow& d = page->DeviceExtents();
            extents.fnIncludePoint(CLpoint(d.x1, d.y1));
            extents.fnIncludePoint(CLpoint(d.x2, d.y2));
        }
    }
    m_ScrollExtents = extents;
}

CWindow CJoxView::ViewExtents() {
    CRect r;
    GetClientRect(&r);
    ClientToDoc(r);
    // The bottom and top are swapped because the mapping flips y: the viewport height is negative.
    return CWindow(r.left, r.bottom, r.right, r.top);
}

void CJoxView::PrepareExtents(CJoxDC& dc) {
    dc.SetMapMode(1);
    dc.SetWindowExt(m_sizeWindow);
    dc.SetViewportExt(m_sizeViewport);
    dc.SetViewportOrg(0, 0);
}

void CJoxView::ExpandExtents(CWindow& window, int cx, int cy) {
    // Grows each side by half the logical size of cx by cy pixels, so the total grows by one
    // client size at the zoom already set.
    CJoxWindowDC dc(this);
    PrepareExtents(dc);
    CSize s(cx, cy);
    dc.DPtoLP(&s);
    window.x1 -= s.cx / 2;
    window.x2 += s.cx / 2;
    window.y1 -= s.cy / 2;
    window.y2 += s.cy / 2;
}

int CJoxView::SetZoomToFit(CWindow docRect, int redraw) {
    CRect client;
    GetClientRect(&client);
    const CSize c(client.Width(), client.Height());
    // Returns 0 for an empty client area or a docRect with no area, leaving the mapping unchanged.
    if (c.cx < 1 || c.cy < 1)
        return 0;
    // A rectangle without width or height has no zoom that fits it.
    const double docW = double(Width(docRect)), docH = double(Height(docRect));
    if (docW == 0 || docH == 0)
        return 0;
    // Pixels per unit match the fit. For example, a client 800 wide, docRect 400 wide and window
    // 1000 wide give a viewport of 2000, which is 2 pixels per unit; the height is negated to flip
    // y.
    auto fit = [&](const CSize& window) {
        return CSize(ClampInt(c.cx * double(window.cx) / docW),
                     -ClampInt(c.cy * double(window.cy) / docH));
    };
    m_sizeWindow = CSize(Width(m_ScrollExtents), Height(m_ScrollExtents));
    // The first pass sets a provisional zoom so that ExpandExtents can turn client pixels into
    // document units.
    m_sizeViewport = fit(m_sizeWindow);
    CWindow expanded = m_ScrollExtents;
    ExpandExtents(expanded, c.cx, c.cy);
    m_sizeWindow = CSize(Width(expanded), Height(expanded));
    m_sizeViewport = fit(m_sizeWindow);
    // The origin is the expanded top-left corner (x1, y2).
    m_ptOriginOffset = CPoint(-expanded.x1, -expanded.y2);
    SetScrollSizes(m_sizeWindow);
    CRect visible = client;
    ClientToDoc(visible);
    const CLpoint centre = docRect.fnCentre();
    // Scrolls so that docRect's centre sits in the middle of the visible area, which is measured
    // in document units.
    ScrollToPosition(CPoint(centre.x - visible.Width() / 2, centre.y - visible.Height() / 2), 0);
    CRect whole;
    CWnd::GetClientRect(&whole);
    m_placed = CurrentPlacement(CSize(whole.Width(), whole.Height()));
    m_placedBefore = Placement{};
    if (redraw)
        Invalidate(TRUE);
    return 1;
}

int CJoxView::SetSizeToFit() {
    // Returns 0 without a root article, with empty root extents, or when the scroll extents would
    // not grow. When AutoResize is on, the page extents are first grown to cover the root.
    CJoxPage* page = GetDocument();
    CArticle* root = page ? page->RootArticle() : nullptr;
    if (!root)
        return 0;
    CWindow ext = root->Extents(0);
    if (ext.fnIsEmptyExtent())
        return 0;
    if (page->AutoResize()) {
        CWindow pageExt = page->Extents();
        pageExt.fnIncludePoint(CLpoint(ext.x1, ext.y1));
        pageExt.fnIncludePoint(CLpoint(ext.x2, ext.y2));
        page->Extents(pageExt);
    }
    CWindow next = Union(m_ScrollExtents, ext);
    if (next == m_ScrollExtents)
        return 0;
    SetMinimumScrollExtents(next);
    SetZoomToFit(ViewExtents(), 1);
    return 1;
}

void CJoxView::DeferredPaintRegion(CRgn* rgn) {
    // Takes ownership of rgn. Passing null frees the current region; passing the same pointer
    // keeps it.
    if (rgn != m_pDeferredRgn)
        delete m_pDeferredRgn;
    m_pDeferredRgn = rgn;
}

int CJoxView::UpdateDeferredPaintRegion(CRgn* rgn, int combineMode) {
    // Returns 0 if either region is null. A region with no GDI object can only be started by
    // RGN_OR, which copies rgn into a new empty region.
    if (!m_pDeferredRgn || !rgn)
        return 0;
    if (m_pDeferredRgn->m_hObject)
        return m_pDeferredRgn->CombineRgn(m_pDeferredRgn, rgn, combineMode);
    if (combineMode != RGN_OR)
        return 0;
    m_pDeferredRgn->CreateRectRgn(0, 0, 0, 0);
    return m_pDeferredRgn->CopyRgn(rgn);
}

// Mapping ------------------------------------------------------------------------------------

void CJoxView::OnPrepareDC(CJoxDC* dc, CPrintInfo* info) {
    if (!dc)
        return;
    // Zero extents become the 640 by 480 default on both sides, giving a 1:1 mapping instead of a
    // degenerate one.
    if (m_sizeWindow.cx == 0 || m_sizeWindow.cy == 0) {
        m_sizeWindow = kDefaultExtent;
        m_sizeViewport = kDefaultExtent;
    }
    PrepareExtents(*dc);
    CPoint p = m_ptOriginOffset;
    // The origin offset is converted to pixels using the extents just applied.
    dc->LPtoDP(p);
    CPoint origin;
    if (dc->IsPrinting()) {
        // Pixels per micrometre of the printer, in floating point: in integers they are 0.
        CDC* attrib = dc;
        // For example, 600 dpi gives about 0.0236 pixels per unit, so 100000 units print about
        // 2362 pixels wide.
        const double sx = attrib->GetDeviceCaps(LOGPIXELSX) / 25400.0;
        const double sy = attrib->GetDeviceCaps(LOGPIXELSY) / 25400.0;
        const CSize window(Width(m_ScrollExtents), Height(m_ScrollExtents));
        dc->SetWindowExt(window);
        dc->SetViewportExt(ClampInt(window.cx * sx), -ClampInt(window.cy * sy));
        dc->SetViewportOrg(0, 0);
        // Printing places the top-left of the scroll extents at the page corner and ignores the
        // scroll position.
        origin = CPoint(-m_ScrollExtents.x1, -m_ScrollExtents.y2);
        dc->LPtoDP(origin);
    } else {
        CPoint o = -GetDeviceScrollPosition();
        if (m_bCentred) {
            CRect client;
            GetClientRect(&client);
            // When the content is narrower than the client, it is centred. For example, a client
            // 800 wide with content 600 wide gives x 100.
            if (m_totalDev.cx < client.Width())
                o.x = (client.Width() - m_totalDev.cx) / 2;
            if (m_totalDev.cy < client.Height())
                o.y = (client.Height() - m_totalDev.cy) / 2;
        }
        // The ruler size is added so the document starts below and to the right of the bands.
        origin = o + p + m_sizeRuler;
    }
    dc->SetViewportOrg(origin);
    CView::OnPrepareDC(dc, info);
}

// Shrinks the area by the ruler band; code that needs the full window calls CWnd::GetClientRect
// directly.
void CJoxView::GetClientRect(RECT* rect) {
    CWnd::GetClientRect(rect);
    if (m_bRuler) {
        rect->left += m_sizeRuler.cx;
        rect->top += m_sizeRuler.cy;
    }
}

void CJoxView::ClientToDoc(CPoint& p) {
    // Each conversion prepares a fresh DC, so it reflects the zoom and scroll at the moment of the
    // call.
    CJoxClientDC dc(this, eClientDocument);
    OnPrepareDC(&dc, nullptr);
    dc.DPtoLP(p);
}

void CJoxView::ClientToDoc(CRect& r) {
    CJoxClientDC dc(this, eClientDocument);
    OnPrepareDC(&dc, nullptr);
    dc.DPtoLP(static_cast<RECT*>(&r));
}

void CJoxView::ClientToDoc(CWindow& w) {
    CJoxClientDC dc(this, eClientDocument);
    OnPrepareDC(&dc, nullptr);
    POINT pts[2] = {{w.x1, w.y1}, {w.x2, w.y2}};
    dc.DPtoLP(pts, 2);
    w = CWindow(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
}

void CJoxView::DocToClient(CPoint& p) {
    CJoxClientDC dc(this, eClientDocument);
    OnPrepareDC(&dc, nullptr);
    dc.LPtoDP(p);
}

void CJoxView::DocToClient(CRect& r) {
    CJoxClientDC dc(this, eClientDocument);
    OnPrepareDC(&dc, nullptr);
    dc.LPtoDP(static_cast<RECT*>(&r));
    // The y flip leaves top greater than bottom, so the rectangle is normalized.
    r.NormalizeRect();
}

void CJoxView::DocToClient(CWindow& w) {
    CJoxClientDC dc(this, eClientDocument);
    OnPrepareDC(&dc, nullptr);
    POINT pts[2] = {{w.x1, w.y1}, {w.x2, w.y2}};
    dc.LPtoDP(pts, 2);
    w = CWindow(pts[0].x, pts[0].y, pts[1].x, pts[1].y);
}

// Drawing ------------------------------------------------------------------------------------

void CJoxView::OnDraw(CJoxDC* dc) {
    if (m_bRuler) {
        DrawRulers(dc);
        // The ruler bands are clipped out after drawing so that later drawing cannot cover them.
        ExcludeClipClient(dc, eClientDocument);
    }
    DrawExtents(dc);
}

void CJoxView::DrawRulers(CJoxDC* dc) {
    if (!m_bRuler)
        return;
    DrawRuler(dc);
    DrawRulerText(dc);
    DrawGuidesPos(dc);
    // The repaint wiped the old XOR mark, so the flag is cleared; otherwise DrawRulerPos would XOR
    // a mark that is no longer there.
    m_bRulerMarks = 0;
    DrawRulerPos(dc, m_ptRulerMark);
}

void CJoxView::OnDraw(CDC* dc) {
    // Any other kind of DC is ignored.
    if (auto* jdc = dynamic_cast<CJoxDC*>(dc))
        OnDraw(jdc);
}

void CJoxView::OnPaint() {
    CJoxPaintDC dc(this);
    // The mapping must be set before the background option and the erase, since both draw through
    // it.
    OnPrepareDC(&dc, nullptr);
    fnPrepareRenderBackground(&dc);
    // Everything goes to the back buffer first, so the whole damaged area is erased at once.
    dc.EraseBackground();
    OnDraw(&dc);
}

void CJoxView::DrawExtents(CJoxDC* dc) {
    CJoxPage* page = GetDocument();
    // Draws only when "Draw Page Frame" is on and the device extents are known.
    if (!page || !QvGetAppParam(L"Draw Page Frame", 0) || !page->DeviceExtentsKnown())
        return;
    const CWindow& d = page->DeviceExtents();
    CPoint p0(0, 0), p1(Width(d), Height(d));
    dc->LPtoDP(p0);
    dc->LPtoDP(p1);
    // Drawing switches to map mode 0 so the frame lies 2 pixels outside the page corners; a solid
    // frame also gets a gray strip beside the p0 edge.
    const int oldMode = dc->SetMapMode(0);
    const bool dashed = QvGetAppParam(L"Draw Page Frame Dashed", 0) != 0;
    CPen pen;
    pen.CreatePen(dashed ? PS_DASH : PS_SOLID, 0, dashed ? RGB(200, 200, 200) : RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(p0.x - 2, p0.y + 2);
    dc->LineTo(p1.x + 2, p0.y + 2);
    dc->LineTo(p1.x + 2, p1.y - 2);
    dc->LineTo(p0.x - 2, p1.y - 2);
    dc->LineTo(p0.x - 2, p0.y + 2);
    dc->SelectObject(old);
    if (!dashed) {
        CRect shadow(p0.x, p0.y + 3, p1.x + 6, p0.y + 6);
        shadow.NormalizeRect();
        dc->CDC::FillRect(&shadow, CBrush::FromHandle(HBRUSH(::GetStockObject(GRAY_BRUSH))));
    }
    dc->SetMapMode(oldMode);
}

void CJoxView::DrawGrid(CJoxDC* dc) {
    if (CJoxPage* page = GetDocument())
        page->DrawGrid(this, dc);
}

void CJoxView::DrawGuides(CJoxDC* dc) {
    if (CJoxPage* page = GetDocument())
        page->DrawGuides(this, dc, 0);
}

void CJoxView::DrawGuidesPos(CJoxDC* dc) {
    if (CJoxPage* page = GetDocument())
        page->DrawGuides(this, dc, 1);
}

void CJoxView::InvalidateDocRect(const CWindow& w, int erase) {
    CRect r(w.x1, w.y2, w.x2, w.y1);
    DocToClient(r);
    // The invalidated area is widened by 7 pixels on each side.
    r.InflateRect(7, 7);
    InvalidateRect(&r, erase);
}

// Background ---------------------------------------------------------------------------------

namespace {
void LoadBackColour(int& loaded, int& on, COLORREF& colour) {
    // Loads once per process. The defaults are off and 0x7D7D7D, which match the static initial
    // values.
    if (loaded)
        return;
    on = QvGetAppParam(L"BackColourOn", 0);
    colour = COLORREF(QvGetAppParam(L"BackColourValue", int(0x7D7D7D)));
    loaded = 1;
}
} // namespace

int CJoxView::fnGetBackColourOn() {
    LoadBackColour(m_bBackColourLoaded, m_bBackColourOn, m_BackColour);
    return m_bBackColourOn;
}

COLORREF CJoxView::fnGetBackColour() {
    LoadBackColour(m_bBackColourLoaded, m_bBackColourOn, m_BackColour);
    return m_BackColour;
}

void CJoxView::fnSetBackColourOn(int on) {
    // Loading first marks the state as loaded, so the other value comes from the settings rather
    // than staying at its static default.
    LoadBackColour(m_bBackColourLoaded, m_bBackColourOn, m_BackColour);
    m_bBackColourOn = on;
    QvSetAppParam(L"BackColourOn", on);
}

void CJoxView::fnSetBackColour(COLORREF colour) {
    LoadBackColour(m_bBackColourLoaded, m_bBackColourOn, m_BackColour);
    m_BackColour = colour;
    QvSetAppParam(L"BackColourValue", int(colour));
}

int CJoxView::fnChooseBackColour() {
    // The custom colours are static, so they persist between dialog openings. Cancel leaves the
    // flag unchanged, and the flag is returned.
    static COLORREF custom[16] = {};
    CHOOSECOLORW cc{};
    cc.lStructSize = sizeof cc;
    CWnd* main = AfxGetMainWnd();
    cc.hwndOwner = main ? main->m_hWnd : nullptr;
    cc.rgbResult = fnGetBackColour();
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (::ChooseColorW(&cc)) {
        fnSetBackColour(cc.rgbResult);
        fnSetBackColourOn(1);
    }
    return fnGetBackColourOn();
}

void CJoxView::fnPrepareRenderBackground(CJoxDC* dc) {
    // Printing never gets the custom background.
    if (dc && !dc->IsPrinting() && fnGetBackColourOn()) {
        dc->SetDrawOption(1, CJoxDC::OPTION_BACKGROUND);
        dc->fnSetBackColour(fnGetBackColour());
    }
}

void CJoxView::fnRenderBackground(CJoxDC* dc, int left, int top, int right, int bottom) {
    if (!dc || !fnGetBackColourOn())
        return;
    // Fills the rectangle in device pixels, with the map mode turned off and then restored.
    const int oldMode = dc->SetMapMode(0);
    CBrush brush;
    brush.CreateSolidBrush(fnGetBackColour());
    CRect r(left, top, right, bottom);
    dc->CDC::FillRect(&r, &brush);
    dc->SetMapMode(oldMode);
}

// Messages -----------------------------------------------------------------------------------

LRESULT CJoxView::OnIdleUpdateCmdUI(WPARAM, LPARAM) {
    if (auto* frame = dynamic_cast<CJoxChildWnd*>(GetParentFrame())) {
        CDocument* doc = GetDocument();
        // The frame is retitled only when its modified marker disagrees with the document.
        if (doc && (frame->ModifiedInTitle() != 0) != (doc->IsModified() != 0))
            frame->OnUpdateFrameTitle(TRUE);
    }
    if (m_pDeferredRgn && m_pDeferredRgn->m_hObject) {
        InvalidateRgn(m_pDeferredRgn, TRUE);
        // Handed to the update region: left in place, every idle would repaint it again.
        m_pDeferredRgn->SetRectRgn(0, 0, 0, 0);
    }
    return 1;
}

void CJoxView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    // An area hint invalidates only that document area; any other hint goes to the base class.
    if (auto* area = dynamic_cast<CAreaHint*>(hintObject)) {
        InvalidateDocRect(area->Area(), TRUE);
        return;
    }
    CView::OnUpdate(sender, hint, hintObject);
}

BOOL CJoxView::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    if (id == ID_VIEW_SIZE_TO_FIT && code == CN_COMMAND) {
        // On a query, the command only reports that it is handled, without resizing.
        if (!IsQuery(handlerInfo))
            OnSizeToFit();
        return TRUE;
    }
    return CView::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CJoxView::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    LRESULT r = 0;
    // These three messages are handled directly and reported as handled, with r stored in result;
    // the scroll handlers get the scroll code and the thumb position from the low and high words.
    switch (msg) {
    case WM_HSCROLL:
        OnHScroll(LOWORD(wp), HIWORD(wp));
        break;
    case WM_VSCROLL:
        OnVScroll(LOWORD(wp), HIWORD(wp));
        break;
    case WM_IDLEUPDATECMDUI:
        r = OnIdleUpdateCmdUI(wp, lp);
        break;
    default:
        return CView::OnWndMsg(msg, wp, lp, result);
    }
    if (result)
        *result = r;
    return TRUE;
}
