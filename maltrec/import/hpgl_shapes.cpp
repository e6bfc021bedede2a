#include "maltrec/import/hpgl_shapes.h"

#include "maltrec/import/import_hpgl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hpgl {

namespace {

constexpr double kDegToRad = M_PI / 180.0;
// A sweep or angle count within this of a whole number of chords needs no short last chord.
constexpr double kChordSlack = 1e-9;

// Flags of the polyline encoding.
constexpr char kSelectPen = ':';
constexpr char kPenUp = '<';
constexpr char kFraction = '>';
constexpr char kAbsolute = '=';
constexpr char kSevenBit = '7';
// Digits: base 64 in eight-bit mode, base 32 in seven-bit mode; a digit of the upper range
// ends the number.
constexpr int kDigitLow = 63;
constexpr int kEndLow8 = 191, kEndHigh8 = 254, kDigitHigh8 = 126;
constexpr int kEndLow7 = 95, kEndHigh7 = 126, kDigitHigh7 = 94;

CDpoint OnCircle(const CDpoint& centre, double radius, double radians) {
    return CDpoint(centre.x + radius * std::cos(radians), centre.y + radius * std::sin(radians));
}

double Normalised(double degrees) {
    double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}

} // namespace

double ChordDegrees(double tolerance, bool byDeviation, double radius) {
    if (!std::isfinite(tolerance) || tolerance == 0)
        return kDefaultChord;
    double degrees = std::fabs(tolerance);
    if (byDeviation) {
        if (!(radius > 0))
            return kDefaultChord;
        const double c = 1.0 - degrees / radius;
        degrees = c <= -1.0 ? kMaxChord : 2.0 * std::acos(std::max(c, -1.0)) / kDegToRad;
    }
    return std::clamp(degrees, kMinChord, kMaxChord);
}

} // namespace hpgl

// The reader's arc flattening lives with the shapes that use it.
void CImportHPGL::BuildArcPointArray(const CDpoint& centre, const CDpoint& start, double sweep,
                                     double chord, std::vector<CDpoint>& out) {
    using namespace hpgl;
    if (!std::isfinite(sweep) || sweep == 0)
        return;
    sweep = std::clamp(sweep, -kMaxSweep, kMaxSweep);
    chord =
        std::clamp(std::isfinite(chord) ? std::fabs(chord) : kDefaultChord, kMinChord, kMaxChord);
    const double dx = start.x - centre.x, dy = start.y - centre.y;
    const double radius = std::hypot(dx, dy);
    const double a0 = std::atan2(dy, dx);
    const auto steps =
        std::max<int64_t>(1, int64_t(std::ceil(std::fabs(sweep) / chord - kChordSlack)));
    const double turn = (sweep < 0 ? -chord : chord) * kDegToRad;
    for (int64_t k = 1; k < steps; ++k)
        out.push_back(OnCircle(centre, radius, a0 + turn * double(k)));
    out.push_back(OnCircle(centre, radius, a0 + sweep * kDegToRad));
}

namespace hpgl {

bool ArcThrough(const CDpoint& a, const CDpoint& b, const CDpoint& c, CDpoint& centre,
                double& sweep) {
    const double bx = b.x - a.x, by = b.y - a.y, cx = c.x - a.x, cy = c.y - a.y;
    const double d = 2.0 * (bx * cy - by * cx);
    const double scale = std::max({std::fabs(bx), std::fabs(by), std::fabs(cx), std::fabs(cy)});
    if (scale == 0 || std::fabs(d) <= 1e-12 * scale * scale)
        return false;
    const double b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    centre = CDpoint(a.x + (cy * b2 - by * c2) / d, a.y + (bx * c2 - cx * b2) / d);
    const auto angle = [&](const CDpoint& p) {
        return std::atan2(p.y - centre.y, p.x - centre.x) / kDegToRad;
    };
    const double ta = angle(a);
    const double toC = Normalised(angle(c) - ta), toB = Normalised(angle(b) - ta);
    // Counter-clockwise when b comes before c that way; a closed three-point arc is a circle.
    sweep = toC == 0 ? 360.0 : toB < toC ? toC : toC - 360.0;
    return std::isfinite(centre.x) && std::isfinite(centre.y);
}

void CirclePoints(const CDpoint& centre, double radius, double chord, std::vector<CDpoint>& out) {
    const CDpoint first = OnCircle(centre, std::fabs(radius), radius < 0 ? M_PI : 0.0);
    out.push_back(first);
    CImportHPGL::BuildArcPointArray(centre, first, kMaxSweep, chord, out);
    out.back() = first;
}

void WedgePoints(const CDpoint& centre, double radius, double start, double sweep, double chord,
                 std::vector<CDpoint>& out) {
    if (radius < 0) {
        radius = -radius;
        start += 180;
    }
    const CDpoint first = OnCircle(centre, radius, start * kDegToRad);
    if (std::fabs(sweep) >= kMaxSweep) {
        out.push_back(first);
        CImportHPGL::BuildArcPointArray(centre, first, sweep, chord, out);
        out.back() = first;
        return;
    }
    out.push_back(centre);
    out.push_back(first);
    CImportHPGL::BuildArcPointArray(centre, first, sweep, chord, out);
    out.push_back(centre);
}

void RectanglePoints(const CDpoint& a, const CDpoint& c, std::vector<CDpoint>& out) {
    out.insert(out.end(), {a, CDpoint(c.x, a.y), c, CDpoint(a.x, c.y), a});
}

void BezierPoints(const CDpoint& p0, const CDpoint& p1, const CDpoint& p2, const CDpoint& p3,
                  int count, std::vector<CDpoint>& out) {
    for (int i = 1; i < count; ++i) {
        const double t = double(i) / count, u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        out.push_back(CDpoint(a * p0.x + b * p1.x + c * p2.x + d * p3.x,
                              a * p0.y + b * p1.y + c * p2.y + d * p3.y));
    }
    out.push_back(p3);
}

int CPolylineDecoder::Feed(std::string_view data, std::vector<EncodedStep>& out) {
    m_faults = 0;
    for (size_t i = 0; i < data.size(); ++i) {
        const int c = uint8_t(data[i]);
        if (c <= ' ' || c == 0x7f)
            continue; // blanks and line ends run through encoded data
        const int digitHigh = m_sevenBit ? kDigitHigh7 : kDigitHigh8;
        const int low = m_sevenBit ? kEndLow7 : kEndLow8;
        const int high = m_sevenBit ? kEndHigh7 : kEndHigh8;
        const uint64_t base = m_sevenBit ? 32 : 64;
        const bool digit = c >= kDigitLow && c <= digitHigh && !(m_sevenBit && c >= low);
        const bool last = c >= low && c <= high;
        if (digit || last) {
            if (m_want == Want::kNothing)
                m_want = Want::kX;
            if (++m_digits <= kMaxEncodedDigits) {
                m_value += uint64_t(c - (last ? low : kDigitLow)) * m_place;
                m_place *= base;
            } else if (last) {
                ++m_faults;
            }
            if (last) {
                const int64_t v = (m_value & 1) ? -int64_t(m_value >> 1) : int64_t(m_value >> 1);
                ClearNumber();
                Complete(v, out);
            }
            continue;
        }
        if (m_want != Want::kNothing) {
            // A flag or a stray byte: the number was cut short.
            ++m_faults;
            m_want = Want::kNothing;
            ClearNumber();
        }
        switch (char(c)) {
        case kSelectPen:
            m_want = Want::kPen;
            break;
        case kFraction:
            m_want = Want::kFraction;
            break;
        case kPenUp:
            m_penUp = true;
            break;
        case kAbsolute:
            m_absolute = true;
            break;
        case kSevenBit:
            m_sevenBit = true;
            break;
        default:
            ++m_faults; // a byte that is neither flag nor digit
            break;
        }
    }
    return m_faults;
}

void CPolylineDecoder::Complete(int64_t value, std::vector<EncodedStep>& out) {
    switch (m_want) {
    case Want::kPen:
        out.push_back({EncodedStep::kPen, false, {}, int(std::clamp<int64_t>(value, 0, 1 << 20))});
        m_want = Want::kNothing;
        break;
    case Want::kFraction:
        m_fraction = int(std::clamp<int64_t>(value, 0, kMaxFractionBits));
        m_want = Want::kNothing;
        break;
    case Want::kNothing:
    case Want::kX:
        m_x = value;
        m_want = Want::kY;
        break;
    case Want::kY: {
        const double unit = std::ldexp(1.0, -m_fraction);
        out.push_back({m_penUp ? EncodedStep::kMove : EncodedStep::kDraw, m_absolute,
                       CDpoint(double(m_x) * unit, double(value) * unit), 0});
        m_penUp = m_absolute = false;
        m_want = Want::kNothing;
        break;
    }
    }
}

int CPolylineDecoder::Finish() {
    const int faults = m_want != Want::kNothing ? 1 : 0;
    Reset();
    return faults;
}

} // namespace hpgl
