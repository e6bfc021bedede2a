/*
 * Device context that maps logical to device coordinates itself, from its own map mode, viewport
 * origin and window and viewport extents; GDI's own mapping is never set here. Every drawing call
 * maps its points through LPtoDP or MapPoint, and a map mode of 0 leaves points as they are. Lines
 * end in DeviceLineTo, which draws long ones in pieces. PolylineTo, PolyDraw and Outline batch
 * lines that fit whole into single GDI calls, but only for the plain context types that
 * PlainLineTo names; the other types send each point through their own virtual LineTo. It also
 * keeps created pens and brushes by key, and its path calls act only while DRAW_PATHS is in the
 * draw mode.
 */
#include "pivora/jox_dc.h"

#include "pivora/framework/jox_window_dc.h"
#include "pivora/jox_client_dc.h"
#include "pivora/jox_paint_dc.h"
#include "pivora/plane_geometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <typeinfo>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CJoxDC, CDC)

namespace {

// Beyond this many device units a line is drawn in pieces, and only points inside the 16-bit
// range are drawn to at all: old device paths wrap coordinates outside it.
constexpr int64_t kPieceLength = 4000;

bool In16Bit(LONG v) {
    // The range is inclusive: 32767 passes and 32768 fails.
    return v >= -32768 && v <= 32767;
}

// Whether a line from cur to p goes down whole, as LineTo would draw it: short, and ending inside
// the 16-bit range.
bool WholeLine(const POINT& cur, const POINT& p) {
    // The differences are taken in 64 bits, so points at opposite LONG extremes cannot overflow.
    // For example, from (0,0) a line to (4000,-4000) is whole, but one to (4001,0) or to (0,40000)
    // is not.
    const int64_t dx = std::llabs(int64_t(cur.x) - p.x), dy = std::llabs(int64_t(cur.y) - p.y);
    return dx <= kPieceLength && dy <= kPieceLength && In16Bit(p.x) && In16Bit(p.y);
}

} // namespace

CJoxDC::CJoxDC() = default;

CJoxDC::~CJoxDC() = default;

// Kept pens and brushes ---------------------------------------------------------------------------
// Deleted with the context; one still selected goes when the context lets it go.

CPen* CJoxDC::KeptPen(int style, int width, COLORREF colour) {
    // Lookup goes from the recent list, to the map keyed by style, width and colour, to creating a
    // new pen. The result is nullptr when the map already holds kMaxKept pens or CreatePen fails,
    // so callers must handle null.
    const PenKey key{style, width, colour};
    // Articles side by side often share a pen: the last ones are known without the hash.
    if (CPen* recent = m_recentPens.Find(key))
        return recent;
    CPen* found = nullptr;
    if (auto it = m_keptPens.find(key); it != m_keptPens.end()) {
        found = it->second.get();
    } else {
        // A full map evicts nothing: keys already held are still found, and only new keys fail.
        if (m_keptPens.size() >= kMaxKept)
            return nullptr;
        auto pen = std::make_unique<CPen>();
        if (!pen->CreatePen(style, width, colour))
            return nullptr;
        // The map owns the pen, so the pointer handed out stays valid while the entry stays in the
        // map.
        found = m_keptPens.emplace(key, std::move(pen)).first->second.get();
    }
    // Map hits are recorded too, so the next identical request is answered from the recent list.
    m_recentPens.Keep(key, found);
    return found;
}

CBrush* CJoxDC::KeptBrush(COLORREF colour) {
    // Same scheme as KeptPen, keyed only by colour, with solid brushes and the same kMaxKept cap.
    if (CBrush* recent = m_recentBrushes.Find(colour))
        return recent;
    CBrush* found = nullptr;
    if (auto it = m_keptBrushes.find(colour); it != m_keptBrushes.end()) {
        found = it->second.get();
    } else {
        if (m_keptBrushes.size() >= kMaxKept)
            return nullptr;
        auto brush = std::make_unique<CBrush>();
        if (!brush->CreateSolidBrush(colour))
            return nullptr;
        found = m_keptBrushes.emplace(colour, std::move(brush)).first->second.get();
    }
    m_recentBrushes.Keep(colour, found);
    return found;
}

// Mapping ---------------------------------------------------------------------------------------

CJoxDC::DrawingState CJoxDC::GetDrawingState() const {
    // Only this class's own mapping, options, clip and back colour are captured. GDI selections
    // and the current position are not, and SetDrawingState writes back exactly these fields.
    return DrawingState{m_drawMode,    m_drawOptions, m_mapMode, m_viewportOrg,
                        m_viewportExt, m_windowExt,   m_clip,    m_backColour};
}

void CJoxDC::SetDrawingState(const DrawingState& s) {
    m_drawMode = s.drawMode;
    m_drawOptions = s.drawOptions;
    m_mapMode = s.mapMode;
    m_viewportOrg = s.viewportOrg;
    m_viewportExt = s.viewportExt;
    m_windowExt = s.windowExt;
    m_clip = s.clip;
    m_backColour = s.backColour;
}

int CJoxDC::SetMapMode(int mode) {
    // Only the field changes: a nonzero mode switches on this class's mapping in LPtoDP and
    // DPtoLP, and GDI's map mode is left alone.
    int old = m_mapMode;
    m_mapMode = mode;
    return old;
}

CPoint CJoxDC::SetViewportOrg(int x, int y) {
    m_viewportOrg = CPoint(x, y);
    // Unlike CDC::SetViewportOrg, this returns the new origin, not the previous one.
    return m_viewportOrg;
}

CSize CJoxDC::SetViewportExt(int cx, int cy) {
    m_viewportExt = CSize(cx, cy);
    // One scale for both axes: the side that gives the smaller scale wins.
    fnMakeSizeSimilar(m_viewportExt, m_windowExt, false);
    return m_viewportExt;
}

CSize CJoxDC::SetWindowExt(int cx, int cy) {
    m_windowExt = CSize(cx, cy);
    return m_windowExt;
}

void CJoxDC::RefreshScales() const {
    // The per-axis scales are built from viewport-to-window extent ratios, along with the extents
    // they came from. They sit in members a const method can write, so const mapping calls can
    // refresh them.
    m_scales.viewportExt = m_viewportExt;
    m_scales.windowExt = m_windowExt;
    m_scales.x = CScaleDivide(m_viewportExt.cx, m_windowExt.cx);
    m_scales.y = CScaleDivide(m_viewportExt.cy, m_windowExt.cy);
}

void CJoxDC::MapPoint(LONG& x, LONG& y) const {
    const Scales& s = CurrentScales();
    // Device coordinate is the scaled logical one plus the viewport origin; DPtoLP undoes this by
    // taking off the origin before dividing.
    x = s.x(x) + m_viewportOrg.x;
    y = s.y(y) + m_viewportOrg.y;
}

void CJoxDC::LPtoDP(POINT* pts, int count) const {
    // Null arrays are ignored, and a count of zero or less maps nothing.
    if (m_mapMode == 0 || !pts)
        return;
    for (int i = 0; i < count; ++i)
        MapPoint(pts[i].x, pts[i].y);
}

void CJoxDC::LPtoDP(int& x, int& y) const {
    if (m_mapMode == 0)
        return;
    MapPoint(x, y);
}

void CJoxDC::LPtoDP(SIZE* size) const {
    if (m_mapMode == 0 || !size)
        return;
    // Sizes use absolute extents, so the negative viewport height set in ZoomExtents still gives a
    // positive size. MulDiv rounds, uses a 64-bit intermediate, and returns -1 when the window
    // extent is zero.
    size->cx = MulDiv(size->cx, std::abs(m_viewportExt.cx), std::abs(m_windowExt.cx));
    size->cy = MulDiv(size->cy, std::abs(m_viewportExt.cy), std::abs(m_windowExt.cy));
}

void CJoxDC::DPtoLP(POINT* pts, int count) const {
    if (m_mapMode == 0 || !pts)
        return;
    for (int i = 0; i < count; ++i) {
        // Signs are kept here, so a flipped axis flips back. For example, device x 20 with origin
        // 10, window extent 100 and viewport extent 200 gives (20-10)*100/200 = 5.
        pts[i].x = MulDiv(pts[i].x - m_viewportOrg.x, m_windowExt.cx, m_viewportExt.cx);
        pts[i].y = MulDiv(pts[i].y - m_viewportOrg.y, m_windowExt.cy, m_viewportExt.cy);
    }
}

void CJoxDC::DPtoLP(SIZE* size) const {
    if (m_mapMode == 0 || !size)
        return;
    size->cx = MulDiv(size->cx, std::abs(m_windowExt.cx), std::abs(m_viewportExt.cx));
    size->cy = MulDiv(size->cy, std::abs(m_windowExt.cy), std::abs(m_viewportExt.cy));
}

void CJoxDC::ZoomExtents(CRect& deviceRect, CWindow& docWindow) {
    // The mapping is reset to a known state before it is fitted to the document window.
    m_viewportOrg = CPoint(0, 0);
    m_windowExt = CSize(640, 480);
    m_viewportExt = CSize(640, 480);
    m_mapMode = 1;
    SetWindowExt(docWindow.x2 - docWindow.x1, docWindow.y2 - docWindow.y1);
    // The viewport height is negated so that logical y grows upward on screen; SetViewportExt then
    // evens out the two scales.
    SetViewportExt(deviceRect.Width() - 4, -(deviceRect.Height() - 4));
    SetViewportOrg(0, 0);
    // The window's left and top (y up) as a point, and its size.
    CPoint corner(-docWindow.x1, -docWindow.y2);
    // With the origin still zero, mapping the negated corner gives exactly the origin that puts
    // the window's left-top corner (x1, y2) at device (0,0).
    LPtoDP(corner);
    CSize size(docWindow.x2 - docWindow.x1, docWindow.y2 - docWindow.y1);
    LPtoDP(&size);
    // The drawing is centred on each axis where it comes out smaller than the device rectangle.
    // For example, a width of 800 and a mapped width of 600 give an offset of 100.
    int offsetX = size.cx < deviceRect.Width() ? (deviceRect.Width() - size.cx) / 2 : 0;
    int offsetY = size.cy < deviceRect.Height() ? (deviceRect.Height() - size.cy) / 2 : 0;
    SetViewportOrg(corner.x + offsetX, corner.y + offsetY);
    m_mapMode = 1;
}

// Objects --------------------------------------------------------------------------------------

CGdiObject* CJoxDC::SelectStockObject(int index) {
    return CDC::SelectStockObject(index);
}

CFont* CJoxDC::SelectObject(CFont* font) {
    return CDC::SelectObject(font);
}

CGdiObject* CJoxDC::SelectObject(CGdiObject* obj) {
    // This selects by raw handle, and the result comes back through FromHandle, which may give
    // MFC's temporary wrapper. Do not keep that wrapper beyond the current message.
    return CGdiObject::FromHandle(CDC::SelectObject(obj ? obj->m_hObject : HGDIOBJ(nullptr)));
}

CBitmap* CJoxDC::SelectObject(CBitmap* bitmap) {
    return static_cast<CBitmap*>(
        CGdiObject::FromHandle(CDC::SelectObject(bitmap ? bitmap->m_hObject : HGDIOBJ(nullptr))));
}

int CJoxDC::SelectObject(CRgn* rgn) {
    return CDC::SelectObject(rgn);
}

CBrush* CJoxDC::SelectObject(CBrush* brush) {
    return CDC::SelectObject(brush);
}

CPen* CJoxDC::SelectObject(CPen* pen) {
    return CDC::SelectObject(pen);
}

// Paths ------------------------------------------------------------------------------------------

BOOL CJoxDC::AbortPath() {
    // With DRAW_PATHS off, each path call reports success and does nothing, so drawing code can
    // call the path functions without checking the mode.
    return (m_drawMode & DRAW_PATHS) ? CDC::AbortPath() : 1;
}
BOOL CJoxDC::BeginPath() {
    return (m_drawMode & DRAW_PATHS) ? CDC::BeginPath() : 1;
}
BOOL CJoxDC::EndPath() {
    return (m_drawMode & DRAW_PATHS) ? CDC::EndPath() : 1;
}
BOOL CJoxDC::FillPath() {
    return (m_drawMode & DRAW_PATHS) ? CDC::FillPath() : 1;
}
BOOL CJoxDC::StrokeAndFillPath() {
    return (m_drawMode & DRAW_PATHS) ? CDC::StrokeAndFillPath() : 1;
}
BOOL CJoxDC::StrokePath() {
    return (m_drawMode & DRAW_PATHS) ? CDC::StrokePath() : 1;
}

// Drawing ----------------------------------------------------------------------------------------

BOOL CJoxDC::IsCurrentPosition(int x, int y) {
    // GDI's position is in device units, because mapping happens here, so the logical point is
    // mapped before it is compared.
    LPtoDP(x, y);
    CPoint cur = CDC::GetCurrentPosition();
    return cur.x == x && cur.y == y;
}

CPoint CJoxDC::MoveTo(int x, int y) {
    // Moves only map and move the GDI position; piecing and range checks apply to drawing in
    // DeviceLineTo.
    LPtoDP(x, y);
    return CDC::MoveTo(x, y);
}

int CJoxDC::LineTo(int x, int y) {
    LPtoDP(x, y);
    return DeviceLineTo(x, y);
}

bool CJoxDC::PlainLineTo() const {
    // A negative value means not yet known. The check runs on first use, not in the constructor,
    // because typeid(*this) inside a base constructor yields only the base type.
    if (m_plainLineTo < 0) {
        const std::type_info& type = typeid(*this);
        // Only these four exact types count as plain; any other derived type keeps its own LineTo
        // for every point.
        m_plainLineTo = type == typeid(CJoxDC) || type == typeid(CJoxPaintDC) ||
                        type == typeid(CJoxClientDC) || type == typeid(CJoxWindowDC);
    }
    return m_plainLineTo != 0;
}

bool CJoxDC::SelectsByHandle() const {
    if (m_selectsByHandle < 0) {
        const std::type_info& type = typeid(*this);
        // Cached in the same way as PlainLineTo; only CJoxDC and CJoxPaintDC qualify.
        m_selectsByHandle = type == typeid(CJoxDC) || type == typeid(CJoxPaintDC);
    }
    return m_selectsByHandle != 0;
}

void CJoxDC::PolylineTo(const POINT* pts, int count) {
    if (!pts || count <= 0)
        return;
    // A type that is not plain gets each logical point through its virtual LineTo, so its own
    // handling sees every segment.
    if (!PlainLineTo()) {
        for (int i = 0; i < count; ++i)
            LineTo(pts[i].x, pts[i].y);
        return;
    }
    // Lines short enough to go down whole and ending inside the 16-bit range gather into one
    // run; any other line ends the run and goes alone, as LineTo draws it.
    constexpr int kRun = 256;
    POINT run[kRun];
    int n = 0;
    // cur follows where the GDI pen will be after the batched points, so each segment is tested
    // from its true start without asking GDI again.
    CPoint cur = CDC::GetCurrentPosition();
    const bool mapped = m_mapMode != 0;
    for (int i = 0; i < count; ++i) {
        LONG x = pts[i].x, y = pts[i].y;
        if (mapped)
            MapPoint(x, y);
        if (WholeLine(cur, POINT{x, y})) {
            run[n++] = POINT{x, y};
            cur = CPoint(x, y);
            // A full buffer of 256 points is drawn at once and refilled, so any count of points
            // fits.
            if (n == kRun) {
                CDC::PolylineTo(run, n);
                n = 0;
            }
        } else {
            if (n) {
                // The pending run is drawn first so the strokes keep their order.
                CDC::PolylineTo(run, n);
                n = 0;
            }
            DeviceLineTo(x, y);
            // A long line drawn in pieces may end a rounding away from the point.
            cur = CDC::GetCurrentPosition();
        }
    }
    if (n)
        CDC::PolylineTo(run, n);
}

void CJoxDC::PolyDraw(const POINT* pts, const BYTE* types, int count) {
    if (!pts || !types || count <= 0)
        return;
    auto curve = [&](int i) {
        // A curve needs three PT_BEZIERTO entries in a row; a lone or cut-off bezier entry is
        // drawn as a line to its point.
        return types[i] == PT_BEZIERTO && i + 2 < count && types[i + 1] == PT_BEZIERTO &&
               types[i + 2] == PT_BEZIERTO;
    };
    if (!PlainLineTo()) {
        for (int i = 0; i < count; ++i) {
            if (types[i] == PT_MOVETO) {
                MoveTo(pts[i].x, pts[i].y);
            } else if (curve(i)) {
                PolyBezierTo(pts + i, 3);
                i += 2;
            } else {
                LineTo(pts[i].x, pts[i].y);
            }
        }
        return;
    }
    // The outline gathers points and types into buffers and draws them in Flush, where long lines
    // are split out.
    Outline outline(this);
    for (int i = 0; i < count; ++i) {
        if (types[i] == PT_MOVETO) {
            outline.MoveTo(pts[i]);
        } else if (curve(i)) {
            outline.CurveTo(pts[i], pts[i + 1], pts[i + 2]);
            i += 2;
        } else {
            outline.LineTo(pts[i]);
        }
    }
}

// Outlines -----------------------------------------------------------------------------------

CJoxDC::Outline::Outline(CJoxDC* dc) : m_dc(dc), m_plain(dc->PlainLineTo()) {
    // Mapped as LPtoDP maps, with the scales made once: every point of a paint comes through here.
    if (m_plain && dc->m_mapMode != 0) {
        // These are pointers into the context's cached scales, made once so each point needs no
        // further lookup.
        m_scales = &dc->CurrentScales();
        m_origin = dc->m_viewportOrg;
    }
}

void CJoxDC::Outline::Grow(int needed) {
    // Plain outlines write device points into buffers the context shares; the others keep logical
    // points of their own, which Flush sends back through PolyDraw to be mapped.
    std::vector<POINT>& pts = m_plain ? m_dc->m_runPoints : m_logicalPts;
    std::vector<BYTE>& types = m_plain ? m_dc->m_runTypes : m_logicalTypes;
    if (pts.size() < size_t(needed)) {
        // Growth is the largest of the need, double the size and 64. For example, a buffer of 100
        // that must hold 101 points becomes 200.
        const size_t size = std::max({size_t(needed), pts.size() * 2, size_t(64)});
        pts.resize(size);
        types.resize(size);
    }
    // The pointers are taken again after a resize, because resizing may move the storage.
    m_pts = pts.data();
    m_types = types.data();
    m_capacity = int(pts.size());
}

void CJoxDC::Outline::Flush() {
    const int n = std::exchange(m_n, 0);
    // The buffers are looked up again for the next point: a PolyDraw in between may grow them.
    m_capacity = 0;
    if (n == 0)
        return;
    // Logical points go back through CJoxDC::PolyDraw; for a context that is not plain, that means
    // MoveTo, PolyBezierTo and LineTo on each point.
    if (!m_plain) {
        m_dc->PolyDraw(m_pts, m_types, n);
        return;
    }
    // A line LineTo would not draw whole goes alone, as LineTo draws it; the rest go in runs.
    // A run that starts with a move needs no look at the position before it.
    POINT cur = m_types[0] == PT_MOVETO ? m_pts[0] : POINT(m_dc->CDC::GetCurrentPosition());
    int from = 0;
    for (int i = 0; i < n; ++i) {
        const POINT p = m_pts[i];
        // Only PT_LINETO entries are checked. Moves and curve points stay in the run whatever
        // their length, and cur follows them.
        if (m_types[i] == PT_LINETO && !WholeLine(cur, p)) {
            if (i > from)
                m_dc->CDC::PolyDraw(m_pts + from, m_types + from, i - from);
            m_dc->DeviceLineTo(p.x, p.y);
            cur = m_dc->CDC::GetCurrentPosition();
            from = i + 1;
        } else {
            cur = p;
        }
    }
    if (n > from)
        m_dc->CDC::PolyDraw(m_pts + from, m_types + from, n - from);
}

int CJoxDC::DeviceLineTo(int x, int y) {
    CPoint cur = CDC::GetCurrentPosition();
    int64_t dx = std::llabs(int64_t(cur.x) - x), dy = std::llabs(int64_t(cur.y) - y);
    if (dx <= kPieceLength && dy <= kPieceLength) {
        // A short line whose end lies outside the 16-bit range is not drawn. The position still
        // moves there, and 0 is returned.
        if (In16Bit(x) && In16Bit(y))
            return CDC::LineTo(x, y);
        CDC::MoveTo(x, y);
        return 0;
    }
    // The x difference decides whenever it is long, even when y is longer.
    int64_t n = dx > kPieceLength ? dx / kPieceLength + 1 : dy / kPieceLength + 1;
    CLpoint from(cur.x, cur.y), to(x, y), at;
    // The loop makes n+1 LineTo calls, and the first goes to the start itself. For example, dx
    // 10000 gives n = 10000/4000 + 1 = 3, and t runs 0, 1/3, 2/3, 1.
    double step = 1.0 / double(n), t = 0.0;
    for (int64_t i = 0; i <= n; ++i) {
        mid_point(from, to, t, &at);
        CDC::LineTo(at.x, at.y);
        t += step;
    }
    return 1;
}

int CJoxDC::ArcTo(CArc&) {
    return 0;
}

void CJoxDC::SetOrientation(CLpoint&, CLpoint&) {}

BOOL CJoxDC::Polyline(POINT* pts, int count) {
    // The caller's array is mapped in place, so after the call it holds device coordinates.
    LPtoDP(pts, count);
    return CDC::Polyline(pts, count);
}

// The caller's points are const: they are mapped in a copy.
BOOL CJoxDC::PolyBezier(const POINT* pts, int count) {
    if (!pts || count <= 0)
        return CDC::PolyBezier(pts, count);
    std::vector<POINT> mapped(pts, pts + count);
    LPtoDP(mapped.data(), count);
    return CDC::PolyBezier(mapped.data(), count);
}

BOOL CJoxDC::PolyBezierTo(const POINT* pts, int count) {
    if (!pts || count <= 0)
        return CDC::PolyBezierTo(pts, count);
    // A path's segments come one curve (three points) at a time: mapped on the stack.
    constexpr int kOnStack = 24;
    // Up to 24 points are copied into a stack array, and only longer runs use the heap.
    if (count <= kOnStack) {
        POINT mapped[kOnStack];
        std::copy(pts, pts + count, mapped);
        LPtoDP(mapped, count);
        return CDC::PolyBezierTo(mapped, count);
    }
    std::vector<POINT> mapped(pts, pts + count);
    LPtoDP(mapped.data(), count);
    return CDC::PolyBezierTo(mapped.data(), count);
}

BOOL CJoxDC::Ellipse(int l, int t, int r, int b) {
    RECT rc{l, t, r, b};
    // The caller's corners are mapped to device units before GDI draws the figure.
    LPtoDP(&rc);
    return CDC::Ellipse(&rc);
}

BOOL CJoxDC::Rectangle(int l, int t, int r, int b) {
    RECT rc{l, t, r, b};
    LPtoDP(&rc);
    return CDC::Rectangle(&rc);
}

BOOL CJoxDC::RoundRect(int l, int t, int r, int b, int w, int h) {
    RECT rc{l, t, r, b};
    LPtoDP(&rc);
    // Only the rectangle is mapped: the corner width and height w and h pass through in device
    // units.
    return CDC::RoundRect(rc.left, rc.top, rc.right, rc.bottom, w, h);
}

BOOL CJoxDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    POINT p[4] = {{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}};
    // All four points are mapped, both the bounding corners and the radial start and end points.
    LPtoDP(p, 4);
    return CDC::Arc(p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
}

BOOL CJoxDC::Arc(const RECT* rect, POINT start, POINT end) {
    if (!rect)
        return FALSE;
    return Arc(rect->left, rect->top, rect->right, rect->bottom, start.x, start.y, end.x, end.y);
}

void CJoxDC::FillRect(const RECT* rect, CBrush* brush) {
    if (!rect)
        return;
    // The copy leaves the caller's rectangle in logical units.
    RECT rc = *rect;
    LPtoDP(&rc);
    CDC::FillRect(&rc, brush);
}

void CJoxDC::FrameRect(const RECT* rect, CBrush* brush) {
    if (!rect)
        return;
    RECT rc = *rect;
    LPtoDP(&rc);
    CDC::FrameRect(&rc, brush);
}

void CJoxDC::InvertRect(const RECT* rect) {
    if (!rect)
        return;
    RECT rc = *rect;
    LPtoDP(&rc);
    CDC::InvertRect(&rc);
}

void CJoxDC::DrawFocusRect(const RECT* rect) {
    if (!rect)
        return;
    // Unlike FillRect, this draws the rectangle's coordinates as given, unmapped, through CDC
    // directly. It draws with XOR, so drawing it a second time erases it; the pen, background mode
    // and ROP are all restored afterward.
    CPen pen(PS_COSMETIC | PS_ALTERNATE, 1, XorPenColour());
    CPen* oldPen = SelectObject(&pen);
    int oldBk = CDC::SetBkMode(TRANSPARENT);
    int oldRop = CDC::SetROP2(R2_XORPEN);
    const LONG l = rect->left, t = rect->top, r = rect->right, b = rect->bottom;
    // Alternate pixels stay on one parity of x + y, so each side starts on an even sum and the
    // dots of two adjacent sides never meet on one pixel.
    CDC::MoveTo((l + t) % 2 == 1 ? l + 1 : l, t);
    CDC::LineTo(r, t);
    if ((r + t) % 2 == 1)
        CDC::MoveTo(r, t + 1);
    CDC::LineTo(r, b);
    if ((r + b) % 2 == 1)
        CDC::MoveTo(r - 1, b);
    CDC::LineTo(l, b);
    if ((l + b) % 2 == 1)
        CDC::MoveTo(l, b - 1);
    CDC::LineTo(l, t);
    CDC::SetROP2(oldRop);
    CDC::SetBkMode(oldBk);
    SelectObject(oldPen);
}

HBITMAP CJoxDC::CreateBitmapHandle(int width, int height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    // Each row is rounded up to whole 32-bit words: width 10 gives 240 bits, rounded to 256, so 32
    // bytes per row, times the height.
    bi.bmiHeader.biSizeImage = DWORD((((int64_t(width) * 24 + 31) & ~int64_t(31)) / 8) * height);
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(m_hDC, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // A section with no bits pointer is deleted, so the caller gets either null or a usable
    // bitmap, which it then owns.
    if (bmp && !bits) {
        DeleteObject(bmp);
        return nullptr;
    }
    return bmp;
}
