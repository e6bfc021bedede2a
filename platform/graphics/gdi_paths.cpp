// Paths: recording figures between BeginPath and EndPath, stroking, filling and flattening.
#include "platform/graphics/gdi.h"

#include "platform/graphics/flatten.h"
#include "platform/graphics/gdi_internal.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace platform::detail;
using platform::DrawState;
using platform::GdiCall;
using platform::GdiOp;

namespace platform::detail {

// Each point is pushed together with its type, so pts and types always have the same length;
// GetPath and FlattenPath index them side by side. The point must already be in device units,
// because nothing is converted here.
void PathAdd(DcImpl* dc, POINT device, BYTE type) {
    dc->path.pts.push_back(device);
    dc->path.types.push_back(type);
}

// A drawing call inside a path starts a figure at the current position when none is open.
void PathStartFigure(DcImpl* dc) {
    // The current position is held in logical units, so it is converted first. For example, cur
    // (10,5) with winOrg (2,0) and vpOrg (0,0) records (8,5).
    if (!dc->path.figureOpen) {
        PathAdd(dc, ToDevice(dc, dc->a.cur.x, dc->a.cur.y), PT_MOVETO);
        dc->path.figureOpen = true;
    }
}

void PathCloseFigure(DcImpl* dc) {
    // A close is a flag on the last point's type, not an extra point. The call does nothing on an
    // empty path or when no figure is open, so a second close marks nothing more.
    if (!dc->path.types.empty() && dc->path.figureOpen) {
        dc->path.types.back() |= PT_CLOSEFIGURE;
        dc->path.figureOpen = false;
    }
}

void PathAddClosed(DcImpl* dc, const POINT* pts, const BYTE* types, int n) {
    for (int i = 0; i < n; ++i)
        PathAdd(dc, pts[i], types[i]);
    // figureOpen is forced on so that PathCloseFigure marks the last of these n points. This
    // leaves no figure open, so the next drawing call starts a new one at the current position.
    dc->path.figureOpen = true;
    PathCloseFigure(dc);
}

constexpr double kKappa = 0.5522847498;

// Four cubic quarter arcs of the ellipse in the rectangle, starting at the right-hand point.
int EllipseBeziers(const RECT& r, POINT* out, BYTE* types) {
    // Halves are kept as doubles so odd sizes keep their half pixel. For rect (0,0,10,6): cx 5, cy
    // 3, rx 5, ry 3, and the first point is (10,3). The points then run up through the top, left
    // and bottom, and back to the start.
    double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    double rx = (r.right - r.left) / 2.0, ry = (r.bottom - r.top) / 2.0;
    // Each control point sits this far along the tangent from its end point. With rx 5 and ry 3,
    // the second point is (10, lround(3-1.66)) = (10,1), and the third is (lround(5+2.76), 0) =
    // (8,0).
    double kx = rx * kKappa, ky = ry * kKappa;
    auto P = [](double x, double y) { return POINT{LONG(std::lround(x)), LONG(std::lround(y))}; };
    POINT pts[13] = {P(cx + rx, cy), P(cx + rx, cy - ky), P(cx + kx, cy - ry),
                     P(cx, cy - ry), P(cx - kx, cy - ry), P(cx - rx, cy - ky),
                     P(cx - rx, cy), P(cx - rx, cy + ky), P(cx - kx, cy + ry),
                     P(cx, cy + ry), P(cx + kx, cy + ry), P(cx + rx, cy + ky),
                     P(cx + rx, cy)};
    // One MOVETO and then twelve BEZIERTO points, three per quarter arc. The 13th point repeats
    // the first, so out and types must hold 13 entries.
    for (int i = 0; i < 13; ++i) {
        out[i] = pts[i];
        types[i] = i == 0 ? PT_MOVETO : PT_BEZIERTO;
    }
    return 13;
}

void AddRectToPath(DcImpl* dc, const RECT& r) {
    // The corners run top-left, top-right, bottom-right, bottom-left. The last corner is not
    // repeated, because the close flag ends the figure. The rectangle goes in unconverted, so the
    // caller gives device units.
    POINT pts[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    BYTE types[4] = {PT_MOVETO, PT_LINETO, PT_LINETO, PT_LINETO};
    PathAddClosed(dc, pts, types, 4);
}

} // namespace platform::detail

// Flattening of one cubic; shared by FlattenPath and the raster surface so that both agree.
void FlattenBezier(POINT p0, POINT p1, POINT p2, POINT p3, void (*sink)(void*, POINT), void* ctx) {
    FlattenBezierTo(p0, p1, p2, p3, [&](POINT p) { sink(ctx, p); });
}

namespace {

// Empties the path and keeps its storage: a design paints one path per article.
void ResetPath(PathState& path) {
    // clear() keeps the vectors' capacity, so the next path reuses the same storage.
    path.open = path.closed = path.figureOpen = false;
    path.pts.clear();
    path.types.clear();
}

} // namespace

BOOL BeginPath(HDC hdc) {
    DcImpl* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    // Any earlier path, recording or ended, is discarded before the new one opens.
    ResetPath(dc->path);
    dc->path.open = true;
    EmitSimple(dc, GdiOp::BeginPath);
    return TRUE;
}

BOOL EndPath(HDC hdc) {
    DcImpl* dc = Dc(hdc);
    // Only a path that is recording can be ended. After this, DrawPath, FlattenPath and GetPath
    // accept it.
    if (!dc || !dc->path.open)
        return FALSE;
    dc->path.open = false;
    dc->path.closed = true;
    EmitSimple(dc, GdiOp::EndPath);
    return TRUE;
}

BOOL AbortPath(HDC hdc) {
    DcImpl* dc = Dc(hdc);
    if (!dc)
        return FALSE;
    // This succeeds even when there is no path, leaving the context with none.
    ResetPath(dc->path);
    EmitSimple(dc, GdiOp::AbortPath);
    return TRUE;
}

BOOL CloseFigure(HDC hdc) {
    DcImpl* dc = Dc(hdc);
    if (!dc || !dc->path.open)
        return FALSE;
    PathCloseFigure(dc);
    return TRUE;
}

static BOOL DrawPath(HDC hdc, GdiOp op) {
    DcImpl* dc = Dc(hdc);
    // Drawing needs an ended path. On success, the path is gone whether or not it had points.
    if (!dc || !dc->path.closed)
        return FALSE;
    // The path is used up by the drawing; the context holds none while it is drawn.
    PathState& path = dc->path;
    path.open = path.closed = path.figureOpen = false;
    GdiCall c{op};
    c.pts = path.pts.data();
    c.count = int(path.pts.size());
    c.types = path.types.data();
    // An empty path emits nothing but still reports success. The pointers handed to Emit stay
    // valid because ResetPath clears the vectors only after the call.
    if (c.count)
        Emit(dc, c);
    ResetPath(path);
    return TRUE;
}

BOOL StrokePath(HDC hdc) {
    return DrawPath(hdc, GdiOp::StrokePath);
}
BOOL FillPath(HDC hdc) {
    return DrawPath(hdc, GdiOp::FillPath);
}
BOOL StrokeAndFillPath(HDC hdc) {
    return DrawPath(hdc, GdiOp::StrokeAndFillPath);
}

// Curves are replaced by line points in place. The path stays ended, so it can still be drawn or
// read.
BOOL FlattenPath(HDC hdc) {
    DcImpl* dc = Dc(hdc);
    if (!dc || !dc->path.closed)
        return FALSE;
    PathState& p = dc->path;
    std::vector<POINT> pts;
    std::vector<BYTE> types;
    struct Out {
        std::vector<POINT>* pts;
        std::vector<BYTE>* types;
    } out{&pts, &types};
    for (size_t i = 0; i < p.pts.size();) {
        BYTE t = p.types[i] & ~PT_CLOSEFIGURE;
        // A curve needs a point before it as its start and two more after it. A BEZIERTO without
        // them is copied as a LINETO and keeps its close flag.
        if (t == PT_BEZIERTO && i > 0 && i + 2 < p.pts.size()) {
            POINT p0 = p.pts[i - 1];
            size_t before = pts.size();
            FlattenBezier(
                p0, p.pts[i], p.pts[i + 1], p.pts[i + 2],
                [](void* ctx, POINT q) {
                    auto* o = static_cast<Out*>(ctx);
                    o->pts->push_back(q);
                    o->types->push_back(PT_LINETO);
                },
                &out);
            // The close flag of the curve's end point moves to the last line point emitted, but
            // only if flattening emitted any.
            if (p.types[i + 2] & PT_CLOSEFIGURE && pts.size() > before)
                types.back() |= PT_CLOSEFIGURE;
            i += 3;
        } else {
            pts.push_back(p.pts[i]);
            types.push_back(t == PT_BEZIERTO ? BYTE(PT_LINETO | (p.types[i] & PT_CLOSEFIGURE))
                                             : p.types[i]);
            ++i;
        }
    }
    p.pts = std::move(pts);
    p.types = std::move(types);
    return TRUE;
}

// A count of 0 asks for the size. A buffer smaller than the path, a null pointer, or no ended path
// all give -1. Points go back out in logical units, and types unchanged.
int GetPath(HDC hdc, POINT* pts, BYTE* types, int count) {
    DcImpl* dc = Dc(hdc);
    if (!dc || !dc->path.closed)
        return -1;
    int n = int(dc->path.pts.size());
    if (count == 0)
        return n;
    if (count < n || !pts || !types)
        return -1;
    for (int i = 0; i < n; ++i) {
        pts[i] = ToLogical(dc, dc->path.pts[size_t(i)]);
        types[i] = dc->path.types[size_t(i)];
    }
    return n;
}
