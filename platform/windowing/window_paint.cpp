// Update regions, painting and the device contexts of windows.
#include "platform/windowing/window.h"

#include "platform/core/vector_state.h"
#include "platform/graphics/gdi_internal.h"
#include "platform/graphics/surface.h"
#include "platform/windowing/message.h"
#include "platform/windowing/window_internal.h"

#include <algorithm>

namespace {

void MarkDirty(DcImpl* dc, const RECT& area) {
    HWND w = platform::detail::Window(dc->window);
    if (!w)
        return;
    RECT client = platform::detail::ClientRect(w);
    RECT a{std::max(area.left, client.left), std::max(area.top, client.top),
           std::min(area.right, client.right), std::min(area.bottom, client.bottom)};
    if (a.right <= a.left || a.bottom <= a.top)
        return;
    if (!w->hasDirty) {
        w->dirty = a;
        w->hasDirty = true;
    } else {
        w->dirty = RECT{std::min(w->dirty.left, a.left), std::min(w->dirty.top, a.top),
                        std::max(w->dirty.right, a.right), std::max(w->dirty.bottom, a.bottom)};
    }
}

HDC MakeWindowDC(HWND w, bool whole) {
    platform::Surface* s = platform::detail::WindowSurface(w);
    HDC dc = platform::CreateSurfaceDC(s);
    dc->window = w;
    dc->windowDc = whole;
    dc->onDraw = MarkDirty;
    w->dcs.push_back(dc);
    return dc;
}

} // namespace

namespace platform::detail {

// Past this many rectangles an update region is kept as its bounding box: thousands of small
// invalidations (a large selection changed) would otherwise make each union slower than the
// repaint it saves.
constexpr size_t kMaxUpdateRects = 16;

void AddUpdate(HWND w, const std::vector<RECT>& rects, bool erase) {
    RECT c = platform::detail::ClientRect(w);
    std::vector<RECT> clipped = platform::detail::CombineRects(rects, {c}, RGN_AND);
    if (clipped.empty())
        return;
    const RECT& n = clipped[0];
    const bool covered =
        clipped.size() == 1 && std::any_of(w->update.begin(), w->update.end(), [&](const RECT& u) {
            return u.left <= n.left && u.top <= n.top && u.right >= n.right && u.bottom >= n.bottom;
        });
    if (!covered)
        w->update = platform::detail::CombineRects(w->update, clipped, RGN_OR);
    if (w->update.size() > kMaxUpdateRects)
        w->update = {platform::detail::BoundingBox(w->update)};
    if (erase)
        w->erasePending = true;
}

void ReleaseWindowDCs(HWND w) {
    for (HDC dc : w->dcs)
        DeleteDC(dc);
    w->dcs.clear();
}

} // namespace platform::detail

using platform::detail::Window;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        for (HWND h : platform::detail::AllWindows())
            if (!h->parent)
                InvalidateRect(h, nullptr, erase);
        return TRUE;
    }
    HWND w = Window(hwnd);
    if (!w)
        return FALSE;
    RECT r = rect ? *rect : platform::detail::ClientRect(w);
    platform::detail::AddUpdate(w, {r}, erase);
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
    HWND w = Window(hwnd);
    if (!w)
        return FALSE;
    if (!rgn)
        return InvalidateRect(hwnd, nullptr, erase);
    std::vector<RECT> rects(size_t(GetRegionRects(rgn, nullptr, 0)));
    GetRegionRects(rgn, rects.data(), int(rects.size()));
    platform::detail::AddUpdate(w, rects, erase);
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    HWND w = Window(hwnd);
    if (!w)
        return FALSE;
    if (!rect) {
        w->update.clear();
        w->erasePending = false;
    } else {
        w->update = platform::detail::CombineRects(w->update, {*rect}, RGN_DIFF);
    }
    return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) {
    HWND w = Window(hwnd);
    if (!w)
        return FALSE;
    if (!rgn)
        return ValidateRect(hwnd, nullptr);
    std::vector<RECT> rects(size_t(GetRegionRects(rgn, nullptr, 0)));
    GetRegionRects(rgn, rects.data(), int(rects.size()));
    w->update = platform::detail::CombineRects(w->update, rects, RGN_DIFF);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
    HWND w = Window(hwnd);
    if (!w)
        return FALSE;
    if (rect)
        *rect = platform::detail::BoundingBox(w->update);
    return !w->update.empty();
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL) {
    HWND w = Window(hwnd);
    if (!w || !rgn)
        return ERROR;
    HRGN tmp = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& r : w->update) {
        HRGN part = CreateRectRgnIndirect(&r);
        CombineRgn(tmp, tmp, part, RGN_OR);
        DeleteObject(part);
    }
    int type = CombineRgn(rgn, tmp, nullptr, RGN_COPY);
    DeleteObject(tmp);
    return type;
}

BOOL UpdateWindow(HWND hwnd) {
    HWND w = Window(hwnd);
    if (!w)
        return FALSE;
    if (!w->update.empty() && platform::detail::IsVisibleChain(w))
        SendMessageW(w, WM_PAINT, 0, 0);
    return TRUE;
}

BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN rgn, UINT flags) {
    if (!Window(hwnd))
        return FALSE;
    if (flags & RDW_INVALIDATE) {
        if (rgn)
            InvalidateRgn(hwnd, rgn, (flags & RDW_ERASE) != 0);
        else
            InvalidateRect(hwnd, rect, (flags & RDW_ERASE) != 0);
    }
    if (flags & RDW_VALIDATE) {
        if (rgn)
            ValidateRgn(hwnd, rgn);
        else
            ValidateRect(hwnd, rect);
    }
    // The children and theirs, each whole (a rectangle given is the parent's).
    if ((flags & RDW_ALLCHILDREN) && (flags & (RDW_INVALIDATE | RDW_VALIDATE)))
        for (HWND c = GetWindow(hwnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            RedrawWindow(c, nullptr, nullptr, flags);
    if (flags & RDW_UPDATENOW)
        UpdateWindow(hwnd);
    return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    HWND w = Window(hwnd);
    if (!w || !ps)
        return nullptr;
    *ps = PAINTSTRUCT{};
    HDC dc = MakeWindowDC(w, false);
    // Painting is limited to what was invalid; an empty update region draws nothing.
    dc->a.hasClip = true;
    dc->a.clip = w->update;
    ps->hdc = dc;
    ps->rcPaint = platform::detail::BoundingBox(w->update);
    w->update.clear();
    if (w->erasePending) {
        w->erasePending = false;
        ps->fErase = !SendMessageW(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    }
    return dc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps)
        return FALSE;
    ReleaseDC(hwnd, ps->hdc);
    // Raster fills may leave the wide registers in use; a paint forced inside a long command
    // would slow all its scalar maths after it.
    platform::ClearUpperVectorState();
    return TRUE;
}

HDC GetDC(HWND hwnd) {
    HWND w = hwnd ? Window(hwnd) : GetDesktopWindow();
    return w ? MakeWindowDC(w, false) : nullptr;
}

HDC GetWindowDC(HWND hwnd) {
    HWND w = hwnd ? Window(hwnd) : GetDesktopWindow();
    return w ? MakeWindowDC(w, true) : nullptr;
}

int ReleaseDC(HWND, HDC hdc) {
    if (!platform::detail::IsLiveDC(hdc))
        return 0;
    HWND w = hdc->window;
    if (w && w == GetDesktopWindow())
        platform::detail::ClearDesktopSurface();
    if (w) {
        auto& dcs = w->dcs;
        auto it = std::find(dcs.begin(), dcs.end(), hdc);
        if (it == dcs.end())
            return 0;
        dcs.erase(it);
    }
    DeleteDC(hdc);
    return 1;
}

HWND WindowFromDC(HDC hdc) {
    if (!platform::detail::IsLiveDC(hdc))
        return nullptr;
    return Window(hdc->window);
}

namespace platform {

void SetWindowSurface(HWND hwnd, Surface* surface) {
    HWND w = Window(hwnd);
    if (w)
        w->surface = surface;
}

Surface* GetWindowSurface(HWND hwnd) {
    HWND w = Window(hwnd);
    return w ? detail::WindowSurface(w) : nullptr;
}

void ReadyWindowPixels(HWND hwnd) {
    HWND w = Window(hwnd);
    // Only the window's own buffer: a surface of someone else's makes its own pixels.
    if (w && !w->surface)
        if (auto* raster = dynamic_cast<RasterSurface*>(detail::WindowSurface(w)))
            raster->ReadyPixels();
}

bool TakeDirtyRect(HWND hwnd, RECT* rect) {
    HWND w = Window(hwnd);
    if (!w || !w->hasDirty)
        return false;
    if (rect)
        *rect = w->dirty;
    w->hasDirty = false;
    return true;
}

} // namespace platform
