// The design view's paint order and its zoom operations.
#include "design/design_page.h"
#include "design/design_tool.h"
#include "design/design_view.h"
#include "design/sub_tool.h"
#include "pivora/app_params.h"
#include "pivora/jox_paint_dc.h"
#include "pivora/parallel_draw.h"
#include "pivora/screen.h"
#include "pivora/select.h"
#include "vector/vector_article_paint.h"

#include "platform/graphics/surface.h"
#include "platform/windowing/window.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Sides beyond this are the empty value of a window.
constexpr LONG kEmptySide = 99999998;
// Zoom refuses rectangles narrower or lower than this many data units.
constexpr LONG kMinZoomSide = 4;
// ... and those this many times the page on both sides.
constexpr int64_t kMaxZoomFactor = 10;

// Worked in 64 bits, so x2 - x1 cannot overflow LONG. For example, x1 = -2000000000 and x2 =
// 2000000000 give 4000000000.
int64_t Width(const CWindow& w) {
    return int64_t(w.x2) - w.x1;
}
int64_t Height(const CWindow& w) {
    return int64_t(w.y2) - w.y1;
}

// Counts as empty: a single point, an inverted window, or any side longer than kEmptySide. For
// example, a width of 99999999 is empty.
bool IsEmpty(const CWindow& w) {
    return (w.x1 == w.x2 && w.y1 == w.y2) || Width(w) > kEmptySide || Height(w) > kEmptySide ||
           Width(w) < 0 || Height(w) < 0;
}

// Does not check for emptiness itself; every caller tests both windows with IsEmpty first.
CWindow Union(const CWindow& a, const CWindow& b) {
    return CWindow(std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2),
                   std::max(a.y2, b.y2));
}

} // namespace

// Paint ----------------------------------------------------------------------------------------

bool CDesignView::DrawOnPaint() {
    CDesignPage* page = GetDocument();
    return GetRedrawAll() && page && !page->AreUpdatesLocked();
}

void CDesignView::OnPaint() {
    CDesignPage* page = GetDocument();
    // The flag is cleared first, so the setup runs once. Saved view extents chosen by ZoomFirst
    // are then handed back to the page.
    if (m_bFirstPaint) {
        m_bFirstPaint = 0;
        ZoomFirst();
        SetSizeToFit();
        if (page)
            page->ViewExtents(ViewExtents(), false);
    }
    if (page) {
        // If the design tool or then the sub tool takes the paint, no drawing is done here.
        if (CDesignTool* tool = page->GetDesignTool(); tool && tool->OnPaint(this))
            return;
        if (CSubTool* sub = page->GetSubTool(); sub && sub->OnPaint(this))
            return;
    }
    CJoxPaintDC dc(this);
    if (!DrawOnPaint())
        return;
    // Surfaces are true colour: the page's palette needs no realising here.
    OnPrepareDC(&dc, nullptr);
    fnPrepareRenderBackground(&dc);
    // The rulers lie beside the design, each pixel either theirs or the design's: while helpers
    // draw the design's paths, this thread draws the rulers, clipped to themselves.
    CRgn paintClip;
    paintClip.CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 and copies the region only when the DC has a clip region. Otherwise the
    // rulers are later drawn with no clip region at all.
    const bool clipped = ::GetClipRgn(dc.m_hDC, HRGN(paintClip.m_hObject)) == 1;
    // Runs between SaveDC and RestoreDC, so its clip never reaches the design drawing. It starts
    // from the paint's clip saved above, not from the exclusion made next.
    auto drawRulers = [this, &dc, &paintClip, clipped] {
        const int saved = dc.SaveDC();
        dc.SelectClipRgn(clipped ? &paintClip : nullptr);
        ExcludeClipClient(&dc, eClientRulers);
        DrawRulers(&dc);
        dc.RestoreDC(saved);
    };
    // Made after the paint's clip was copied, so only the design drawing sees this exclusion.
    ExcludeClipClient(&dc, eClientDocument);
    DrawExtents(&dc);
    dc.SetDrawMode(0);
    {
        CVectorPaintValues values;
        // Each call of the second lambda makes a new CVectorPaintValues from `values`, returned as
        // shared_ptr<void> so that CParallelDraw needs no knowledge of its type.
        CParallelDraw parallel([page] { return CVectorPaintValues::ReadyForThreads(page); },
                               [&values] {
                                   return std::shared_ptr<void>(
                                       std::make_shared<CVectorPaintValues>(
                                           CVectorPaintValues::OnAnotherThread{values}));
                               });
        // The rulers are handed over only when they are shown. RunAside is called after the page
        // has drawn.
        if (Ruler())
            parallel.SetAside(drawRulers);
        page->OnDraw(this, &dc);
        parallel.RunAside();
    }
    // When the DC erased the background, the grid and extents are drawn again on top of the
    // design.
    if (dc.EraseBackground()) {
        DrawGrid(&dc);
        DrawExtents(&dc);
    }
    DrawGuides(&dc);
    if (m_bActive)
        page->OnDrawTool(this, &dc);
    // The deferred region loses what this paint's clip covered. Once it is empty, it is dropped.
    if (dc.GetCurrentStatus() == 0) {
        UpdateDeferredPaintRegion(dc.GetClipRgn(), RGN_DIFF);
        CRgn* left = DeferredPaintRegion();
        CRect box;
        if (left && left->m_hObject && left->GetRgnBox(&box) == NULLREGION)
            DeferredPaintRegion(nullptr);
    }
    CheckZoomViews(&dc);
    // The picture is whole when the paint returns: lines still being written are finished.
    if (auto* raster = dynamic_cast<platform::RasterSurface*>(platform::GetWindowSurface(m_hWnd)))
        raster->Flush();
}

// Zoom -----------------------------------------------------------------------------------------

void CDesignView::ZoomToFit(const CWindow& w, int flag) {
    SetZoomToFit(w, flag);
}

int CDesignView::PageExtentsLimit(const CWindow& r) const {
    CDesignPage* page = GetDocument();
    if (!page)
        return 0;
    const CWindow& e = page->Extents();
    // Extents without size set no upper limit.
    if (IsEmpty(e) || Width(e) <= 0 || Height(e) <= 0)
        return 0;
    // Returns 1 only when r is at least ten times the page in both directions. For a page of
    // 1000×500, a window of 10000×5000 is refused, but one of 10000×4999 is not.
    return Width(r) >= kMaxZoomFactor * Width(e) && Height(r) >= kMaxZoomFactor * Height(e);
}

void CDesignView::Zoom(const CWindow& r) {
    // A window under 4 units on either side, or one refused by PageExtentsLimit, changes nothing
    // and leaves the history alone. Otherwise the current view is pushed first, so ZoomOut can
    // return to it.
    if (Width(r) < kMinZoomSide || Height(r) < kMinZoomSide || PageExtentsLimit(r))
        return;
    m_ZoomHistory.push_back(ViewExtents());
    ZoomToFit(r, 1);
}

void CDesignView::Zoom(const CRect& client) {
    CRect r(client.left, client.bottom, client.right, client.top);
    ClientToDoc(r);
    Zoom(CWindow(r.left, r.top, r.right, r.bottom));
}

void CDesignView::ZoomOut() {
    // Returns to the last zoomed-from view when there is one. Only without history does it widen
    // the view.
    if (!m_ZoomHistory.empty()) {
        const CWindow w = m_ZoomHistory.back();
        m_ZoomHistory.pop_back();
        ZoomToFit(w, 1);
        return;
    }
    CRect client;
    GetClientRect(&client);
    // InflateRect adds to each side. An 800×600 client grows by 200 and 150 on each side to
    // 1200×900, which is a 1.5× zoom out.
    client.InflateRect(client.Width() / 4, client.Height() / 4);
    CRect r(client.left, client.bottom, client.right, client.top);
    ClientToDoc(r);
    const CWindow w(r.left, r.top, r.right, r.bottom);
    // Too large a window leaves the view unchanged.
    if (!PageExtentsLimit(w))
        ZoomToFit(w, 1);
}

void CDesignView::ZoomSelected() {
    CDesignPage* page = GetDocument();
    if (!page || page->GetObjectSelectionCount() == 0)
        return;
    CWindow w = CWindow::EmptyExtent();
    bool any = false;
    for (POSITION pos = page->GetFirstObjectSelection(nullptr); pos;) {
        CSelect* s = page->GetNextObjectSelection(pos, nullptr);
        if (!s || !s->Article())
            continue;
        const CWindow e = s->Article()->Extents(0);
        if (IsEmpty(e))
            continue;
        w = any ? Union(w, e) : e;
        any = true;
    }
    if (!any)
        return;
    ApplyMarginAroundZoom(w);
    Zoom(w);
}

void CDesignView::ApplyMarginAroundZoom(CWindow& r) {
    // The margin is 1/40 of the width on all four sides, height included. A width of 4000 gives
    // 100. The clamp keeps every corner within LONG.
    const int64_t m = Width(r) / 40;
    auto clamp = [](int64_t v) { return LONG(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); };
    r = CWindow(clamp(r.x1 - m), clamp(r.y1 - m), clamp(r.x2 + m), clamp(r.y2 + m));
}

void CDesignView::ZoomResize(int recalc, unsigned flags) {
    CDesignPage* page = GetDocument();
    if (!page)
        return;
    CWindow w = page->Extents();
    // The extents change is recorded for undo, and the page marked modified, only if the
    // recalculation actually changed them.
    if (recalc) {
        const CWindow old = w;
        page->RecalcExtents(flags);
        if (!(page->Extents() == old)) {
            page->AddDesignSizeUndo(old, -1);
            page->SetModifiedFlag();
        }
        w = page->Extents();
    } else if (QvGetAppParam(L"Zoom To Fit Include Data", 1)) {
        const CWindow data = page->RootArticle()->Extents(0);
        if (!IsEmpty(data))
            w = IsEmpty(w) ? data : Union(w, data);
    }
    ApplyMarginAroundZoom(w);
    SetMinimumScrollExtents(w);
    // A fit-all view starts a fresh history, so ZoomOut cannot step back past it.
    m_ZoomHistory.clear();
    ZoomToFit(w, 1);
    if (recalc)
        page->UpdateAllViews(this, kHintAll, nullptr);
}

void CDesignView::ZoomAllData(int withPage) {
    CDesignPage* page = GetDocument();
    if (!page)
        return;
    CWindow w = page->RootArticle()->Extents(0);
    if (withPage && !IsEmpty(page->Extents()))
        w = IsEmpty(w) ? page->Extents() : Union(w, page->Extents());
    if (IsEmpty(w))
        return;
    ApplyMarginAroundZoom(w);
    SetMinimumScrollExtents(w);
    m_ZoomHistory.clear();
    ZoomToFit(w, 1);
}

void CDesignView::ZoomFirst() {
    CDesignPage* page = GetDocument();
    if (!page)
        return;
    // Saved view extents are used as they stand. Only the fallback of page plus data gets the
    // margin, and nothing is done when both are empty.
    CWindow w = page->ViewExtents();
    if (IsEmpty(w)) {
        w = page->Extents();
        const CWindow data = page->RootArticle()->Extents(0);
        if (!IsEmpty(data))
            w = IsEmpty(w) ? data : Union(w, data);
        ApplyMarginAroundZoom(w);
    }
    if (IsEmpty(w))
        return;
    SetMinimumScrollExtents(w);
    m_ZoomHistory.clear();
    ZoomToFit(w, 0);
}

void CDesignView::CheckZoomViews(CJoxDC* dc) {
    if (!m_bActive || !dc)
        return;
    if (dc->IsPrinting() && !dc->GetDrawOption(16))
        return;
    const CWindow visible = ViewExtents();
    // Drops history entries that are not larger than the visible window in both directions. With a
    // visible window of 1000×800, an entry of 1200×700 is dropped, while one of 1200×900 stops the
    // loop.
    while (!m_ZoomHistory.empty()) {
        const CWindow& w = m_ZoomHistory.back();
        if (Width(w) > Width(visible) && Height(w) > Height(visible))
            break;
        m_ZoomHistory.pop_back();
    }
    if (CDesignPage* page = GetDocument())
        page->ViewExtents(visible, true);
}

void CDesignView::ScreenWidths(int32_t& s, int32_t& p) {
    // Only values still at 0 are filled in. The millimetres are clamped to INT_MAX/100, so
    // multiplying by 100 fits in int32_t.
    if (s && p)
        return;
    long mm = 0, pixels = 0;
    ::ScreenWidths(mm, pixels);
    mm = std::clamp<long>(mm, 0, INT_MAX / 100);
    pixels = std::clamp<long>(pixels, 0, INT_MAX);
    if (!s)
        s = int32_t(mm) * 100;
    if (!p)
        p = int32_t(pixels);
}

double CDesignView::DataUnitsPerPixel() {
    int32_t s = QvGetAppParam(L"ScreenWidth", 0);
    int32_t p = QvGetAppParam(L"ScreenWidthPixels", 0);
    // A width out of all reason is taken as not set.
    if (s < 0 || s > 10000000)
        s = 0;
    if (p < 0 || p > 1000000)
        p = 0;
    ScreenWidths(s, p);
    // For example, s = 60000 and p = 1920 give 600000/1920 = 312.5 data units per pixel. Either
    // value missing gives 0.
    return s > 0 && p > 0 ? double(s) * 10 / p : 0;
}

void CDesignView::fnZoomToScale(double factor) {
    CDesignPage* page = GetDocument();
    // !(factor > 0) also rejects NaN.
    if (!page || !(factor > 0))
        return;
    // A monitor that reports no size leaves the zoom as it is.
    const double perPixel = DataUnitsPerPixel();
    if (perPixel <= 0)
        return;
    // For example, 312.5 units per pixel at factor 2 gives 156.25, so an 800-pixel-wide client
    // spans 125000 units.
    const double u = perPixel / factor;
    CRect client;
    GetClientRect(&client);
    const double w = client.Width() * u, h = client.Height() * u;
    // Checked before the conversion to LONG; NaN fails this test too.
    if (!(w < double(INT_MAX) && h < double(INT_MAX)))
        return;
    const CWindow& e = page->Extents();
    // Centred on the page's centre, or on the origin when the page extents are empty.
    const CLpoint c = IsEmpty(e) ? CLpoint(0, 0) : e.fnCentre();
    const LONG iw = LONG(w), ih = LONG(h);
    // The corners are computed in 64 bits and clamped into LONG, so a centre near the limits
    // cannot overflow.
    const int64_t x1 = int64_t(c.x) - iw / 2, y1 = int64_t(c.y) - ih / 2;
    auto clamp = [](int64_t v) { return LONG(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); };
    Zoom(CWindow(clamp(x1), clamp(y1), clamp(x1 + iw), clamp(y1 + ih)));
}
