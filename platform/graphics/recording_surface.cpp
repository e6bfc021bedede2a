/*
 * Records each drawing call a device context makes, with its points, types, text and the
 * attributes in force, so tests can inspect the calls later. PolyDraw is never kept as such: it is
 * split into the MoveTo, LineTo and PolyBezierTo calls it stands for. Calls, Count and Dump read
 * the list back in drawing order, and Clear empties it.
 */
#include "platform/graphics/surface.h"

#include "platform/core/cstring.h"

#include <sstream>

namespace platform {

const char* GdiOpName(GdiOp op) {
    // Indexed by the GdiOp value, so the names must stay in the enum's order; a value past the end
    // names as "?".
    static const char* names[] = {
        "MoveTo",     "LineTo",   "Polyline",  "Polygon",    "PolyBezier", "PolyBezierTo",
        "Rectangle",  "Ellipse",  "RoundRect", "Arc",        "FillRect",   "FrameRect",
        "InvertRect", "FillRgn",  "SetPixel",  "TextOut",    "BitBlt",     "PatBlt",
        "BeginPath",  "EndPath",  "AbortPath", "StrokePath", "FillPath",   "StrokeAndFillPath",
        "PolylineTo", "PolyDraw", "Overlay"};
    size_t i = size_t(op);
    return i < sizeof names / sizeof names[0] ? names[i] : "?";
}

void RecordingSurface::Draw(const GdiCall& c, const DrawState& s) {
    if (c.op == GdiOp::PolyDraw) {
        DrawSeparately(c, s);
        return;
    }
    // Points, types and text are copied because a GdiCall points into the caller's memory only for
    // the length of the call. Of the clip, only whether one was set is kept.
    RecordedCall r;
    r.op = c.op;
    if (c.pts && c.count > 0)
        r.pts.assign(c.pts, c.pts + c.count);
    if (c.types && c.count > 0)
        r.types.assign(c.types, c.types + c.count);
    r.rect = c.rect;
    if (c.text && c.textLength > 0)
        r.text.assign(c.text, size_t(c.textLength));
    r.colour = c.colour;
    r.rasterOp = c.rasterOp;
    r.rop = s.rop;
    r.penStyle = s.penStyle;
    r.penWidth = s.penWidth;
    r.penColour = s.penColour;
    r.bkMode = s.bkMode;
    r.polyFillMode = s.polyFillMode;
    r.brushStyle = s.brushStyle;
    r.brushColour = s.brushColour;
    r.clipped = s.clip != nullptr;
    m_calls.push_back(std::move(r));
}

void RecordingSurface::DrawSeparately(const GdiCall& c, const DrawState& s) {
    // Starts at 1 because pts[0] is the current position. A line or curve takes its points from
    // one back, so it begins where the last one ended: a PT_BEZIERTO at i=4 records pts[3..6] with
    // count 4, and i moves to 7.
    for (int i = 1; i < c.count;) {
        const BYTE t = c.types[i];
        GdiCall one{t == PT_MOVETO   ? GdiOp::MoveTo
                    : t == PT_LINETO ? GdiOp::LineTo
                                     : GdiOp::PolyBezierTo};
        const int n = t == PT_BEZIERTO ? 3 : 1;
        if (t == PT_MOVETO) {
            one.pts = c.pts + i;
            one.count = 1;
        } else {
            one.pts = c.pts + i - 1;
            one.count = n + 1;
        }
        Draw(one, s);
        i += n;
    }
}

std::vector<RecordedCall> RecordingSurface::Calls(GdiOp op) const {
    std::vector<RecordedCall> out;
    for (const auto& c : m_calls)
        if (c.op == op)
            out.push_back(c);
    return out;
}

int RecordingSurface::Count(GdiOp op) const {
    int n = 0;
    for (const auto& c : m_calls)
        n += c.op == op;
    return n;
}

std::string RecordingSurface::Dump() const {
    std::ostringstream os;
    for (const auto& c : m_calls) {
        os << GdiOpName(c.op);
        for (const POINT& p : c.pts)
            os << ' ' << p.x << ',' << p.y;
        // An all-zero rectangle is left out, so calls without one print only their points.
        if (c.rect.left || c.rect.top || c.rect.right || c.rect.bottom)
            os << " [" << c.rect.left << ',' << c.rect.top << ',' << c.rect.right << ','
               << c.rect.bottom << ']';
        if (!c.text.empty())
            os << " \"" << ToUtf8(c.text.c_str()) << '"';
        os << " rop=" << c.rop << '\n';
    }
    return os.str();
}

} // namespace platform
