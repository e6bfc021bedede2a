// Drawing of the spline item: its segments through one path, the point markers.
#include "pivora/app_params.h"
#include "pivora/area_hint.h"
#include "pivora/article.h"
#include "pivora/jox_dc.h"
#include "pivora/jox_page.h"
#include "pivora/jox_view.h"
#include "platform/core/read_ahead.h"
#include "spline/point_marker.h"
#include "spline/spline_item.h"
#include "vector/item_path.h"
#include "vector/vector_article.h"
#include "vector/vector_article_paint.h"

#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

namespace {

// Read once per process: the extra width of lines on paper.
int g_printThickenAdj = -1;

int PrintThickenAdj() {
    if (g_printThickenAdj < 0) {
        const int v =
            QvGetAppParam(CSplineItem::kPrintThickenAdj, CSplineItem::kPrintThickenAdjDefault);
        QvSetAppParam(CSplineItem::kPrintThickenAdj, v);
        g_printThickenAdj = v;
    }
    return g_printThickenAdj;
}

POINT Pt(const CLpoint& p) {
    return POINT{LONG(p.x), LONG(p.y)};
}

// The segments from the first one's start as one outline of the context: a design paints
// thousands of short paths, and a call per segment cost more than its lines. An arc draws
// itself. The segments are only read, so a path of corners keeps them unstored.
void DrawOutline(CJoxDC* dc, const CSplineSegments& segments) {
    CJoxDC::Outline outline(dc);
    outline.MoveTo(Pt(segments[0].start));
    for (INT_PTR i = 0; i < segments.GetSize(); ++i) {
        CBezier b = segments[i];
        if (b.type == CBezier::kCubic && b.curved == 1) {
            outline.CurveTo(Pt(b.control1), Pt(b.control2), Pt(b.end));
        } else if (b.type == CBezier::kCubic || b.type == CBezier::kLine) {
            outline.LineTo(Pt(b.end));
        } else if (b.type == CBezier::kArc) {
            outline.Flush();
            b.Draw(dc, false);
        }
    }
}

} // namespace

bool CSplineItem::DrawsOnAnyThread() const {
    // The plain class only: the ones made from it may draw more than the path.
    return typeid(*this) == typeid(CSplineItem);
}

void CSplineItem::ReadAheadForDraw() const {
    // A long path is read from its start: its first lines are the ones worth asking for.
    constexpr size_t kLimit = 512;
    platform::ReadAhead(m_Points.GetData(),
                        std::min(kLimit, size_t(m_Points.GetSize()) * sizeof(CSb)));
    m_Beziers.ReadAhead(kLimit);
}

void CSplineItem::fnResetPrintThickenAdj() {
    g_printThickenAdj = -1;
}

void CSplineItem::OnDraw(CJoxView* view, CJoxDC* dc) {
    COLORREF colour = 0;
    COLORREF fill = 0;
    int width = 0;
    int style = PS_SOLID;
    CVectorArticle* article = GetArticle();
    if (article) {
        FnPaintColours(article, colour, fill);
        width = article->fnGetPenWidth();
    }
    if (dc->GetDrawOption(kDrawOptionExact)) {
        width = 0;
    } else if (!dc->IsPrinting()) {
        if (m_pArticle && FnPaintValue(m_pArticle, FnDrawName(kDashStyle), 0))
            style = PS_DASH;
        if (m_pArticle && FnPaintValue(m_pArticle, FnDrawName(kDashStyleColourSet), 0))
            colour = COLORREF(m_pArticle->fnGetValue(kDashStyleColourRgb, 0));
        const int thickness = FnGetScreenVectorThickness(nullptr);
        if (thickness > 0)
            width = thickness;
    } else {
        width += PrintThickenAdj();
    }
    FnDrawItemPath(dc, style, width, colour, fill, [&] {
        if (m_Beziers.IsEmpty()) {
            OnDrawSpot(view, dc);
            return;
        }
        DrawOutline(dc, m_Beziers);
    });
}

void CSplineItem::DrawBeziers(CJoxDC* dc, int from, int to) {
    from = std::max(from, 0);
    to = std::min(to, int(m_Beziers.GetSize()));
    for (int i = from; i < to; ++i) {
        CBezier b = std::as_const(m_Beziers)[i];
        b.Draw(dc, false);
    }
}

void CSplineItem::DrawPoint(CJoxDC* dc, int i, int size, int mode) {
    if (i < 0 || i >= VectCount())
        return;
    CPointMarker marker(dc, m_Points[i].pt);
    if (!marker.Visible())
        return;
    const LONG x = marker.X(), y = marker.Y();
    if (!(mode & kBreak)) {
        const int s = size + 2;
        dc->MoveTo(x, y - s);
        dc->LineTo(x - s, y + s);
        dc->LineTo(x + s, y + s);
        dc->LineTo(x, y - s);
    } else {
        dc->MoveTo(x - size, y - size);
        dc->LineTo(x + size, y - size);
        dc->LineTo(x + size, y + size);
        dc->LineTo(x - size, y + size);
        dc->LineTo(x - size, y - size);
    }
}

void CSplineItem::DrawSelectedPoint(CJoxDC* dc, int i) {
    if (i < 0 || i >= VectCount())
        return;
    CPen pen;
    if (!pen.CreatePen(PS_SOLID, 0, CJoxDC::XorPenColour()))
        return;
    CPen* old = dc->SelectObject(&pen);
    {
        CPointMarker marker(dc, m_Points[i].pt);
        const LONG x = marker.X(), y = marker.Y();
        if (!marker.Visible()) {
            // Far off any device: no marker.
        } else if (!(m_Points[i].flags & kBreak)) {
            // A filled triangle: row k of nine, top down, is k / 2 wide on either side.
            for (int k = 1; k <= 9; ++k)
                marker.Row(x - k / 2, x + k / 2, y - 5 + k);
        } else {
            for (int r = -2; r <= 2; ++r)
                marker.Row(x - 2, x + 3, y + r);
        }
    }
    dc->SelectObject(old);
}

void CSplineItem::UpdateViews(CJoxView* view, long hint) {
    CJoxPage* page = view ? view->GetDocument() : nullptr;
    if (!page || Selection().IsEmpty())
        return;
    const int n = VectCount();
    const int m = int(m_Beziers.GetSize());
    int lo = int(Selection()[0]);
    int hi = int(Selection()[Selection().GetSize() - 1]);
    for (int k = 0; k < 3 && lo > 0; ++k) {
        --lo;
        if (lo < n && (m_Points[lo].flags & kBreak))
            break;
    }
    for (int k = 0; k < 3 && hi < m; ++k) {
        ++hi;
        if (hi < n && (m_Points[hi].flags & kBreak))
            break;
    }
    if (m == 0) {
        CAreaHint area(Extents());
        page->UpdateAllViews(nullptr, LPARAM(hint), &area);
    } else {
        for (int s = std::max(lo, 0); s < hi && s < m; ++s) {
            CAreaHint area(std::as_const(m_Beziers)[s].Extents());
            page->UpdateAllViews(nullptr, LPARAM(hint), &area);
        }
    }
    InvExtents(1);
}
