// The raster surface's drawing of each call: thin lines straight into the pixels where they
// can be, everything else through the painter.
#include "platform/graphics/raster_surface_impl.h"

namespace platform {

void RasterSurface::Draw(const GdiCall& c, const DrawState& s) {
    Impl& m = *m_impl;
    switch (c.op) {
    // These calls change no pixel, so they return before any state is applied or any area is
    // marked drawn.
    case GdiOp::MoveTo:
    case GdiOp::BeginPath:
    case GdiOp::EndPath:
    case GdiOp::AbortPath:
        return;
    default:
        break;
    }
    if (m.under.on) {
        // In under mode, every other call goes to DrawUnder instead of the paths below.
        m.DrawUnder(c, s);
        return;
    }
    // A window's background erased whole before anything is drawn on it leaves the surface one
    // colour: a window under others never needs pixels of its own.
    if (m.pending && m.FillsWhole(c, s)) {
        // The call's colour becomes the one colour of the still-pending surface, and the whole
        // surface counts as drawn.
        m.pendingFill = c.colour;
        m.DrewAll();
        return;
    }
    // Nor does a fill of any part in the colour it already is (a fill ignores the raster
    // operation): an erase of what is left of a blank window changes no pixel.
    if (m.pending && !c.nullBrush && (c.op == GdiOp::FillRect || c.op == GdiOp::FillRgn) &&
        c.colour == m.pendingFill) {
        // The surface still counts as drawn everywhere, so DrawnBox reports its full size.
        m.DrewAll();
        return;
    }
    m.Materialize();
    m.Apply(s);
    // Apply can set nothing, in which case this call draws nothing at all.
    if (m.nothing)
        return;
    // Whether every point lies inside the target, from the box DrewLines notes: a paint hands
    // down thousands of short runs, and each look at their points costs.
    bool inside = false;
    switch (c.op) {
    case GdiOp::LineTo:
    case GdiOp::Polyline:
    case GdiOp::PolylineTo:
    case GdiOp::PolyBezier:
    case GdiOp::PolyBezierTo:
    case GdiOp::PolyDraw:
        // A bounding box is worked out only when direct is set. Otherwise, or with no points, the
        // lines are noted without one.
        if (m.direct && c.count > 0) {
            const Impl::Box box = Impl::BoxOf(c.pts, c.count);
            inside = m.Inside(box);
            m.DrewLines(&box);
        } else {
            m.DrewLines(nullptr);
        }
        break;
    default:
        m.DrewAll();
        break;
    }
    switch (c.op) {
    case GdiOp::LineTo:
    case GdiOp::Polyline:
    case GdiOp::PolylineTo:
        // A run needs at least two points to make a segment.
        if (c.count < 2)
            return;
        if (const BYTE* types = m.RunTypes(c.count, PT_LINETO);
            m.Queue(c.pts, types, c.count, inside) || m.WriteNow(c.pts, types, c.count, inside))
            return;
        // Whatever is queued is finished first, so the painter's segments land after earlier
        // direct lines.
        m.FinishLines();
        for (int i = 1; i < c.count; ++i)
            m.Segment(s, c.pts[i - 1], c.pts[i]);
        return;
    // Lines and curves need the painter only for the lines that cannot be written directly.
    case GdiOp::PolyBezier:
    case GdiOp::PolyBezierTo:
        // A Bezier run needs a start point plus three per curve.
        if (c.count >= 4)
            if (const BYTE* types = m.RunTypes(c.count, PT_BEZIERTO);
                m.Queue(c.pts, types, c.count, inside) || m.WriteNow(c.pts, types, c.count, inside))
                return;
        m.FinishLines();
        // Each curve starts at the previous end point. Seven points give curves 0–3 and 3–6.
        // Points left over after the last full curve are ignored.
        for (int i = 1; i + 2 < c.count; i += 3)
            m.Curve(s, c.pts[i - 1], c.pts + i);
        return;
    case GdiOp::PolyDraw:
        if (m.Queue(c.pts, c.types, c.count, inside) || m.WriteNow(c.pts, c.types, c.count, inside))
            return;
        m.FinishLines();
        for (int i = 1; i < c.count;) {
            // A BEZIERTO point without two more after it is skipped on its own. A MOVETO point
            // draws nothing but becomes the start of the next piece.
            if (c.types[i] == PT_BEZIERTO && i + 2 < c.count) {
                m.Curve(s, c.pts[i - 1], c.pts + i);
                i += 3;
            } else {
                if (c.types[i] == PT_LINETO)
                    m.Segment(s, c.pts[i - 1], c.pts[i]);
                ++i;
            }
        }
        return;
    default:
        break;
    }
    QPainter& p = m.Painter(s);
    switch (c.op) {
    case GdiOp::Polygon: {
        QPolygon poly;
        for (int i = 0; i < c.count; ++i)
            poly << QPoint(Clamp(c.pts[i].x, kAreaLimit), Clamp(c.pts[i].y, kAreaLimit));
        p.drawPolygon(poly, Qt::OddEvenFill);
        break;
    }
    case GdiOp::Rectangle:
        p.drawRect(GdiRect(c.rect, true));
        break;
    case GdiOp::Ellipse:
        p.drawEllipse(GdiRect(c.rect, true));
        break;
    case GdiOp::RoundRect: {
        QRect r = GdiRect(c.rect, true);
        // The corner ellipse size in pts[0] is halved into radii: 20x10 gives radii 10 and 5. With
        // no point, the corners are square.
        p.drawRoundedRect(r, c.count ? c.pts[0].x / 2.0 : 0, c.count ? c.pts[0].y / 2.0 : 0);
        break;
    }
    case GdiOp::Arc: {
        QRect r = GdiRect(c.rect, true);
        double cx = (c.rect.left + c.rect.right) / 2.0, cy = (c.rect.top + c.rect.bottom) / 2.0;
        // y is negated because device y grows downward, while Qt's angles turn counter-clockwise.
        double a0 = std::atan2(-(c.pts[0].y - cy), c.pts[0].x - cx) * 180 / M_PI;
        double a1 = std::atan2(-(c.pts[1].y - cy), c.pts[1].x - cx) * 180 / M_PI;
        double span = a1 - a0;
        // The span is kept in (0,360], so equal start and end points draw a full ellipse. With
        // rect (0,0,100,100) and points (100,50) and (50,0): a0 is 0, a1 is 90, so drawArc gets 0
        // and 1440 sixteenths of a degree.
        while (span <= 0)
            span += 360;
        p.drawArc(r, int(std::lround(a0 * 16)), int(std::lround(span * 16)));
        break;
    }
    case GdiOp::FillRect:
        if (!c.nullBrush)
            m.PlainFill(GdiRect(c.rect, false), c.colour);
        break;
    case GdiOp::FrameRect: {
        if (c.nullBrush)
            break;
        QRect r = GdiRect(c.rect, false);
        if (r.isEmpty())
            break;
        // QRect's right() and bottom() are inclusive, so the four one-pixel bands lie inside the
        // rectangle. The corners are filled twice.
        m.PlainFill(QRect(r.left(), r.top(), r.width(), 1), c.colour);
        m.PlainFill(QRect(r.left(), r.bottom(), r.width(), 1), c.colour);
        m.PlainFill(QRect(r.left(), r.top(), 1, r.height()), c.colour);
        m.PlainFill(QRect(r.right(), r.top(), 1, r.height()), c.colour);
        break;
    }
    case GdiOp::InvertRect:
        // NotDestination ignores the fill colour. Afterwards, the mode goes back to the one for
        // the pen's raster operation.
        p.setCompositionMode(QPainter::RasterOp_NotDestination);
        p.fillRect(GdiRect(c.rect, false), Qt::black);
        p.setCompositionMode(ModeFor(m.rop));
        break;
    case GdiOp::FillRgn:
        if (c.rects && !c.nullBrush)
            for (const RECT& r : *c.rects)
                m.PlainFill(GdiRect(r, false), c.colour);
        break;
    case GdiOp::SetPixel:
        // A single pixel is filled with the colour as it is, whatever the raster operation.
        m.PlainFill(QRect(c.pts[0].x, c.pts[0].y, 1, 1), c.colour);
        break;
    case GdiOp::TextOut: {
        detail::EnsureGuiApplication();
        QString text = QString::fromWCharArray(c.text, c.textLength);
        QFontMetrics fm(p.font());
        int x = c.rect.left, y = c.pts[0].y;
        // TA_BASELINE is tested as a full mask because its bits include TA_BOTTOM's. With ascent
        // 12, descent 3 and y 100, top alignment gives a baseline of 112 and bottom alignment
        // gives 97.
        int baseline = (s.textAlign & TA_BASELINE) == TA_BASELINE ? y
                       : (s.textAlign & TA_BOTTOM)                ? y - fm.descent()
                                                                  : y + fm.ascent();
        QRect box(x, baseline - fm.ascent(), fm.horizontalAdvance(text), fm.height());
        // The opaque box starts at the ascent above the baseline. It is as wide as the text's
        // advance and as tall as the font's height.
        if (s.bkMode == OPAQUE)
            m.PlainFill(box, s.bkColour);
        // The pen is put back afterwards, so the text colour does not carry over to later lines.
        QPen keep = p.pen();
        p.setPen(ToQColor(s.textColour));
        const int escapement = s.font ? int(s.font->lfEscapement) : 0;
        // Any whole number of turns, zero included, is drawn unrotated.
        if (escapement % 3600 != 0) {
            // Turned text: tenths of a degree counter-clockwise about the reference point.
            p.save();
            p.translate(x, y);
            p.rotate(-escapement / 10.0);
            p.drawText(QPoint(0, baseline - y), text);
            p.restore();
        } else {
            p.drawText(QPoint(x, baseline), text);
        }
        p.setPen(keep);
        break;
    }
    case GdiOp::BitBlt: {
        auto* src = dynamic_cast<RasterSurface*>(c.source);
        // Only another raster surface can be a source. Any other kind of source copies nothing.
        if (!src)
            break;
        QRect target = GdiRect(c.rect, false);
        QImage copy;
        if (src == this) {
            // Pending drawing is ended first, and the copy is taken before drawing, so overlapping
            // areas read the old pixels.
            m.End();
            copy =
                m.image.copy(c.sourceOrigin.x, c.sourceOrigin.y, target.width(), target.height());
        } else {
            // A flipped source is mirrored before the copy, so sourceOrigin counts from the top.
            src->m_impl->Materialize();
            src->Flush();
            const QImage& si = src->m_impl->image;
            copy =
                src->m_impl->flip
                    ? si.mirrored(false, true)
                          .copy(c.sourceOrigin.x, c.sourceOrigin.y, target.width(), target.height())
                    : si.copy(c.sourceOrigin.x, c.sourceOrigin.y, target.width(), target.height());
        }
        // Any other raster operation, SRCCOPY included, replaces the destination.
        m.DrawImage(s, target.topLeft(), copy,
                    c.rasterOp == SRCINVERT  ? QPainter::RasterOp_SourceXorDestination
                    : c.rasterOp == SRCAND   ? QPainter::RasterOp_SourceAndDestination
                    : c.rasterOp == SRCPAINT ? QPainter::RasterOp_SourceOrDestination
                                             : QPainter::CompositionMode_Source);
        break;
    }
    case GdiOp::Overlay: {
        const QRect target = GdiRect(c.rect, false);
        // The layer is premultiplied ARGB read from the caller's buffer at its stride, and
        // SourceOver blends it onto the surface.
        const QImage layer(static_cast<const uchar*>(c.pixels), target.width(), target.height(),
                           c.pixelStride, QImage::Format_ARGB32_Premultiplied);
        m.DrawImage(s, target.topLeft(), layer, QPainter::CompositionMode_SourceOver);
        break;
    }
    case GdiOp::PatBlt: {
        QRect r = GdiRect(c.rect, false);
        m.Invalidate();
        // BLACKNESS and WHITENESS are plain fills. Any operation not listed, PATCOPY for example,
        // fills with the brush unless the brush is null.
        switch (c.rasterOp) {
        case BLACKNESS:
            m.PlainFill(r, 0);
            break;
        case WHITENESS:
            m.PlainFill(r, 0xFFFFFF);
            break;
        case DSTINVERT:
            p.setCompositionMode(QPainter::RasterOp_NotDestination);
            p.fillRect(r, Qt::black);
            break;
        case PATINVERT:
            p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            p.fillRect(r, ToQColor(s.brushColour));
            break;
        default:
            if (s.brushStyle != BS_NULL)
                m.PlainFill(r, s.brushColour);
            break;
        }
        m.Invalidate();
        break;
    }
    case GdiOp::StrokePath:
    case GdiOp::FillPath:
    case GdiOp::StrokeAndFillPath: {
        QPainterPath path;
        // WINDING gives Qt's winding rule. Any other mode fills odd-even.
        path.setFillRule(s.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        m.AddPath(path, c);
        if (c.op == GdiOp::StrokePath) {
            p.strokePath(path, p.pen());
        } else if (c.op == GdiOp::FillPath) {
            // Only the last subpath is closed here before filling. A stroke leaves it open.
            path.closeSubpath();
            p.fillPath(path, p.brush());
        } else {
            path.closeSubpath();
            // The fill goes first so the outline is drawn over it.
            p.fillPath(path, p.brush());
            p.strokePath(path, p.pen());
        }
        break;
    }
    default:
        break;
    }
}

} // namespace platform
