/*
 * Works out where the pen stands after a label's text is written or after a move by character
 * cells. The setters only store a size mode, a direction mode and the extra spacing. Steps turns
 * these into two sheet vectors on every call, using the current frame: one cell along the text and
 * one line across it. Write and Move then add those vectors to the pen. Write needs Start to have
 * set the carriage-return point first, and each line feed moves that point down as well.
 */
#include "maltrec/import/hpgl_label.h"

#include "maltrec/import/hpgl_frame.h"

#include <cmath>

namespace {

constexpr char kBackspace = 8;
constexpr char kLineFeed = 10;
constexpr char kCarriageReturn = 13;
constexpr double kPercent = 100.0;

// True only when v holds at least n values and the first n are all finite; values past n are not
// checked.
bool Finite(const std::vector<double>& v, size_t n) {
    if (v.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

} // namespace

void CHpglLabel::Reset() {
    // The stored size and direction numbers stay in place but are ignored while the modes are
    // kDefault; m_return is not touched.
    m_size = m_direction = Mode::kDefault;
    m_extraSpaces = m_extraLines = 0;
}

void CHpglLabel::SetSize(const std::vector<double>& v, bool relative) {
    if (!Finite(v, 2)) {
        m_size = Mode::kDefault;
        return;
    }
    m_size = relative ? Mode::kRelative : Mode::kAbsolute;
    m_sizeValues[0] = v[0], m_sizeValues[1] = v[1];
}

void CHpglLabel::SetDirection(const std::vector<double>& v, bool relative) {
    // A zero run and rise give no direction, so DI 0,0 counts as none and the text goes back to
    // horizontal.
    if (!Finite(v, 2) || (v[0] == 0 && v[1] == 0)) {
        m_direction = Mode::kDefault;
        return;
    }
    m_direction = relative ? Mode::kRelative : Mode::kAbsolute;
    m_directionValues[0] = v[0], m_directionValues[1] = v[1];
}

void CHpglLabel::SetExtraSpace(const std::vector<double>& v) {
    // Each number is taken on its own, so ES with one number sets the extra spaces and clears the
    // extra lines.
    m_extraSpaces = Finite(v, 1) ? v[0] : 0;
    m_extraLines = Finite(v, 2) ? v[1] : 0;
}

void CHpglLabel::Steps(const CHpglFrame& frame, CDpoint& cell, CDpoint& line) const {
    const CDpoint p1p2 = frame.P1P2Size();
    const double w = std::fabs(p1p2.x), h = std::fabs(p1p2.y);
    // The default size is a per cent of P1-P2's extent: a 10000 by 8000 P1-P2 gives a width of 75
    // and a height of 120.
    double width = w * kDefaultWidthPercent / kPercent;
    double height = h * kDefaultHeightPercent / kPercent;
    if (m_size == Mode::kAbsolute) {
        width = m_sizeValues[0] * kUnitsPerCm;
        height = m_sizeValues[1] * kUnitsPerCm;
    } else if (m_size == Mode::kRelative) {
        width = w * m_sizeValues[0] / kPercent;
        height = h * m_sizeValues[1] / kPercent;
    }
    CDpoint along(1, 0);
    if (m_direction != Mode::kDefault) {
        along = CDpoint(m_directionValues[0], m_directionValues[1]);
        if (m_direction == Mode::kRelative)
            along = CDpoint(along.x * w, along.y * h);
        const double length = std::hypot(along.x, along.y);
        // A relative direction on a P1-P2 of zero extent scales to nothing, so it falls back to
        // horizontal.
        along = length > 0 ? CDpoint(along.x / length, along.y / length) : CDpoint(1, 0);
    }
    // Extra spaces scale the whole advance: width 75 with ES 0.5 gives 1.5 * 75 * 1.5 = 168.75
    // units per letter.
    const double advance = kCellPerWidth * width * (1 + m_extraSpaces);
    const double spacing = kLinePerHeight * height * (1 + m_extraLines);
    cell = frame.TurnToSheet(CDpoint(along.x * advance, along.y * advance));
    // The line is the cell direction turned a quarter turn left, so for text along +x it points
    // along +y, and a line feed subtracts it.
    line = frame.TurnToSheet(CDpoint(-along.y * spacing, along.x * spacing));
    // A non-finite step zeroes both vectors, so the pen stays where it is rather than carrying NaN
    // into later points.
    if (!std::isfinite(cell.x) || !std::isfinite(cell.y) || !std::isfinite(line.x) ||
        !std::isfinite(line.y))
        cell = line = CDpoint(0, 0);
}

CDpoint CHpglLabel::Write(std::string_view text, CDpoint pen, const CHpglFrame& frame) {
    CDpoint cell, line;
    Steps(frame, cell, line);
    // Runs of letters move at once: a long label costs one step per control character.
    double letters = 0;
    const auto flush = [&] {
        pen = pen + cell * letters;
        letters = 0;
    };
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from space upward count as letters, including those at 0x80 and above; DEL and
        // control codes do not, and those other than the three handled below only flush the
        // letters.
        if (u >= ' ' && u != 0x7f) {
            ++letters;
            continue;
        }
        flush();
        if (c == kBackspace) {
            pen = pen - cell;
        } else if (c == kLineFeed) {
            pen = pen - line;
            // The carriage-return point drops with the pen, so a later carriage return goes to the
            // start of the new line.
            m_return = m_return - line;
        } else if (c == kCarriageReturn) {
            pen = m_return;
        }
    }
    flush();
    return pen;
}

CDpoint CHpglLabel::Move(const std::vector<double>& v, CDpoint pen, const CHpglFrame& frame) {
    CDpoint cell, line;
    Steps(frame, cell, line);
    // CP without two finite numbers acts as a carriage return and a line feed: the return point
    // drops a line and the pen goes there.
    if (v.size() < 2 || !Finite(v, 2)) {
        m_return = m_return - line;
        return m_return;
    }
    pen = pen + cell * v[0] + line * v[1];
    return pen;
}
