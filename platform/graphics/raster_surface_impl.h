// The raster surface's own state and the helpers its drawing shares (private to the surface's
// files: raster_surface.cpp keeps the surface, raster_surface_draw.cpp draws each call).
#pragma once

#include "platform/graphics/direct_lines.h"
#include "platform/graphics/flatten.h"
#include "platform/graphics/gdi_internal.h"
#include "platform/graphics/raster_text.h"
#include "platform/graphics/surface.h"

#include <QtGui/QFont>
#include <QtGui/QFontMetrics>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace platform {

namespace raster {

inline QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

inline COLORREF FromRgb(QRgb v) {
    return RGB(BYTE(qRed(v)), BYTE(qGreen(v)), BYTE(qBlue(v)));
}

// Far coordinates would overflow the rasteriser's fixed point; lines are clipped to a margin
// around the image first (Liang-Barsky), areas clamped.
inline constexpr double kMargin = 64;

inline bool ClipSegment(double& x0, double& y0, double& x1, double& y1, double w, double h) {
    double xmin = -kMargin, ymin = -kMargin, xmax = w + kMargin, ymax = h + kMargin;
    double dx = x1 - x0, dy = y1 - y0, t0 = 0, t1 = 1;
    auto edge = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        double r = q / p;
        if (p < 0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    if (!edge(-dx, x0 - xmin) || !edge(dx, xmax - x0) || !edge(-dy, y0 - ymin) ||
        !edge(dy, ymax - y0))
        return false;
    double nx0 = x0 + t0 * dx, ny0 = y0 + t0 * dy, nx1 = x0 + t1 * dx, ny1 = y0 + t1 * dy;
    x0 = nx0, y0 = ny0, x1 = nx1, y1 = ny1;
    return true;
}

inline int Clamp(LONG v, int limit) {
    return int(std::clamp<LONG>(v, -limit, limit));
}

inline constexpr int kAreaLimit = 1 << 22;

inline QRect GdiRect(const RECT& r, bool inclusiveOutline) {
    int l = Clamp(std::min(r.left, r.right), kAreaLimit),
        rr = Clamp(std::max(r.left, r.right), kAreaLimit);
    int t = Clamp(std::min(r.top, r.bottom), kAreaLimit),
        b = Clamp(std::max(r.top, r.bottom), kAreaLimit);
    // A rectangle excludes its right and bottom edges; Qt's outline covers width + 1 pixels.
    if (inclusiveOutline)
        return QRect(l, t, std::max(0, rr - l - 1), std::max(0, b - t - 1));
    return QRect(l, t, rr - l, b - t);
}

inline QPainter::CompositionMode ModeFor(int rop) {
    switch (rop) {
    case R2_XORPEN:
        return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN:
        return QPainter::RasterOp_NotSourceXorDestination;
    case R2_NOT:
        return QPainter::RasterOp_NotDestination;
    case R2_MASKPEN:
        return QPainter::RasterOp_SourceAndDestination;
    case R2_MERGEPEN:
        return QPainter::RasterOp_SourceOrDestination;
    case R2_NOTMASKPEN:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_NOTMERGEPEN:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN:
        return QPainter::RasterOp_NotSourceAndDestination;
    case R2_MASKPENNOT:
        return QPainter::RasterOp_SourceAndNotDestination;
    case R2_MERGENOTPEN:
        return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT:
        return QPainter::RasterOp_SourceOrNotDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

inline COLORREF RopColour(int rop, COLORREF c) {
    switch (rop) {
    case R2_BLACK:
        return 0;
    case R2_WHITE:
        return 0xFFFFFF;
    case R2_NOTCOPYPEN:
        return ~c & 0xFFFFFF;
    default:
        return c;
    }
}

inline QVector<qreal> DashPattern(int style, int width) {
    QVector<qreal> p;
    switch (style & PS_STYLE_MASK) {
    case PS_DASH:
        p = {18, 6};
        break;
    case PS_DOT:
        p = {3, 3};
        break;
    case PS_DASHDOT:
        p = {9, 6, 3, 6};
        break;
    case PS_DASHDOTDOT:
        p = {9, 3, 3, 3, 3, 3};
        break;
    case PS_ALTERNATE:
        p = {1, 1};
        break;
    default:
        return p;
    }
    if (width > 1)
        for (qreal& v : p)
            v = std::max<qreal>(1, v / width);
    return p;
}

} // namespace raster

// Only the surface's own files see this header.
using namespace raster;

struct RasterSurface::Impl {
    QImage image;
    // A surface of its own takes its pixels when first drawn on or read: a window's is made
    // and resized before anything is drawn on it, and each fresh image of a window's size
    // costs a page fault every 4 KB and a fill.
    bool pending = false;
    int pendingWidth = 1, pendingHeight = 1;
    COLORREF pendingFill = 0;
    // Whether the call fills every pixel with one colour (FillRect ignores the raster
    // operation) through a clip, if any, that leaves the whole surface open.
    bool FillsWhole(const GdiCall& c, const DrawState& s) const {
        if (c.op != GdiOp::FillRect || c.nullBrush || s.rop == R2_NOP)
            return false;
        auto covers = [this](const RECT& r) {
            return std::min(r.left, r.right) <= 0 && std::min(r.top, r.bottom) <= 0 &&
                   std::max(r.left, r.right) >= pendingWidth &&
                   std::max(r.top, r.bottom) >= pendingHeight;
        };
        return covers(c.rect) && (!s.clip || (s.clip->size() == 1 && covers(s.clip->front())));
    }
    void Materialize() {
        if (!pending)
            return;
        pending = false;
        if (readied.size() == QSize(pendingWidth, pendingHeight))
            image = std::move(readied);
        else
            image = QImage(pendingWidth, pendingHeight, QImage::Format_RGB32);
        readied = QImage();
        image.fill(ToQColor(pendingFill));
    }
    // Pixels made ahead for a surface still pending, their pages being faulted in.
    QImage readied;
    std::unique_ptr<QPainter> painter;
    bool flip = false;
    // The state the line fields below were worked out for. The generation leaves out the pen
    // and brush (a paint selects them and back for every path): they are compared by value.
    const void* owner = nullptr;
    ULONGLONG generation = 0;
    struct Selected {
        int penStyle, penWidth;
        COLORREF penColour;
        UINT brushStyle;
        COLORREF brushColour;
        int brushHatch;
        static Selected Of(const DrawState& s) {
            return Selected{s.penStyle,   s.penWidth,    s.penColour,
                            s.brushStyle, s.brushColour, s.brushHatch};
        }
        bool SamePen(const Selected& o) const {
            return penStyle == o.penStyle && penWidth == o.penWidth && penColour == o.penColour;
        }
        bool SameBrush(const Selected& o) const {
            return brushStyle == o.brushStyle && brushColour == o.brushColour &&
                   brushHatch == o.brushHatch;
        }
    };
    Selected selected{};
    // The state the painter's pen, brush, modes, clip and font were set for: lines written
    // straight into the pixels never need them, so they are set only for painter calls.
    const void* painterOwner = nullptr;
    ULONGLONG painterGeneration = 0;
    Selected painterSelected{};
    bool nothing = false; // the current state draws nothing (empty clip or R2_NOP)
    int rop = R2_COPYPEN;

    // What the painter has now, so that unchanged clips and fonts are not set again.
    std::vector<RECT> clipRects;
    bool clipSet = false;
    bool clipKnown = false; // false: whatever the painter has, set it again
    LOGFONTW fontApplied{};
    bool fontSet = false;

    // The pen, brush, background and mode the painter has now; stateKnown false: set them all.
    struct PenKey {
        int style, width;
        COLORREF colour;
        bool operator==(const PenKey& o) const {
            return style == o.style && width == o.width && colour == o.colour;
        }
    };
    bool stateKnown = false;
    PenKey penApplied{}, brushApplied{};
    int bkModeApplied = 0, ropApplied = 0;
    COLORREF bkColourApplied = 0;

    static bool SameRects(const std::vector<RECT>& a, const std::vector<RECT>& b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].left != b[i].left || a[i].top != b[i].top || a[i].right != b[i].right ||
                a[i].bottom != b[i].bottom)
                return false;
        return true;
    }

    QPainter& P() {
        FinishLines();
        if (!painter) {
            clipKnown = false;
            fontSet = false;
            stateKnown = false;
            painter = std::make_unique<QPainter>(&image);
            painter->setRenderHint(QPainter::Antialiasing, false);
            painter->setRenderHint(QPainter::TextAntialiasing, false);
            if (flip)
                painter->setTransform(QTransform(1, 0, 0, -1, 0, image.height()));
            painterOwner = nullptr;
            // Beginning to paint may give the image pixels of its own.
            owner = nullptr;
            target.bits = const_cast<uchar*>(image.constBits());
        }
        return *painter;
    }

    // One-pixel solid lines in copy or XOR mode, wholly inside the image and the clip, are
    // written straight into the pixels with the painter's own stepping: a painter call per
    // short line costs several times the line. Whole calls of such lines are queued, and
    // written before anything else touches the pixels.
    bool directLines = true;
    bool direct = false; // the current state may write lines straight into the pixels

    // A box holding every pixel drawn since the surface was made: a thread's part of a paint
    // is laid over the window through it, and a design seldom fills the whole window.
    QRect drawn;
    bool drawnAll = false;
    void DrewAll() { drawnAll = true; }
    // The box of a call's points, looked at once: it tells both what DrewLines notes and
    // whether every point lies inside the target.
    struct Box {
        LONG l, t, r, b;
    };
    static Box BoxOf(const POINT* pts, int count) {
        Box x{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
        for (int i = 1; i < count; ++i) {
            x.l = std::min(x.l, pts[i].x), x.r = std::max(x.r, pts[i].x);
            x.t = std::min(x.t, pts[i].y), x.b = std::max(x.b, pts[i].y);
        }
        return x;
    }
    bool Inside(const Box& x) const {
        return x.l >= target.left && x.r <= target.right && x.t >= target.top &&
               x.b <= target.bottom;
    }
    // Thin lines keep within the box of their points and curves within that of their
    // control points; a pixel more on each side covers the rounding. Null: a call without points.
    void DrewLines(const Box* x) {
        if (drawnAll)
            return;
        // Only pixels of someone else's are laid over another surface: a window's own lines
        // are not worth the look at each point.
        if (!direct || !x || queueable) {
            DrewAll();
            return;
        }
        drawn |= QRect(QPoint(Clamp(x->l, kAreaLimit) - 1, Clamp(x->t, kAreaLimit) - 1),
                       QPoint(Clamp(x->r, kAreaLimit) + 1, Clamp(x->b, kAreaLimit) + 1));
    }
    // Drawing under (see DrawUnder): the current article's colour and the pixels it set.
    struct Under {
        bool on = false;
        bool refused = false;
        bool coloured = false;
        uint32_t colour = 0;
        std::vector<uint32_t*> set;
    } under;

    void DrawUnder(const GdiCall& c, const DrawState& s) {
        if (under.refused)
            return;
        Materialize();
        Apply(s);
        if (nothing)
            return;
        const BYTE* types = nullptr;
        switch (c.op) {
        case GdiOp::LineTo:
        case GdiOp::Polyline:
        case GdiOp::PolylineTo:
            types = RunTypes(c.count, PT_LINETO);
            break;
        case GdiOp::PolyBezier:
        case GdiOp::PolyBezierTo:
            types = RunTypes(c.count, PT_BEZIERTO);
            break;
        case GdiOp::PolyDraw:
            types = c.types;
            break;
        default:
            break;
        }
        bool fits = types && direct && !target.xorMode &&
                    (!under.coloured || target.colour == under.colour);
        const Box box = fits && c.count > 0 ? BoxOf(c.pts, c.count) : Box{};
        if (fits && c.count > 0)
            fits = Inside(box);
        if (!fits) {
            under.refused = true;
            return;
        }
        under.coloured = true;
        under.colour = target.colour;
        DrewLines(c.count > 0 ? &box : nullptr);
        detail::DirectRunUnder(target, c.pts, types, c.count, under.set);
    }

    detail::DirectTarget target;
    // Only an image of the surface's own: pixels of someone else's may be read behind its back.
    bool queueable = true;
    detail::DirectLineQueue queue;

    void FinishLines() {
        if (!queue.Empty() || queued)
            queue.Finish();
        queued = false;
    }
    bool queued = false;

    bool DirectSegment(POINT a, POINT b) { return detail::DirectSegment(target, a, b); }

    // Types that make a run of lines or curves read as PolyDraw's.
    std::vector<BYTE> runTypes;
    const BYTE* RunTypes(int count, BYTE type) {
        runTypes.assign(size_t(std::max(count, 1)), type);
        runTypes[0] = PT_MOVETO;
        return runTypes.data();
    }

    // Queues the call when every point of it can be written directly (inside: every point lies
    // inside the target).
    bool Queue(const POINT* pts, const BYTE* types, int count, bool inside) {
        if (!direct || !queueable || count < 2 || !inside)
            return false;
        queue.Add(target, pts, types, count);
        queued = true;
        return true;
    }

    // Writes the call at once when every point of it can be written directly: a surface that
    // cannot queue still steps a path's lines without a call for each.
    bool WriteNow(const POINT* pts, const BYTE* types, int count, bool inside) {
        if (!direct || count < 2 || !inside)
            return false;
        FinishLines();
        detail::DirectRun(target, pts, types, count);
        return true;
    }

    void End() {
        FinishLines();
        painter.reset();
        owner = nullptr;
        painterOwner = nullptr;
    }

    // An image put down whole through the call's clip; the painter's state is set again after.
    void DrawImage(const DrawState& s, QPoint at, const QImage& picture,
                   QPainter::CompositionMode mode) {
        QPainter& q = P();
        Invalidate();
        clipKnown = false; // a clip of its own
        q.setCompositionMode(mode);
        if (s.clip) {
            QRegion region;
            for (const RECT& r : *s.clip)
                region += GdiRect(r, false);
            q.setClipRegion(region);
        } else {
            q.setClipping(false);
        }
        q.drawImage(at, picture);
    }

    // The painter's state was changed behind Painter's back: the next call sets everything.
    void Invalidate() {
        owner = nullptr;
        painterOwner = nullptr;
        stateKnown = false;
    }

    // What every call needs: whether it draws at all, and how lines are written.
    void Apply(const DrawState& s) {
        const Selected now = Selected::Of(s);
        if (owner == s.owner && generation == s.generation && selected.SamePen(now))
            return;
        owner = s.owner;
        generation = s.generation;
        selected = now;
        rop = s.rop;
        nothing = s.rop == R2_NOP || (s.clip && s.clip->empty());
        int style = s.penStyle & PS_STYLE_MASK;
        const bool thinSolid =
            style == PS_SOLID && (s.penStyle & PS_TYPE_MASK) != PS_GEOMETRIC && s.penWidth <= 1;
        direct = directLines && thinSolid && !flip && image.format() == QImage::Format_RGB32 &&
                 (s.rop == R2_COPYPEN || s.rop == R2_XORPEN) && (!s.clip || s.clip->size() == 1);
        if (direct) {
            target.xorMode = s.rop == R2_XORPEN;
            const COLORREF c = s.penColour;
            const uint32_t rgb =
                uint32_t(GetRValue(c)) << 16 | uint32_t(GetGValue(c)) << 8 | uint32_t(GetBValue(c));
            target.colour = target.xorMode ? rgb : 0xFF000000u | rgb;
            target.bits = const_cast<uchar*>(image.constBits());
            target.stride = image.bytesPerLine();
            target.left = 0, target.top = 0;
            target.right = image.width() - 1, target.bottom = image.height() - 1;
            if (s.clip) {
                const RECT& r = s.clip->front();
                target.left = std::max(target.left, Clamp(r.left, kAreaLimit));
                target.top = std::max(target.top, Clamp(r.top, kAreaLimit));
                target.right = std::min(target.right, Clamp(r.right, kAreaLimit) - 1);
                target.bottom = std::min(target.bottom, Clamp(r.bottom, kAreaLimit) - 1);
            }
        }
    }

    // The painter with the pen, brush, modes, clip and font of the state.
    QPainter& Painter(const DrawState& s) {
        QPainter& p = P();
        const Selected now = Selected::Of(s);
        if (painterOwner == s.owner && painterGeneration == s.generation &&
            painterSelected.SamePen(now) && painterSelected.SameBrush(now))
            return p;
        painterOwner = s.owner;
        painterGeneration = s.generation;
        painterSelected = now;
        const int style = s.penStyle & PS_STYLE_MASK;
        // Pens, brushes and modes go to the painter only when they differ from what it has:
        // each set costs a state change in the paint engine, and most drawing changes one colour.
        const bool geometric = (s.penStyle & PS_TYPE_MASK) == PS_GEOMETRIC || s.penWidth > 1;
        const PenKey penKey{style == PS_NULL ? -1 : s.penStyle, geometric ? s.penWidth : 0,
                            RopColour(s.rop, s.penColour)};
        if (!stateKnown || !(penKey == penApplied)) {
            p.setPen(MakePen(s, style, geometric));
            penApplied = penKey;
        }
        const PenKey brushKey{int(s.brushStyle), s.brushStyle == BS_HATCHED ? s.brushHatch : 0,
                              RopColour(s.rop, s.brushColour)};
        if (!stateKnown || !(brushKey == brushApplied)) {
            if (s.brushStyle == BS_NULL) {
                p.setBrush(Qt::NoBrush);
            } else if (s.brushStyle == BS_HATCHED) {
                static const Qt::BrushStyle hatch[] = {Qt::HorPattern,   Qt::VerPattern,
                                                       Qt::FDiagPattern, Qt::BDiagPattern,
                                                       Qt::CrossPattern, Qt::DiagCrossPattern};
                p.setBrush(QBrush(ToQColor(RopColour(s.rop, s.brushColour)),
                                  hatch[std::clamp(s.brushHatch, 0, 5)]));
            } else {
                p.setBrush(QBrush(ToQColor(RopColour(s.rop, s.brushColour))));
            }
            brushApplied = brushKey;
        }
        if (!stateKnown || s.bkMode != bkModeApplied) {
            p.setBackgroundMode(s.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode);
            bkModeApplied = s.bkMode;
        }
        if (!stateKnown || s.bkColour != bkColourApplied) {
            p.setBackground(QBrush(ToQColor(s.bkColour)));
            bkColourApplied = s.bkColour;
        }
        if (!stateKnown || s.rop != ropApplied) {
            p.setCompositionMode(ModeFor(s.rop));
            ropApplied = s.rop;
        }
        stateKnown = true;
        // Clip and font change far less often than pens and brushes: they are set again
        // only when they differ from what the painter already has.
        const bool clipped = s.clip != nullptr;
        if (!clipKnown || clipped != clipSet || (clipped && !SameRects(*s.clip, clipRects))) {
            if (clipped) {
                QRegion region;
                for (const RECT& r : *s.clip)
                    region += QRect(Clamp(r.left, kAreaLimit), Clamp(r.top, kAreaLimit),
                                    Clamp(r.right, kAreaLimit) - Clamp(r.left, kAreaLimit),
                                    Clamp(r.bottom, kAreaLimit) - Clamp(r.top, kAreaLimit));
                p.setClipRegion(region);
                clipRects = *s.clip;
            } else {
                p.setClipping(false);
                clipRects.clear();
            }
            clipSet = clipped;
            clipKnown = true;
        }
        if (s.font && (!fontSet || std::memcmp(&fontApplied, s.font, sizeof fontApplied) != 0)) {
            detail::EnsureGuiApplication();
            p.setFont(detail::ToQFont(s.font));
            fontApplied = *s.font;
            fontSet = true;
        }
        return p;
    }

    static QPen MakePen(const DrawState& s, int style, bool geometric) {
        if (style == PS_NULL)
            return QPen(Qt::NoPen);
        QPen pen(ToQColor(RopColour(s.rop, s.penColour)));
        if (geometric) {
            pen.setWidth(std::max(1, s.penWidth));
            int cap = s.penStyle & PS_ENDCAP_MASK, join = s.penStyle & PS_JOIN_MASK;
            pen.setCapStyle(cap == PS_ENDCAP_FLAT     ? Qt::FlatCap
                            : cap == PS_ENDCAP_SQUARE ? Qt::SquareCap
                                                      : Qt::RoundCap);
            pen.setJoinStyle(join == PS_JOIN_BEVEL   ? Qt::BevelJoin
                             : join == PS_JOIN_MITER ? Qt::MiterJoin
                                                     : Qt::RoundJoin);
        } else {
            pen.setWidth(0);
            pen.setCapStyle(Qt::FlatCap);
        }
        // A pen made by CreatePen wider than one pixel is solid whatever its style.
        bool dashed = (s.penStyle & PS_TYPE_MASK) == PS_GEOMETRIC || s.penWidth <= 1;
        QVector<qreal> dashes = dashed ? DashPattern(s.penStyle, s.penWidth) : QVector<qreal>();
        if (!dashes.isEmpty())
            pen.setDashPattern(dashes);
        return pen;
    }

    void Segment(const DrawState& s, POINT a, POINT b) {
        if (direct && DirectSegment(a, b))
            return;
        double x0 = a.x, y0 = a.y, x1 = b.x, y1 = b.y;
        bool inRange = std::abs(a.x) < 30000 && std::abs(a.y) < 30000 && std::abs(b.x) < 30000 &&
                       std::abs(b.y) < 30000;
        QPainter& p = Painter(s);
        if (inRange) {
            // One painter call per line: several lines in one call are stepped as one
            // stroke, which adds pixels between them.
            p.drawLine(QPoint(a.x, a.y), QPoint(b.x, b.y));
            return;
        }
        if (!ClipSegment(x0, y0, x1, y1, image.width(), image.height()))
            return;
        p.drawLine(QPointF(std::round(x0), std::round(y0)),
                   QPointF(std::round(x1), std::round(y1)));
    }

    // The cubic from start through the three points, flattened as paths flatten it.
    void Curve(const DrawState& s, POINT start, const POINT* pts) {
        POINT last = start;
        detail::FlattenBezierTo(start, pts[0], pts[1], pts[2], [&](POINT pt) {
            Segment(s, last, pt);
            last = pt;
        });
    }

    // Fills that ignore the pen's raster operation (FillRect, FrameRect, FillRgn, SetPixel).
    void PlainFill(const QRect& r, COLORREF c) {
        QPainter& p = P();
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.fillRect(r, ToQColor(c));
        p.setCompositionMode(ModeFor(rop));
    }

    void AddPath(QPainterPath& path, const GdiCall& c) {
        POINT last{0, 0};
        for (int i = 0; i < c.count;) {
            BYTE t = c.types[i] & ~PT_CLOSEFIGURE;
            auto q = [](POINT pt) {
                return QPointF(Clamp(pt.x, kAreaLimit), Clamp(pt.y, kAreaLimit));
            };
            if (t == PT_BEZIERTO && i + 2 < c.count) {
                struct Ctx {
                    QPainterPath* path;
                } ctx{&path};
                FlattenBezier(
                    last, c.pts[i], c.pts[i + 1], c.pts[i + 2],
                    [](void* x, POINT pt) {
                        static_cast<Ctx*>(x)->path->lineTo(Clamp(pt.x, kAreaLimit),
                                                           Clamp(pt.y, kAreaLimit));
                    },
                    &ctx);
                last = c.pts[i + 2];
                if (c.types[i + 2] & PT_CLOSEFIGURE)
                    path.closeSubpath();
                i += 3;
                continue;
            }
            if (t == PT_MOVETO)
                path.moveTo(q(c.pts[i]));
            else
                path.lineTo(q(c.pts[i]));
            last = c.pts[i];
            if (c.types[i] & PT_CLOSEFIGURE)
                path.closeSubpath();
            ++i;
        }
    }
};

} // namespace platform
