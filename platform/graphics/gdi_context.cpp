// Device contexts: creation, saved states, selected objects, clipping, attributes, origins.
#include "platform/graphics/gdi.h"

#include "platform/graphics/gdi_internal.h"

#include <cstdint>
#include <vector>

using namespace platform::detail;
using platform::DrawState;
using platform::GdiCall;
using platform::GdiOp;

namespace platform {

// Starts every context with this thread's stock black pen, white brush, system font and default
// palette, and retains each one so the selection counts them. The surface may be null, and then
// drawing calls emit nothing. The new context goes into the live table so that Dc() accepts the
// handle. The bitmap slot is not set here.
HDC CreateSurfaceDC(Surface* surface) {
    auto* dc = new DcImpl;
    dc->surface = surface;
    dc->a.pen = GetStockObject(BLACK_PEN);
    dc->a.brush = GetStockObject(WHITE_BRUSH);
    dc->a.font = GetStockObject(SYSTEM_FONT);
    dc->a.palette = GetStockObject(DEFAULT_PALETTE);
    Retain(dc->a.pen);
    Retain(dc->a.brush);
    Retain(dc->a.font);
    Retain(dc->a.palette);
    dc->generation = NextGeneration();
    LiveDCs().insert(dc);
    return dc;
}

// Returns null both for a handle that is not a live context on this thread and for a live context
// that has no surface.
Surface* GetDCSurface(HDC hdc) {
    DcImpl* dc = Dc(hdc);
    return dc ? dc->surface : nullptr;
}

} // namespace platform

// The argument is ignored. The memory context starts with this thread's 1x1 default bitmap
// selected and retained, and it draws into that bitmap's surface until another bitmap is selected.
HDC CreateCompatibleDC(HDC) {
    HDC dc = platform::CreateSurfaceDC(nullptr);
    dc->memoryDc = true;
    dc->a.bitmap = DefaultBitmap();
    Retain(dc->a.bitmap);
    dc->surface = static_cast<BitmapImpl*>(dc->a.bitmap)->surface.get();
    return dc;
}

// These two form a pair. Every copy of DcAttributes, whether live or saved, holds one reference on
// each object it names, and null slots are skipped by Retain and Release.
static void ReleaseAttributes(DcAttributes& a) {
    Release(a.pen);
    Release(a.brush);
    Release(a.font);
    Release(a.bitmap);
    Release(a.palette);
}

static void RetainAttributes(DcAttributes& a) {
    Retain(a.pen);
    Retain(a.brush);
    Retain(a.font);
    Retain(a.bitmap);
    Retain(a.palette);
}

// Releases the live attributes and every saved copy, so objects whose deletion was pending can be
// freed here.
BOOL DeleteDC(HDC hdc) {
    DcImpl* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    ReleaseAttributes(dc->a);
    for (auto& s : dc->saved)
        ReleaseAttributes(s);
    // Removes the context from the recent-context cache and the live table before freeing it, so a
    // stale handle later fails Dc() instead of reaching freed memory.
    ForgetDC(dc);
    delete dc;
    return TRUE;
}

// The pushed copy takes its own references, so the live state and the saved state can later be
// released independently.
int SaveDC(HDC hdc) {
    DcImpl* dc = Dc(hdc);
    if (!dc)
        return 0;
    dc->saved.push_back(dc->a);
    RetainAttributes(dc->saved.back());
    // The return value is the 1-based depth: the first save returns 1 and the second returns 2.
    return int(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    DcImpl* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    int n = int(dc->saved.size());
    // A positive value is a 1-based level and a negative value counts back from the top. With
    // three saves, -1 gives index 2 (the latest) and 2 gives index 1. A value of 0 gives -1 and is
    // refused.
    int index = saved < 0 ? n + saved : saved - 1;
    if (index < 0 || index >= n)
        return FALSE;
    ReleaseAttributes(dc->a);
    // The saved entry's references move into the live state unchanged. That entry is dropped by
    // the resize below without a release, so it is neither retained nor released.
    dc->a = dc->saved[size_t(index)];
    // Only the levels above the chosen one are released. The chosen level's references now belong
    // to dc->a, so releasing it as well would drop them twice.
    for (int i = n - 1; i > index; --i)
        ReleaseAttributes(dc->saved[size_t(i)]);
    // Restoring to level 2 of 3 leaves one saved state, so a later SaveDC returns 2 again.
    dc->saved.resize(size_t(index));
    // A memory context draws into whichever bitmap the restored state names, so its surface must
    // follow that bitmap.
    if (dc->memoryDc)
        dc->surface = static_cast<BitmapImpl*>(dc->a.bitmap)->surface.get();
    // Any attribute may differ after a restore, so the generation is always advanced.
    Touch(dc);
    return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
    DcImpl* dc = Dc(hdc);
    // A live object whose deletion is pending cannot be selected again, even though it still
    // exists.
    if (!dc || !platform::detail::IsLiveObject(obj) || obj->deletePending)
        return nullptr;
    HGDIOBJ* slot = nullptr;
    switch (obj->type) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        slot = &dc->a.pen;
        break;
    case OBJ_BRUSH:
        slot = &dc->a.brush;
        break;
    case OBJ_FONT:
        slot = &dc->a.font;
        break;
    case OBJ_PAL:
        slot = &dc->a.palette;
        break;
    case OBJ_BITMAP: {
        // Bitmaps can be selected only into memory contexts.
        if (!dc->memoryDc)
            return nullptr;
        auto* bmp = static_cast<BitmapImpl*>(obj);
        // A bitmap lives in one memory context at a time.
        if (bmp->selected > 0 && obj != dc->a.bitmap)
            return nullptr;
        slot = &dc->a.bitmap;
        dc->surface = bmp->surface.get();
        break;
    }
    case OBJ_REGION:
        // Selecting a region sets the clip. The region type (or ERROR) comes back cast to a
        // handle, not an object.
        return reinterpret_cast<HGDIOBJ>(intptr_t(SelectClipRgn(hdc, obj)));
    default:
        return nullptr;
    }
    HGDIOBJ old = *slot;
    // Reselecting the current object leaves the count and the generation untouched.
    if (old == obj)
        return old;
    // The new object is retained before the old one is released. The old one may be freed inside
    // Release.
    Retain(obj);
    *slot = obj;
    // Surfaces compare the pen and brush by value: a paint selects them and back for every
    // path, and a new generation had the surface work its whole state out again each time.
    if (slot != &dc->a.pen && slot != &dc->a.brush)
        Touch(dc);
    Release(old);
    // The caller may delete the old object now; if it was pending and freed, its pointer is
    // still a useful token for re-selection only when it is alive, so return it as is.
    return old;
}

// Hands back the selected handle without adding a reference. Regions and unknown types give null.
HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    DcImpl* dc = Dc(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN:
        return dc->a.pen;
    case OBJ_BRUSH:
        return dc->a.brush;
    case OBJ_FONT:
        return dc->a.font;
    case OBJ_BITMAP:
        return dc->a.bitmap;
    case OBJ_PAL:
        return dc->a.palette;
    default:
        return nullptr;
    }
}

// The clip used when none is set: one device rectangle over the whole surface, or an empty list if
// there is no surface.
static std::vector<RECT> WholeSurface(DcImpl* dc) {
    if (!dc->surface)
        return {};
    return {RECT{0, 0, dc->surface->Width(), dc->surface->Height()}};
}

// No clip means the whole surface, so the result is SIMPLEREGION. Otherwise the count of
// rectangles decides: none gives NULLREGION, one gives SIMPLEREGION and more gives COMPLEXREGION.
static int ClipType(DcImpl* dc) {
    if (!dc->a.hasClip)
        return SIMPLEREGION;
    return dc->a.clip.empty() ? NULLREGION : dc->a.clip.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode) {
    DcImpl* dc = Dc(hdc);
    if (!dc)
        return ERROR;
    RegionImpl* r = Rgn(rgn);
    // A null region is accepted only with RGN_COPY, and it removes the clip entirely.
    if (!r) {
        if (mode != RGN_COPY)
            return ERROR;
        dc->a.hasClip = false;
        dc->a.clip.clear();
        Touch(dc);
        return SIMPLEREGION;
    }
    if (mode == RGN_COPY) {
        // The region's rectangles are stored as they are, without passing through ToDevice. The
        // clip therefore treats them as device coordinates.
        dc->a.clip = r->rects;
    } else {
        // The other modes start from the current clip, or from the whole surface. For example,
        // RGN_AND with no clip on a 100x50 surface combines the region with {0,0,100,50}.
        std::vector<RECT> current = dc->a.hasClip ? dc->a.clip : WholeSurface(dc);
        dc->a.clip = CombineRects(current, r->rects, mode);
    }
    dc->a.hasClip = true;
    Touch(dc);
    return ClipType(dc);
}

int SelectClipRgn(HDC hdc, HRGN rgn) {
    return ExtSelectClipRgn(hdc, rgn, RGN_COPY);
}

static int CombineClipRect(HDC hdc, int l, int t, int r, int b, int mode) {
    DcImpl* dc = Dc(hdc);
    if (!dc)
        return ERROR;
    // The logical rectangle is mapped to device space, because the clip is kept in device
    // coordinates.
    RECT dev = ToDevice(dc, RECT{l, t, r, b});
    std::vector<RECT> current = dc->a.hasClip ? dc->a.clip : WholeSurface(dc);
    std::vector<RECT> rect;
    // A rectangle with zero or inverted extent is passed as an empty list rather than as itself.
    if (dev.right > dev.left && dev.bottom > dev.top)
        rect.push_back(dev);
    dc->a.clip = CombineRects(current, rect, mode);
    // The result always becomes an explicit clip, even when there was none before.
    dc->a.hasClip = true;
    Touch(dc);
    return ClipType(dc);
}

int ExcludeClipRect(HDC hdc, int l, int t, int r, int b) {
    return CombineClipRect(hdc, l, t, r, b, RGN_DIFF);
}

int IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
    return CombineClipRect(hdc, l, t, r, b, RGN_AND);
}

int GetClipBox(HDC hdc, RECT* rect) {
    DcImpl* dc = Dc(hdc);
    if (!dc || !rect)
        return ERROR;
    // The whole surface's box without a list made for it: a paint asks before every item.
    RECT box = dc->a.hasClip ? BoundingBox(dc->a.clip)
               : dc->surface ? RECT{0, 0, dc->surface->Width(), dc->surface->Height()}
                             : RECT{0, 0, 0, 0};
    // The device box is mapped back through the origins, so callers receive logical coordinates.
    POINT a = ToLogical(dc, POINT{box.left, box.top}),
          b = ToLogical(dc, POINT{box.right, box.bottom});
    *rect = RECT{a.x, a.y, b.x, b.y};
    return ClipType(dc);
}

// Returns -1 for a bad context or region. With no clip it returns 0 and leaves the region as it
// was. Otherwise it copies the device rectangles into the region and returns 1.
int GetClipRgn(HDC hdc, HRGN rgn) {
    DcImpl* dc = Dc(hdc);
    RegionImpl* r = Rgn(rgn);
    if (!dc || !r)
        return -1;
    if (!dc->a.hasClip)
        return 0;
    r->rects = dc->a.clip;
    return 1;
}

// Generates a Set/Get pair for an attribute that has no range check. The setter returns the
// previous value (0 for an unknown context) and advances the generation only when the value
// actually changes.
#define DC_SETTER(Name, field, Type)                                                               \
    Type Set##Name(HDC hdc, Type v) {                                                              \
        DcImpl* dc = Dc(hdc);                                                                      \
        if (!dc)                                                                                   \
            return 0;                                                                              \
        Type old = dc->a.field;                                                                    \
        if (old != v) {                                                                            \
            dc->a.field = v;                                                                       \
            Touch(dc);                                                                             \
        }                                                                                          \
        return old;                                                                                \
    }                                                                                              \
    Type Get##Name(HDC hdc) {                                                                      \
        DcImpl* dc = Dc(hdc);                                                                      \
        return dc ? dc->a.field : 0;                                                               \
    }

int SetROP2(HDC hdc, int rop) {
    DcImpl* dc = Dc(hdc);
    // Values outside R2_BLACK..R2_WHITE are refused with 0, the same value as the error for an
    // unknown context.
    if (!dc || rop < R2_BLACK || rop > R2_WHITE)
        return 0;
    int old = dc->a.rop;
    if (old != rop) {
        dc->a.rop = rop;
        Touch(dc);
    }
    return old;
}

int GetROP2(HDC hdc) {
    DcImpl* dc = Dc(hdc);
    return dc ? dc->a.rop : 0;
}

int SetPolyFillMode(HDC hdc, int mode) {
    DcImpl* dc = Dc(hdc);
    // Only ALTERNATE and WINDING are accepted. The generation moves only on a real change.
    if (!dc || (mode != ALTERNATE && mode != WINDING))
        return 0;
    int old = dc->a.polyFillMode;
    if (old != mode) {
        dc->a.polyFillMode = mode;
        Touch(dc);
    }
    return old;
}

int GetPolyFillMode(HDC hdc) {
    DcImpl* dc = Dc(hdc);
    return dc ? dc->a.polyFillMode : 0;
}

int SetBkMode(HDC hdc, int mode) {
    DcImpl* dc = Dc(hdc);
    // Only TRANSPARENT and OPAQUE are accepted. The return value is 0 both when the mode is
    // refused and when the context is unknown.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    int old = dc->a.bkMode;
    if (old != mode) {
        dc->a.bkMode = mode;
        Touch(dc);
    }
    return old;
}

int GetBkMode(HDC hdc) {
    DcImpl* dc = Dc(hdc);
    return dc ? dc->a.bkMode : 0;
}

DC_SETTER(BkColor, bkColour, COLORREF)
DC_SETTER(TextColor, textColour, COLORREF)
DC_SETTER(TextAlign, textAlign, UINT)

int SetMapMode(HDC hdc, int mode) {
    // Only MM_TEXT is accepted. The generation is left as it is.
    DcImpl* dc = Dc(hdc);
    if (!dc || mode != MM_TEXT)
        return 0;
    int old = dc->a.mapMode;
    dc->a.mapMode = mode;
    return old;
}

int GetMapMode(HDC hdc) {
    DcImpl* dc = Dc(hdc);
    return dc ? dc->a.mapMode : 0;
}

// Origins affect ToDevice and ToLogical. The clip is stored in device coordinates, so moving an
// origin leaves the clip where it is on the surface.
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) {
    DcImpl* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->a.vpOrg;
    dc->a.vpOrg = POINT{x, y};
    return TRUE;
}

BOOL GetViewportOrgEx(HDC hdc, POINT* org) {
    DcImpl* dc = Dc(hdc);
    if (!dc || !org)
        return FALSE;
    *org = dc->a.vpOrg;
    return TRUE;
}

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* old) {
    DcImpl* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->a.winOrg;
    dc->a.winOrg = POINT{x, y};
    return TRUE;
}

BOOL GetWindowOrgEx(HDC hdc, POINT* org) {
    DcImpl* dc = Dc(hdc);
    if (!dc || !org)
        return FALSE;
    *org = dc->a.winOrg;
    return TRUE;
}

// A null array is accepted when count is at most zero. A negative count converts nothing and still
// succeeds.
BOOL LPtoDP(HDC hdc, POINT* pts, int count) {
    DcImpl* dc = Dc(hdc);
    if (!dc || (!pts && count > 0))
        return FALSE;
    for (int i = 0; i < count; ++i)
        pts[i] = ToDevice(dc, pts[i].x, pts[i].y);
    return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* pts, int count) {
    DcImpl* dc = Dc(hdc);
    if (!dc || (!pts && count > 0))
        return FALSE;
    for (int i = 0; i < count; ++i)
        pts[i] = ToLogical(dc, pts[i]);
    return TRUE;
}
