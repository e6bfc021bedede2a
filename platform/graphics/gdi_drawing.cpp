// Drawing calls: lines, shapes, fills, pixels, text and block transfers.
#include "platform/graphics/gdi.h"

#include "platform/graphics/gdi_internal.h"

#include <algorithm>
#include <cstdint>
#include <vector>

using namespace platform::detail;
using platform::DrawState;
using platform::GdiCall;
using platform::GdiOp;

namespace {

// Copies the selected objects and attributes into the per-call state. The font and clip are passed
// as pointers into the context, so they reflect whatever is selected at the time the surface reads
// them.
void FillState(DcImpl* dc, DrawState& s) {
    // Selected objects are kept alive by their selection, so no liveness lookup is needed here.
    if (auto* p = static_cast<PenImpl*>(dc->a.pen)) {
        s.penStyle = p->style;
        s.penWidth = p->width;
        s.penColour = p->colour;
    }
    if (auto* b = static_cast<BrushImpl*>(dc->a.brush)) {
        s.brushStyle = b->style;
        s.brushColour = b->colour;
        s.brushHatch = b->hatch;
    }
    if (auto* f = static_cast<FontImpl*>(dc->a.font))
        s.font = &f->lf;
    s.rop = dc->a.rop;
    s.bkMode = dc->a.bkMode;
    s.polyFillMode = dc->a.polyFillMode;
    s.bkColour = dc->a.bkColour;
    s.textColour = dc->a.textColour;
    s.textAlign = dc->a.textAlign;
    s.clip = dc->a.hasClip ? &dc->a.clip : nullptr;
    // Pen and brush changes do not advance this value, so generation alone does not show that the
    // pen or brush changed.
    s.generation = dc->generation;
    s.owner = dc;
}

// Starts from inverted extremes so that the first point sets all four edges. For example, (3,5)
// and (1,9) give {1,5,3,9}. With n of 0 the box stays inverted.
RECT PointsBox(const POINT* pts, int n) {
    RECT r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int i = 0; i < n; ++i) {
        r.left = std::min(r.left, pts[i].x);
        r.top = std::min(r.top, pts[i].y);
        r.right = std::max(r.right, pts[i].x);
        r.bottom = std::max(r.bottom, pts[i].y);
    }
    return r;
}

} // namespace

namespace platform::detail {

void Emit(DcImpl* dc, const GdiCall& call) {
    // Without a surface nothing is drawn and onDraw is not called.
    if (!dc->surface)
        return;
    DrawState s;
    FillState(dc, s);
    dc->surface->Draw(call, s);
    if (dc->onDraw) {
        // Shapes that carry extra points (a corner size or radial points) take their box from the
        // rectangle, because those points lie outside the drawn area or are not positions at all.
        RECT box = call.count ? PointsBox(call.pts, call.count) : call.rect;
        if (call.count && (call.op == GdiOp::Rectangle || call.op == GdiOp::Ellipse ||
                           call.op == GdiOp::RoundRect || call.op == GdiOp::Arc)) {
            box = call.rect;
        }
        // The box grows by the pen width (at least 1) plus one. Pen width 3 turns {10,10,20,20}
        // into {6,6,24,24}. The min/max calls also straighten inverted boxes.
        int grow = std::max(1, s.penWidth) + 1;
        RECT area{std::min(box.left, box.right) - grow, std::min(box.top, box.bottom) - grow,
                  std::max(box.left, box.right) + grow, std::max(box.top, box.bottom) + grow};
        dc->onDraw(dc, area);
    }
}

// For ops without geometry, the call carries no points, so any onDraw area comes from its default
// rect.
void EmitSimple(DcImpl* dc, GdiOp op) {
    GdiCall c{op};
    Emit(dc, c);
}

} // namespace platform::detail

// Stores the logical current position. Inside a path, the move becomes a MOVETO point and opens a
// figure.
BOOL MoveToEx(HDC hdc, int x, int y, POINT* old) {
    DcImpl* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    if (old)
        *old = dc->a.cur;
    dc->a.cur = POINT{x, y};
    POINT dev = ToDevice(dc, x, y);
    if (dc->path.open) {
        PathAdd(dc, dev, PT_MOVETO);
        dc->path.figureOpen = true;
        return TRUE;
    }
    GdiCall c{GdiOp::MoveTo};
    c.pts = &dev;
    c.count = 1;
    // Outside a path, the move goes straight to the surface and not through Emit, so onDraw is not
    // called for it.
    if (dc->surface) {
        DrawState s;
        FillState(dc, s);
        dc->surface->Draw(c, s);
    }
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* pos) {
    DcImpl* dc = Dc(hdc);
    if (!dc || !pos)
        return FALSE;
    *pos = dc->a.cur;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DcImpl* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    // The segment starts at the previous current position. The current position is updated before
    // the path branch, so both branches leave it at (x, y).
    POINT seg[2] = {ToDevice(dc, dc->a.cur.x, dc->a.cur.y), ToDevice(dc, x, y)};
    dc->a.cur = POINT{x, y};
    if (dc->path.open) {
        PathStartFigure(dc);
        PathAdd(dc, seg[1], PT_LINETO);
        return TRUE;
    }
    GdiCall c{GdiOp::LineTo};
    c.pts = seg;
    c.count = 2;
    Emit(dc, c);
    return TRUE;
}

// A negative n gives an empty vector.
static std::vector<POINT> DevicePoints(DcImpl* dc, const POINT* pts, int n) {
    std::vector<POINT> out(size_t(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i)
        out[size_t(i)] = ToDevice(dc, pts[i].x, pts[i].y);
    return out;
}

BOOL Polyline(HDC hdc, const POINT* pts, int count) {
    DcImpl* dc = Dc(hdc);
    // At least two points are needed. The current position is neither used nor changed.
    if (!dc || !pts || count < 2)
        return FALSE;
    std::vector<POINT> dev = DevicePoints(dc, pts, count);
    if (dc->path.open) {
        PathAdd(dc, dev[0], PT_MOVETO);
        for (int i = 1; i < count; ++i)
            PathAdd(dc, dev[size_t(i)], PT_LINETO);
        dc->path.figureOpen = true;
        return TRUE;
    }
    GdiCall c{GdiOp::Polyline};
    c.pts = dev.data();
    c.count = count;
    Emit(dc, c);
    return TRUE;
}

BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count) {
    DcImpl* dc = Dc(hdc);
    if (!dc || !pts)
        return FALSE;
    // An empty run succeeds without doing anything.
    if (count == 0)
        return TRUE;
    // Inside a path, or when count + 1 would not fit in an int, each point goes through LineTo
    // instead.
    if (dc->path.open || count > DWORD(INT32_MAX - 1)) {
        for (DWORD i = 0; i < count; ++i)
            LineTo(hdc, pts[i].x, pts[i].y);
        return TRUE;
    }
    // One call for the whole run: the surface steps each line as LineTo would, and the window
    // is marked dirty once.
    [[gnu::tls_model("initial-exec")]] static thread_local std::vector<POINT> dev;
    // The thread-local buffer is reused across calls on this thread, so its points are valid only
    // until the next PolylineTo there.
    dev.resize(size_t(count) + 1);
    // Entry 0 is the current position, so count points give count + 1 entries. For example, 2
    // points give 3 entries and two segments.
    dev[0] = ToDevice(dc, dc->a.cur.x, dc->a.cur.y);
    for (DWORD i = 0; i < count; ++i)
        dev[size_t(i) + 1] = ToDevice(dc, pts[i].x, pts[i].y);
    // The current position ends at the last point in logical coordinates.
    dc->a.cur = pts[count - 1];
    GdiCall c{GdiOp::PolylineTo};
    c.pts = dev.data();
    c.count = int(count) + 1;
    Emit(dc, c);
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* pts, int count) {
    DcImpl* dc = Dc(hdc);
    if (!dc || !pts || count < 2)
        return FALSE;
    std::vector<POINT> dev = DevicePoints(dc, pts, count);
    if (dc->path.open) {
        // Inside a path, the polygon becomes a closed figure whose first point is a MOVETO.
        std::vector<BYTE> types(dev.size(), PT_LINETO);
        types[0] = PT_MOVETO;
        PathAddClosed(dc, dev.data(), types.data(), count);
        return TRUE;
    }
    GdiCall c{GdiOp::Polygon};
    c.pts = dev.data();
    c.count = count;
    Emit(dc, c);
    return TRUE;
}

BOOL PolyBezier(HDC hdc, const POINT* pts, DWORD count) {
    DcImpl* dc = Dc(hdc);
    // Needs 1 + 3k points: 4, 7 and 10 are accepted, while 5 is refused.
    if (!dc || !pts || count < 4 || (count - 1) % 3 != 0)
        return FALSE;
    std::vector<POINT> dev = DevicePoints(dc, pts, int(count));
    if (dc->path.open) {
        PathAdd(dc, dev[0], PT_MOVETO);
        for (DWORD i = 1; i < count; ++i)
            PathAdd(dc, dev[i], PT_BEZIERTO);
        dc->path.figureOpen = true;
        return TRUE;
    }
    GdiCall c{GdiOp::PolyBezier};
    c.pts = dev.data();
    c.count = int(count);
    Emit(dc, c);
    return TRUE;
}

BOOL PolyBezierTo(HDC hdc, const POINT* pts, DWORD count) {
    DcImpl* dc = Dc(hdc);
    // Needs whole runs of three points. For example, 3 and 6 are accepted, while 4 is refused.
    if (!dc || !pts || count < 3 || count % 3 != 0)
        return FALSE;
    // Curves come a segment at a time while a design paints: no allocation per call.
    [[gnu::tls_model("initial-exec")]] static thread_local std::vector<POINT> dev;
    // This buffer is shared by every call on the thread, so it is rebuilt from the current
    // position each time.
    dev.resize(count + 1);
    dev[0] = ToDevice(dc, dc->a.cur.x, dc->a.cur.y);
    for (DWORD i = 0; i < count; ++i)
        dev[i + 1] = ToDevice(dc, pts[i].x, pts[i].y);
    dc->a.cur = pts[count - 1];
    // Entry 0 is not added to the path. PathStartFigure supplies the starting point.
    if (dc->path.open) {
        PathStartFigure(dc);
        for (DWORD i = 1; i <= count; ++i)
            PathAdd(dc, dev[i], PT_BEZIERTO);
        return TRUE;
    }
    // The recorded call starts at the current position, so it reads as one whole curve.
    GdiCall c{GdiOp::PolyBezierTo};
    c.pts = dev.data();
    c.count = int(count + 1);
    Emit(dc, c);
    return TRUE;
}

// Whether every curve point comes in a whole run of three and no other type is used.
static bool WellFormed(const BYTE* types, int count) {
    // A BEZIERTO must begin a run of three consecutive BEZIERTO entries. For example, {MOVE, BEZ,
    // BEZ, BEZ, LINE} passes, while {BEZ, BEZ} fails. Any other byte fails, including a type with
    // extra flag bits.
    for (int i = 0; i < count;) {
        if (types[i] == PT_MOVETO || types[i] == PT_LINETO) {
            ++i;
        } else if (types[i] == PT_BEZIERTO && i + 2 < count && types[i + 1] == PT_BEZIERTO &&
                   types[i + 2] == PT_BEZIERTO) {
            i += 3;
        } else {
            return false;
        }
    }
    return true;
}

BOOL PolyDraw(HDC hdc, const POINT* pts, const BYTE* types, int count) {
    DcImpl* dc = Dc(hdc);
    if (!dc || !pts || !types || count < 0 || !WellFormed(types, count))
        return FALSE;
    if (count == 0)
        return TRUE;
    if (dc->path.open) {
        // Inside a path, each entry is replayed through the single-step calls. The loop moves past
        // a curve's three points in one step.
        for (int i = 0; i < count; i += types[i] == PT_BEZIERTO ? 3 : 1) {
            if (types[i] == PT_MOVETO)
                MoveToEx(hdc, pts[i].x, pts[i].y, nullptr);
            else if (types[i] == PT_LINETO)
                LineTo(hdc, pts[i].x, pts[i].y);
            else
                PolyBezierTo(hdc, pts + i, 3);
        }
        return TRUE;
    }
    // A path's whole outline in one call: the surface steps it as the separate calls would.
    struct Run {
        std::vector<POINT> pts;
        std::vector<BYTE> types;
    };
    // Read on every call: in the block of thread data made at start, as gdi_handles.cpp does.
    [[gnu::tls_model("initial-exec")]] static thread_local Run kept;
    std::vector<POINT>& dev = kept.pts;
    std::vector<BYTE>& kinds = kept.types;
    dev.resize(size_t(count) + 1);
    kinds.resize(size_t(count) + 1);
    // Written through plain pointers: through the vectors, every point looked the buffer up
    // again.
    POINT* const out = dev.data();
    BYTE* const outTypes = kinds.data();
    // The current position is prepended as a MOVETO, so the outline starts from where the pen
    // already is. That makes count + 1 entries.
    out[0] = ToDevice(dc, dc->a.cur.x, dc->a.cur.y);
    outTypes[0] = PT_MOVETO;
    for (int i = 0; i < count; ++i) {
        out[i + 1] = ToDevice(dc, pts[i].x, pts[i].y);
        outTypes[i + 1] = types[i];
    }
    dc->a.cur = pts[count - 1];
    GdiCall c{GdiOp::PolyDraw};
    c.pts = dev.data();
    c.types = kinds.data();
    c.count = count + 1;
    Emit(dc, c);
    return TRUE;
}

static BOOL ShapeCall(HDC hdc, GdiOp op, int l, int t, int r, int b, const POINT* extra,
                      int nExtra) {
    DcImpl* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    RECT dev = ToDevice(dc, RECT{l, t, r, b});
    if (dc->path.open) {
        // Path figures need a normalised rectangle whatever the order of the corners.
        RECT n{std::min(dev.left, dev.right), std::min(dev.top, dev.bottom),
               std::max(dev.left, dev.right), std::max(dev.top, dev.bottom)};
        if (op == GdiOp::Rectangle || op == GdiOp::RoundRect) {
            // In a path, the corner size of a RoundRect is not used: it adds the same figure as
            // Rectangle. Arc adds nothing to a path but still succeeds.
            AddRectToPath(dc, n);
        } else if (op == GdiOp::Ellipse) {
            POINT pts[13];
            BYTE types[13];
            // EllipseBeziers fills at most the 13 slots given here and returns how many it used.
            int k = EllipseBeziers(n, pts, types);
            PathAddClosed(dc, pts, types, k);
        }
        return TRUE;
    }
    POINT pts[2];
    GdiCall c{op};
    c.rect = dev;
    if (nExtra) {
        for (int i = 0; i < nExtra && i < 2; ++i)
            pts[i] = op == GdiOp::RoundRect ? extra[i] : ToDevice(dc, extra[i].x, extra[i].y);
        c.pts = pts;
        c.count = nExtra;
    }
    Emit(dc, c);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int l, int t, int r, int b) {
    return ShapeCall(hdc, GdiOp::Rectangle, l, t, r, b, nullptr, 0);
}

BOOL Ellipse(HDC hdc, int l, int t, int r, int b) {
    return ShapeCall(hdc, GdiOp::Ellipse, l, t, r, b, nullptr, 0);
}

BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int w, int h) {
    // The corner size rides along as a point; it is a size, not a position.
    POINT corner{w, h};
    return ShapeCall(hdc, GdiOp::RoundRect, l, t, r, b, &corner, 1);
}

// The radial points set the arc's start and end. Emit sizes the repaint from the bounding
// rectangle, not from these points.
BOOL Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    POINT radial[2] = {{xs, ys}, {xe, ye}};
    return ShapeCall(hdc, GdiOp::Arc, l, t, r, b, radial, 2);
}

static BrushImpl* BrushOf(HBRUSH h) {
    return As<BrushImpl>(h, OBJ_BRUSH);
}

// Uses the brush passed in, not the selected one: only its colour and null style go into the call.
// Returns 1 on success and 0 otherwise.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DcImpl* dc = Dc(hdc);
    BrushImpl* b = BrushOf(brush);
    if (!dc || !rect || !b)
        return 0;
    GdiCall c{GdiOp::FillRect};
    c.rect = ToDevice(dc, *rect);
    c.colour = b->colour;
    c.nullBrush = b->style == BS_NULL;
    Emit(dc, c);
    return 1;
}

// Same inputs and return values as FillRect, recorded as a frame op.
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DcImpl* dc = Dc(hdc);
    BrushImpl* b = BrushOf(brush);
    if (!dc || !rect || !b)
        return 0;
    GdiCall c{GdiOp::FrameRect};
    c.rect = ToDevice(dc, *rect);
    c.colour = b->colour;
    c.nullBrush = b->style == BS_NULL;
    Emit(dc, c);
    return 1;
}

// Carries only a rectangle. The result depends on the surface's handling of the op.
BOOL InvertRect(HDC hdc, const RECT* rect) {
    DcImpl* dc = Dc(hdc);
    if (!dc || !rect)
        return FALSE;
    GdiCall c{GdiOp::InvertRect};
    c.rect = ToDevice(dc, *rect);
    Emit(dc, c);
    return TRUE;
}

BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush) {
    DcImpl* dc = Dc(hdc);
    RegionImpl* r = Rgn(rgn);
    BrushImpl* b = BrushOf(brush);
    if (!dc || !r || !b)
        return FALSE;
    // Region rectangles are mapped through ToDevice here, unlike in ExtSelectClipRgn. The call
    // points at this local vector, so it is valid only for the duration of Emit.
    std::vector<RECT> dev;
    dev.reserve(r->rects.size());
    for (const RECT& rc : r->rects)
        dev.push_back(ToDevice(dc, rc));
    GdiCall c{GdiOp::FillRgn};
    c.rects = &dev;
    // The bounding box is what Emit uses to size the onDraw area.
    c.rect = BoundingBox(dev);
    c.colour = b->colour;
    c.nullBrush = b->style == BS_NULL;
    Emit(dc, c);
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN rgn) {
    DcImpl* dc = Dc(hdc);
    // Uses the selected brush. BrushOf inside FillRgn rejects it if it is not a brush.
    return dc ? FillRgn(hdc, rgn, dc->a.brush) : FALSE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour) {
    DcImpl* dc = Dc(hdc);
    if (!dc)
        return CLR_INVALID;
    POINT p = ToDevice(dc, x, y);
    GdiCall c{GdiOp::SetPixel};
    c.pts = &p;
    c.count = 1;
    // The top byte is cleared. The function returns the cleared requested colour, not a value read
    // back: 0x01FF0000 gives 0xFF0000.
    c.colour = colour & 0xFFFFFF;
    Emit(dc, c);
    return colour & 0xFFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DcImpl* dc = Dc(hdc);
    if (!dc || !dc->surface)
        return CLR_INVALID;
    POINT p = ToDevice(dc, x, y);
    // Reads the surface at the device position.
    return dc->surface->Pixel(p.x, p.y);
}

static const LOGFONTW* FontOf(DcImpl* dc) {
    // Null when As rejects the selected font handle. Measurement then proceeds with a null font.
    auto* f = As<FontImpl>(dc->a.font, OBJ_FONT);
    return f ? &f->lf : nullptr;
}

BOOL TextOutW(HDC hdc, int x, int y, const wchar_t* text, int count) {
    DcImpl* dc = Dc(hdc);
    // A null text is allowed only when count is 0. A negative count is refused.
    if (!dc || (!text && count > 0) || count < 0)
        return FALSE;
    POINT p = ToDevice(dc, x, y);
    GdiCall c{GdiOp::TextOut};
    c.pts = &p;
    c.count = 1;
    c.text = text;
    c.textLength = count;
    SIZE extent = platform::detail::MeasureText(FontOf(dc), text, count);
    // The box is the measured extent placed at the device point, used for the onDraw area.
    c.rect = RECT{p.x, p.y, p.x + extent.cx, p.y + extent.cy};
    // When both TA_CENTER bits are set, the text is centred; when only part of them is set, that
    // is TA_RIGHT. With a width of 40 at x = 100, centring gives 80..120 and right alignment gives
    // 60..100. Vertical alignment flags do not move the box.
    if (dc->a.textAlign & TA_CENTER) {
        LONG half = extent.cx / 2;
        c.rect.left -= (dc->a.textAlign & TA_CENTER) == TA_CENTER ? half : extent.cx;
        c.rect.right -= (dc->a.textAlign & TA_CENTER) == TA_CENTER ? half : extent.cx;
    }
    Emit(dc, c);
    return TRUE;
}

BOOL GetTextExtentPoint32W(HDC hdc, const wchar_t* text, int count, SIZE* size) {
    DcImpl* dc = Dc(hdc);
    // Count 0 with null text is measured, not refused.
    if (!dc || !size || count < 0 || (!text && count > 0))
        return FALSE;
    *size = platform::detail::MeasureText(FontOf(dc), text, count);
    return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, TEXTMETRICW* tm) {
    DcImpl* dc = Dc(hdc);
    if (!dc || !tm)
        return FALSE;
    *tm = platform::detail::FontMetrics(FontOf(dc));
    return TRUE;
}

BOOL platform::OverlayPixels(HDC hdc, int x, int y, int width, int height, const void* bits,
                             int stride) {
    DcImpl* dc = Dc(hdc);
    // Each pixel takes 4 bytes, so a row needs at least width * 4 bytes. The rectangle is used as
    // device coordinates without mapping.
    if (!dc || !bits || width <= 0 || height <= 0 || stride < width * 4)
        return FALSE;
    GdiCall c{GdiOp::Overlay};
    c.rect = RECT{x, y, x + width, y + height};
    c.pixels = bits;
    c.pixelStride = stride;
    Emit(dc, c);
    return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int cx, int cy, HDC src, int sx, int sy, DWORD rop) {
    DcImpl* d = Dc(dest);
    if (!d)
        return FALSE;
    DcImpl* s = Dc(src);
    // These raster ops never read a source, so they are recorded as PatBlt and may be given no
    // source context.
    bool needsSource = rop != PATCOPY && rop != PATINVERT && rop != DSTINVERT && rop != BLACKNESS &&
                       rop != WHITENESS;
    if (needsSource && (!s || !s->surface))
        return FALSE;
    POINT p = ToDevice(d, x, y);
    GdiCall c{needsSource ? GdiOp::BitBlt : GdiOp::PatBlt};
    // Only the destination point is mapped. The width and height are used as device sizes.
    c.rect = RECT{p.x, p.y, p.x + cx, p.y + cy};
    c.rasterOp = rop;
    if (needsSource) {
        c.source = s->surface;
        // The source origin goes through the source context's own origins.
        c.sourceOrigin = ToDevice(s, sx, sy);
    }
    Emit(d, c);
    return TRUE;
}

BOOL PatBlt(HDC hdc, int x, int y, int cx, int cy, DWORD rop) {
    // Passes no source, so only raster ops that need none succeed.
    return BitBlt(hdc, x, y, cx, cy, nullptr, 0, 0, rop);
}
