// Device extents and clipping of items.
#include "pivora/item.h"
#include "pivora/jox_dc.h"

#include <algorithm>

// The window's (x1,y2) and (x2,y1) corners are mapped through the DC to give the device rectangle.
CRect CItem::CalcClientExtents(CJoxDC* dc) {
    CWindow w = FullExtents();
    CPoint lt(w.x1, w.y2), rb(w.x2, w.y1);
    dc->LPtoDP(lt);
    dc->LPtoDP(rb);
    CRect r(lt.x, lt.y, rb.x, rb.y);
    // A rectangle with zero width or height is widened by one so it still has an area.
    if (r.left == r.right)
        ++r.right;
    if (r.top == r.bottom)
        ++r.bottom;
    return r;
}

int CItem::IntersectClipRect(CJoxView* view, CJoxDC* dc) {
    // With no view, or when printing, the item is always treated as visible.
    if (!view || dc->IsPrinting())
        return 1;
    CRect r = CalcClientExtents(dc);
    r.NormalizeRect();
    CRect clip;
    dc->GetClipBox(&clip);
    // The clip box is widened by 3 on each side, so items just outside it are still drawn.
    clip.InflateRect(3, 3);
    return r.left < clip.right && clip.left < r.right && r.top < clip.bottom && clip.top < r.bottom
               ? 1
               : 0;
}
