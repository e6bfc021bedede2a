// Drawing and hit testing of the article tree. A paint yields to the user's input: it stops
// at the next article when a key or button waits, leaving what it did not draw in the view's
// deferred paint region, while pending mouse moves are served from inside the paint.
#include "pivora/article.h"
#include "pivora/jox_client_dc.h"
#include "pivora/jox_frame_wnd.h"
#include "pivora/jox_paint_dc.h"
#include "pivora/jox_view.h"
#include "pivora/parallel_draw.h"
#include "pivora/row_read_ahead.h"
#include "platform/core/read_ahead.h"
#include "platform/windowing/queue_status.h"

#include <algorithm>

namespace {

// Keeps one axis of a device rectangle inside what 16-bit device coordinates can take.
void ClampAxis(LONG& lo, LONG& hi, LONG limit) {
    // A span that is empty (lo equal to hi) is widened by one so the rectangle is never empty. A
    // span of up to 0x7FFF is kept as it is. Only a wider span has its ends clamped to plus or
    // minus limit. For example, lo -20000 and hi 20000 span 40000, so they become -16380 and
    // 16380.
    if (lo == hi) {
        ++hi;
        return;
    }
    // The difference is taken in 64 bits so that two far-apart LONG ends cannot overflow it.
    if (int64_t(hi) - lo <= 0x7FFF)
        return;
    if (lo < -limit) {
        lo = -limit;
        // When both ends lie below -limit, hi is set one unit past lo so the axis keeps a width of
        // one.
        if (hi <= -limit)
            hi = -limit + 1;
    }
    if (hi > limit) {
        hi = limit;
        if (lo >= limit)
            lo = limit - 1;
    }
}

bool Meets(const CRect& a, const CRect& b) {
    // The comparisons are strict, so rectangles that only share an edge do not meet, and an empty
    // rectangle meets nothing.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Removes and dispatches every pending mouse move, client and non-client.
void DispatchMouseMoves() {
    MSG m;
    while (PeekMessageW(&m, nullptr, WM_MOUSEMOVE, WM_MOUSEMOVE, PM_REMOVE))
        DispatchMessageW(&m);
    // The filter's first and last messages are both WM_NCMOUSEFIRST, which is WM_NCMOUSEMOVE, so
    // only non-client moves are removed.
    while (PeekMessageW(&m, nullptr, WM_NCMOUSEFIRST, WM_NCMOUSEFIRST, PM_REMOVE))
        DispatchMessageW(&m);
}

} // namespace

CRect CArticle::CalcClientExtents(CJoxDC* dc) {
    CWindow w = FullExtents();
    // The logical corner (x1, y2) becomes the device top-left and (x2, y1) the bottom-right. The
    // result may still be unnormalized, which is why callers apply NormalizeRect.
    CPoint lt(w.x1, w.y2), rb(w.x2, w.y1);
    dc->LPtoDP(lt);
    dc->LPtoDP(rb);
    LONG left = lt.x, top = lt.y, right = rb.x, bottom = rb.y;
    // The horizontal and vertical limits differ: 16380 across and 16370 down.
    ClampAxis(left, right, 16380);
    ClampAxis(top, bottom, 16370);
    return CRect(left, top, right, bottom);
}

int CArticle::IntersectClipRect(CJoxView* view, CJoxDC* dc) {
    // Without a view, or while printing, every article counts as meeting the clip.
    if (!view || dc->IsPrinting())
        return 1;
    CRect r = CalcClientExtents(dc);
    r.NormalizeRect();
    CRect clip;
    dc->GetClipBox(&clip);
    // An article up to 3 device units outside the clip box still counts as meeting it.
    clip.InflateRect(3, 3);
    return Meets(r, clip) ? 1 : 0;
}

void CArticle::ProcessBackground(CJoxView* view, CJoxDC* dc) {
    auto* paint = dc ? dc->PaintContext() : nullptr;
    // Nothing is done outside a paint or for the root, which has no parent.
    if (!paint || !m_pParent)
        return;
    const bool erase = NeedBackgroundErase() || IsHidden() || (m_pItem && m_pItem->IsHidden());
    if (!erase) {
        CRect r = CalcClientExtents(dc);
        // An article that needs no erase keeps its device rectangle out of the paint's erase.
        paint->ExcludeEraseRect(r);
    } else if (paint->EraseBackground() && view) {
        view->DrawGrid(dc);
        view->DrawExtents(dc);
    }
}

bool CArticle::InterruptOnDraw(CJoxView* view, CJoxDC* dc) {
    // A negative status means drawing has stopped, so the article reports itself interrupted.
    if (dc->GetCurrentStatus() < 0)
        return true;
    auto* paint = dc->PaintContext();
    // Only the view's own paint context yields to input; any other context always draws.
    if (!paint || !view || view->PaintDC() != dc)
        return false;
    // Input is looked at only while the status is 0 and the paint says a look is due. The queue is
    // read a second time, and that second value decides what happens.
    if (dc->GetCurrentStatus() == 0 && paint->InputLookDue() && HIWORD(GetQueueStatus(QS_INPUT))) {
        const DWORD waiting = HIWORD(GetQueueStatus(QS_INPUT));
        // This is true only when every waiting input bit is a mouse move. For example,
        // QS_MOUSEMOVE with QS_KEY gives false and falls to the deferring branch.
        const bool movesOnly = (waiting & ~DWORD(QS_MOUSEMOVE)) == 0;
        // Input seen by the first read may be gone by the second; the paint then defers only while
        // the main frame is resizing.
        if (!waiting) {
            if (CJoxFrameWnd* main = JoxGetMainWnd(); main && main->IsResizing())
                dc->SetCurrentStatus(1);
        } else if (movesOnly && ::GetCapture() != view->m_hWnd) {
            // Served from inside the paint; the handlers must leave the tree alone. While
            // helpers read it, they wait for the paint's end.
            if (!CParallelDraw::HelpersDrawing())
                DispatchMouseMoves();
        } else {
            // Keys, buttons, other input, or moves while the view holds the mouse capture set
            // status 1.
            dc->SetCurrentStatus(1);
        }
    }
    // Status 1 persists, so this article and every later one add their rectangles to the deferred
    // region instead of drawing.
    if (dc->GetCurrentStatus() == 1) {
        if (!view->DeferredPaintRegion())
            view->DeferredPaintRegion(new CRgn);
        CRect r = CalcClientExtents(dc);
        r.NormalizeRect();
        // The rectangle is widened by one unit so its right and bottom edge pixels are deferred
        // too. It is then cut to the paint's clip, so only what this paint would have covered is
        // deferred.
        r.right += 1;
        r.bottom += 1;
        CRgn rest;
        rest.CreateRectRgnIndirect(&r);
        rest.CombineRgn(&rest, paint->GetClipRgn(), RGN_AND);
        view->UpdateDeferredPaintRegion(&rest, RGN_OR);
    }
    return dc->GetCurrentStatus() != 0;
}

void CArticle::DrawChildren(CJoxView* view, CJoxDC* dc) {
    // When a parallel drawer is active and takes the row, serial drawing is skipped.
    if (CParallelDraw* parallel = CParallelDraw::Active())
        if (auto* paint = dc->PaintContext(); paint && parallel->DrawChildren(this, view, paint))
            return;
    CRowReadAhead ahead(m_pFirstChild);
    // The loop ends only on a negative status. At status 1 each later sibling still runs OnDraw so
    // it can add itself to the deferred region.
    for (CTree* t = m_pFirstChild; t && dc->GetCurrentStatus() >= 0; t = t->GetRsibling()) {
        ahead.Step();
        if (auto* a = DynamicDowncast<CArticle>(t); a && !a->IsHidden())
            a->OnDraw(view, dc);
    }
}

void CArticle::ReadAheadForDraw(int stage) const {
    if (!m_pItem)
        return;
    // The item's own size is not known here: its first lines hold what drawing reads.
    constexpr size_t kItemBytes = 256;
    // Stage 1 prefetches the item's first 256 bytes; stage 2 asks the item to prefetch. Any other
    // stage does nothing.
    if (stage == 1)
        platform::ReadAhead(m_pItem, kItemBytes);
    else if (stage == 2)
        m_pItem->ReadAheadForDraw();
}

void CArticle::OnDraw(CJoxView* view, CJoxDC* dc) {
    // The background is handled before the interrupt check, so erase exclusion happens even for a
    // deferred article.
    ProcessBackground(view, dc);
    if (!InterruptOnDraw(view, dc))
        DrawContents(view, dc);
}

void CArticle::DrawContents(CJoxView* view, CJoxDC* dc) {
    const bool childrenFirst = dc->GetDrawOption(0x40) != 0;
    // Only children need the article's own test: a path of its own is tested as an item.
    const bool visible = m_pFirstChild && (!view || IntersectClipRect(view, dc));
    if (childrenFirst && visible)
        DrawChildren(view, dc);
    if (m_pItem && !m_pItem->GetProperty(CItem::kNotDrawnBit)) {
        if (m_pItem->IntersectClipRect(view, dc) && !m_pItem->IsHidden()) {
            // The item is drawn once per draw count pass. The current article is set only around
            // each pass, and passes stop once the status goes negative.
            const int passes = dc->GetDrawCount();
            for (int pass = 0; pass < passes && dc->GetCurrentStatus() >= 0; ++pass) {
                dc->SetCurrentArticle(this);
                m_pItem->OnDraw(view, dc);
                dc->SetCurrentArticle(nullptr);
            }
        }
        // The orientation is drawn even when the item is hidden or outside the clip.
        fnDrawOrientation(dc);
    }
    if (!childrenFirst && visible)
        DrawChildren(view, dc);
}

void CArticle::fnDrawOrientation(CJoxDC* dc) {
    CLpoint start, end;
    if (!dc || dc->IsPrinting() || !fnGetOrientation(start, end))
        return;
    // A zero-width pen draws one device pixel wide. The old pen is selected back before this one
    // is destroyed.
    CPen pen(PS_DASH, 0, RGB(0, 0, 0));
    CPen* old = dc->SelectObject(&pen);
    dc->MoveTo(start.x, start.y);
    dc->LineTo(end.x, end.y);
    dc->SelectObject(old);
}

void CArticle::InvalidateView(CJoxView* view) {
    if (!view || !view->m_hWnd)
        return;
    CJoxClientDC dc(view, eClientAll);
    view->OnPrepareDC(&dc, nullptr);
    CRect r = CalcClientExtents(&dc);
    r.NormalizeRect();
    // The invalidated rectangle is 12 device units wider than the extents on every side, and TRUE
    // erases its background.
    r.InflateRect(12, 12);
    view->InvalidateRect(&r, TRUE);
}

namespace {

CRect HitRect(CArticle* a, CJoxDC& dc) {
    CWindow w = a->FullExtents();
    CRect r(w.x1, w.y2, w.x2, w.y1);
    dc.LPtoDP(static_cast<RECT*>(&r));
    r.NormalizeRect();
    // No clamping is applied here, unlike CalcClientExtents, and 2 units of slack are added around
    // the rectangle.
    r.InflateRect(2, 2);
    return r;
}

} // namespace

CArticle* CArticle::HitTestIn(CJoxView* view, CJoxDC& dc, const CPoint& pt, CArticleList* list,
                              int* index) {
    const bool inside = HitRect(this, dc).PtInRect(pt) != 0;
    // The root is searched wherever the point is.
    if (inside || !m_pParent) {
        if (m_pItem && !m_pItem->IsInActive() && !m_pItem->IsHidden()) {
            CItemHitTest test(&dc, pt, CItemHitTest::kModePath, 3);
            if (m_pItem->HitTestPoint(&test)) {
                if (index)
                    *index = test.GetHitIndex();
                if (list)
                    list->AddTail(this);
                return this;
            }
        }
        // When an index is asked for, children are never searched, so only this article's own item
        // is tested.
        if (index)
            return nullptr;
        for (CTree* t = m_pFirstChild; t; t = t->GetRsibling())
            if (auto* a = DynamicDowncast<CArticle>(t))
                a->HitTestIn(view, dc, pt, list, nullptr);
    }
    // The result is the list's head: the first hit added, in depth-first order with a parent
    // before its children.
    return list && !list->IsEmpty() ? list->GetHead() : nullptr;
}

CArticle* CArticle::HitTest(CJoxView* view, const CPoint& pt, CArticleList* list, int* index) {
    if (!view || !view->m_hWnd)
        return nullptr;
    CJoxClientDC dc(view, eClientAll);
    view->OnPrepareDC(&dc, nullptr);
    return HitTestIn(view, dc, pt, list, index);
}

CArticle* CArticle::HitTest(CJoxView* view, const CPoint& pt, CArticleList& list) {
    // The list is emptied first so its head is this call's first hit.
    list.RemoveAll();
    return HitTest(view, pt, &list, nullptr);
}

CArticle* CArticle::HitTest(CJoxView* view, const CPoint& pt, int& index) {
    // The index stays -1 when nothing is hit.
    index = -1;
    return HitTest(view, pt, nullptr, &index);
}

CArticle* CArticle::HitTest(CJoxView* view, const CPoint& pt) {
    if (!view || !view->m_hWnd)
        return nullptr;
    // Only an article with a parent is gated by its own rectangle, and each level opens and
    // prepares a client context of its own.
    if (m_pParent) {
        CJoxClientDC dc(view, eClientAll);
        view->OnPrepareDC(&dc, nullptr);
        if (!HitRect(this, dc).PtInRect(pt))
            return nullptr;
    }
    for (CTree* t = m_pFirstChild; t; t = t->GetRsibling())
        if (auto* a = DynamicDowncast<CArticle>(t))
            if (CArticle* hit = a->HitTest(view, pt))
                return hit;
    return nullptr;
}
