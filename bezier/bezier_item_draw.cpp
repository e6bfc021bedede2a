// Drawing of the Bezier item: its path, the handle lines and the point marks.
#include "bezier/bezier_item.h"
#include "pivora/area_hint.h"
#include "pivora/article.h"
#include "pivora/jox_dc.h"
#include "pivora/jox_page.h"
#include "pivora/jox_view.h"
#include "spline/point_marker.h"
#include "spline/spline_item.h"
#include "vector/item_path.h"
#include "vector/vector_article.h"

#include <cstdlib>

namespace {

POINT ToPOINT(const CLpoint& p) {
    return POINT{p.x, p.y};
}

// XOR for the handle lines while it lives.
class XorScope {
public:
    // SetROP2 returns the previous mode, which is restored on destruction so every exit leaves the
    // DC as it was found. Drawing the same line twice in XOR removes it.
    explicit XorScope(CJoxDC* dc) : m_dc(dc), m_old(dc->SetROP2(R2_XORPEN)) {}
    ~XorScope() { m_dc->SetROP2(m_old); }
    XorScope(const XorScope&) = delete;
    XorScope& operator=(const XorScope&) = delete;

private:
    CJoxDC* m_dc;
    int m_old;
};

} // namespace

void CBezierItem::OnDraw(CJoxView* view, CJoxDC* dc) {
    // Printing keeps a solid pen of width 0 with the article's colours. Only the screen uses the
    // dash style, the dash colour and a positive screen thickness.
    COLORREF colour = 0;
    COLORREF fill = 0;
    int width = 0;
    int style = PS_SOLID;
    if (CVectorArticle* article = GetArticle()) {
        article->GetLineColour(colour);
        article->GetFillColour(fill);
    }
    if (!dc->IsPrinting()) {
        if (m_pArticle && m_pArticle->fnGetValue(CSplineItem::kDashStyle, 0))
            style = PS_DASH;
        if (m_pArticle && m_pArticle->fnGetValue(CSplineItem::kDashStyleColourSet, 0))
            colour = COLORREF(m_pArticle->fnGetValue(CSplineItem::kDashStyleColourRgb, 0));
        const int thickness = FnGetScreenVectorThickness(nullptr);
        if (thickness > 0)
            width = thickness;
    }
    FnDrawItemPath(dc, style, width, colour, fill, [&] {
        // With no points, a spot is drawn instead.
        if (m_Points.IsEmpty()) {
            OnDrawSpot(view, dc);
            return;
        }
        const CLpoint s = m_Points[0].pt;
        dc->MoveTo(s.x, s.y);
        // The walk continues from point 1, with the current position already at point 0.
        DrawBeziers(dc, 1, VectCount());
    });
}

void CBezierItem::DrawBeziers(CJoxDC* dc, int first, int end) {
    // The current position must be at the anchor before first. At a handle, points i, i + 1 and i
    // + 2 are handle, handle and end anchor for one PolyBezierTo; any other point gets a line to
    // it.
    end = std::min(end, VectCount());
    for (int i = std::max(first, 0); i < end;) {
        if (IsHandle(i)) {
            // A handle too near the end draws nothing.
            if (i < end - 2) {
                const POINT pts[3] = {ToPOINT(m_Points[i].pt), ToPOINT(m_Points[i + 1].pt),
                                      ToPOINT(m_Points[i + 2].pt)};
                dc->PolyBezierTo(pts, 3);
            }
            // Skips both handles and the end anchor in either case. For example, with end 5 and a
            // handle at 3, nothing is drawn and i becomes 6.
            i += 3;
        } else {
            dc->LineTo(m_Points[i].pt.x, m_Points[i].pt.y);
            i += 1;
        }
    }
}

void CBezierItem::DrawControls(CJoxDC* dc, int first, int end) {
    end = std::min(end, VectCount());
    XorScope xor_(dc);
    for (int i = std::max(first, 0); i < end; ++i) {
        if (!IsHandle(i))
            continue;
        // The second handle of a segment belongs to the anchor after it.
        const int anchor = i > 0 && IsHandle(i - 1) && i < end - 1 ? i + 1 : i - 1;
        // For example, with anchor 0, handle 1, handle 2, anchor 3: handle 1 joins 0 and handle 2
        // joins 3. A handle at end - 1 joins the point before it.
        if (anchor < 0 || anchor >= VectCount())
            continue;
        dc->MoveTo(m_Points[i].pt.x, m_Points[i].pt.y);
        dc->LineTo(m_Points[anchor].pt.x, m_Points[anchor].pt.y);
    }
}

void CBezierItem::DrawSelectedControls(CJoxDC* dc, int first, int end) {
    const int n = VectCount();
    end = std::min(end, n);
    const bool closed = IsClosed(0) != 0;
    XorScope xor_(dc);
    // Skips indices that are out of range or are not handles, so each anchor can simply try both
    // neighbours.
    auto line = [&](int handle, int anchor) {
        if (handle < 0 || handle >= n || !IsHandle(handle))
            return;
        dc->MoveTo(m_Points[handle].pt.x, m_Points[handle].pt.y);
        dc->LineTo(m_Points[anchor].pt.x, m_Points[anchor].pt.y);
    };
    for (INT_PTR k = 0; k < Selection().GetSize(); ++k) {
        const int a = int(Selection()[k]);
        // Only selected anchors inside [first, end) get lines.
        if (a < std::max(first, 0) || a >= end || IsHandle(a))
            continue;
        line(a - 1, a);
        line(a + 1, a);
        // Across the closing point: the handle after point 0 and the one before the last.
        if (closed && a == 0)
            line(n - 2, a);
        if (closed && a == n - 1)
            line(1, a);
    }
}

void CBezierItem::DrawPoint(CJoxDC* dc, int index, int size, int flags) {
    if (index < 0 || index >= VectCount())
        return;
    CPointMarker marker(dc, m_Points[index].pt);
    if (!marker.Visible())
        return;
    const LONG x = marker.X(), y = marker.Y();
    // The flags argument, not the point's own mode, chooses the mark: a square of half-width size
    // for a break, otherwise a diamond reaching out to size + 1.
    if (flags & kBreak) {
        dc->MoveTo(x - size, y - size);
        dc->LineTo(x + size, y - size);
        dc->LineTo(x + size, y + size);
        dc->LineTo(x - size, y + size);
        dc->LineTo(x - size, y - size);
    } else {
        const int s = size + 1;
        dc->MoveTo(x - s, y);
        dc->LineTo(x, y - s);
        dc->LineTo(x + s, y);
        dc->LineTo(x, y + s);
        dc->LineTo(x - s, y);
    }
}

void CBezierItem::DrawSelectedPoint(CJoxDC* dc, int index) {
    if (index < 0 || index >= VectCount())
        return;
    CPen pen;
    // An XOR pen, so drawing the mark again erases it.
    if (!pen.CreatePen(PS_SOLID, 0, CJoxDC::XorPenColour()))
        return;
    CPen* old = dc->SelectObject(&pen);
    {
        CPointMarker marker(dc, m_Points[index].pt);
        const LONG x = marker.X(), y = marker.Y();
        if (!marker.Visible()) {
            // Far off any device: no mark.
        } else if (m_Points[index].flags & kBreak) {
            // A break point is drawn as three rows around y.
            for (int r = -1; r <= 1; ++r)
                marker.Row(x - 1, x + 2, y + r);
        } else {
            // The rows widen toward the middle: at j = 0 from x - 2 to x + 3, and at j = ±2 from x
            // to x + 1.
            for (int j = -2; j <= 2; ++j)
                marker.Row(x + std::abs(j) - 2, x + 3 - std::abs(j), y + j);
        }
    }
    dc->SelectObject(old);
}

void CBezierItem::UpdateViews(CJoxView* view, long hint) {
    if (m_Points.IsEmpty())
        return;
    CJoxPage* page = view ? view->GetDocument() : nullptr;
    // The area the item covered, as cached before its points changed, then the area it covers
    // now; each as the typed area hint, which the views know from any object.
    if (page) {
        CAreaHint before(m_ControlWindow);
        page->UpdateAllViews(nullptr, LPARAM(hint), &before);
    }
    // The order matters: the before area is read from the cache before FullExtents recomputes it.
    // Without a view, only the extents are invalidated.
    InvExtents(1);
    if (page) {
        CAreaHint after(FullExtents());
        page->UpdateAllViews(nullptr, LPARAM(hint), &after);
    }
}
