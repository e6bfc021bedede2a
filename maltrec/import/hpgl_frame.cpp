/*
 * Each setter keeps the old settings, changes them and calls Update, which builds the
 * user-to-sheet matrix m_m from P1-P2, the scaling and the turn. When Update fails, the setter
 * puts the old settings back and the matrix stays as it was. Update first finds a scale and offset
 * for each axis in the turned system, then swaps or mirrors the axes for the turn. Window and page
 * changes end with UpdateClip, which intersects the two limits.
 */
#include "maltrec/import/hpgl_frame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The smallest |ax * ay| accepted; that product is the determinant of m_m for every turn, which
// keeps ToUser's division away from zero.
constexpr double kMinDeterminant = 1e-12;
constexpr double kQuarterTurn = 90.0;

double Sign(double v) {
    return v < 0 ? -1.0 : 1.0;
}

} // namespace

void CHpglFrame::Reset() {
    m_nTurn = 0;
    m_scaling = Scaling::Off;
    m_bWindow = false;
    DefaultP1P2();
    Update();
    UpdateClip();
}

void CHpglFrame::DefaultP1P2() {
    m_p1 = CDpoint(0, 0);
    // A page of length 20000 with no width gives P2 (20000, 7200), or (7200, 20000) when turned
    // once.
    const double x = m_bPage ? m_pageLength : kDefaultP1P2X;
    const double y = m_bPage && m_pageWidth > 0 ? m_pageWidth : kDefaultP1P2Y;
    // A turned system has the sheet's sides exchanged.
    m_p2 = m_nTurn % 2 ? CDpoint(y, x) : CDpoint(x, y);
    m_bP1P2Set = false;
}

bool CHpglFrame::SetPage(const std::vector<double>& v) {
    // The negated comparisons also turn NaN away.
    if (v.empty() || !(v[0] > 0) || !std::isfinite(v[0]) ||
        (v.size() >= 2 && (!(v[1] > 0) || !std::isfinite(v[1]))))
        return false;
    const bool page = m_bPage;
    const double length = m_pageLength, width = m_pageWidth;
    m_bPage = true;
    m_pageLength = v[0];
    m_pageWidth = v.size() >= 2 ? v[1] : 0;
    const CDpoint p1 = m_p1, p2 = m_p2;
    const bool set = m_bP1P2Set;
    DefaultP1P2();
    if (!Update()) {
        m_bPage = page, m_pageLength = length, m_pageWidth = width;
        m_p1 = p1, m_p2 = p2, m_bP1P2Set = set;
        return false;
    }
    m_bWindow = false;
    UpdateClip();
    return true;
}

void CHpglFrame::UpdateClip() {
    constexpr double kOpen = std::numeric_limits<double>::infinity();
    m_clipLow = CDpoint(-kOpen, -kOpen);
    m_clipHigh = CDpoint(kOpen, kOpen);
    if (m_bPage) {
        // A page without a width leaves y open in both directions.
        m_clipLow = CDpoint(0, m_pageWidth > 0 ? 0 : -kOpen);
        m_clipHigh = CDpoint(m_pageLength, m_pageWidth > 0 ? m_pageWidth : kOpen);
    }
    if (m_bWindow) {
        m_clipLow =
            CDpoint(std::max(m_clipLow.x, m_windowLow.x), std::max(m_clipLow.y, m_windowLow.y));
        m_clipHigh =
            CDpoint(std::min(m_clipHigh.x, m_windowHigh.x), std::min(m_clipHigh.y, m_windowHigh.y));
    }
}

CDpoint CHpglFrame::TurnToSheet(const CDpoint& d) const {
    switch (m_nTurn) {
    default:
        return d;
    // Turns are quarter turns counter-clockwise: with one turn, the step (1, 0) goes to (0, 1).
    case 1:
        return CDpoint(-d.y, d.x);
    case 2:
        return CDpoint(-d.x, -d.y);
    case 3:
        return CDpoint(d.y, -d.x);
    }
}

bool CHpglFrame::SetP1P2(const std::vector<double>& v) {
    const CDpoint p1 = m_p1, p2 = m_p2;
    const bool set = m_bP1P2Set;
    if (v.empty()) {
        DefaultP1P2();
    } else if (v.size() >= 4) {
        m_p1 = CDpoint(v[0], v[1]);
        m_p2 = CDpoint(v[2], v[3]);
        m_bP1P2Set = true;
    } else if (v.size() >= 2) {
        // P2 keeps its place relative to P1.
        m_p2 = CDpoint(v[0], v[1]) + (m_p2 - m_p1);
        m_p1 = CDpoint(v[0], v[1]);
        m_bP1P2Set = true;
    } else {
        return false;
    }
    if (Update())
        return true;
    m_p1 = p1, m_p2 = p2, m_bP1P2Set = set;
    return false;
}

bool CHpglFrame::SetScale(const std::vector<double>& v) {
    const Scaling scaling = m_scaling;
    double sc[4];
    std::copy(std::begin(m_sc), std::end(m_sc), sc);
    const double left = m_left, bottom = m_bottom;
    if (v.empty()) {
        m_scaling = Scaling::Off;
    } else if (v.size() < 4) {
        return false;
    } else {
        std::copy(v.begin(), v.begin() + 4, m_sc);
        const double type = v.size() >= 5 ? v[4] : 0;
        // Type 2 is by factor, 1 is isotropic and any other value is anisotropic. Left and bottom
        // need all seven numbers; otherwise the spare room is split in half.
        m_scaling = type == 2 ? Scaling::Factor : type == 1 ? Scaling::Isotropic : Scaling::Range;
        m_left = v.size() >= 7 ? std::clamp(v[5], 0.0, 100.0) : 50.0;
        m_bottom = v.size() >= 7 ? std::clamp(v[6], 0.0, 100.0) : 50.0;
    }
    if (Update())
        return true;
    m_scaling = scaling;
    std::copy(std::begin(sc), std::end(sc), m_sc);
    m_left = left, m_bottom = bottom;
    return false;
}

void CHpglFrame::SetRotation(double degrees) {
    if (!std::isfinite(degrees))
        return;
    // fmod keeps the sign and lround picks the nearest quarter: -90 gives -1, wrapped to 3; 45
    // gives 1; 315 gives 4, wrapped to 0.
    const long turns = std::lround(std::fmod(degrees, 360.0) / kQuarterTurn);
    m_nTurn = int(((turns % 4) + 4) % 4);
    DefaultP1P2();
    if (!Update()) {
        // Scaling that fit the old P1-P2 cannot fit the new one: units are plotter units.
        m_scaling = Scaling::Off;
        Update();
    }
}

bool CHpglFrame::SetWindow(const std::vector<double>& v) {
    if (v.empty()) {
        m_bWindow = false;
        UpdateClip();
        return true;
    }
    if (v.size() < 4)
        return false;
    // The corners go through the current matrix and are then sorted, so either corner order or a
    // flipped axis gives the same low and high corners.
    const CDpoint a = ToSheet(CDpoint(v[0], v[1])), b = ToSheet(CDpoint(v[2], v[3]));
    m_windowLow = CDpoint(std::min(a.x, b.x), std::min(a.y, b.y));
    m_windowHigh = CDpoint(std::max(a.x, b.x), std::max(a.y, b.y));
    m_bWindow = true;
    UpdateClip();
    return true;
}

CDpoint CHpglFrame::ToUser(const CDpoint& sheet) const {
    const double det = m_m[0] * m_m[3] - m_m[2] * m_m[1];
    const double x = sheet.x - m_m[4], y = sheet.y - m_m[5];
    // The 2 by 2 inverse is applied after taking away the offset; det equals ax * ay, which Update
    // never lets near zero.
    return CDpoint((m_m[3] * x - m_m[2] * y) / det, (m_m[0] * y - m_m[1] * x) / det);
}

bool CHpglFrame::Update() {
    // User units to the turned system's plotter units: x' = ax x + bx, y' = ay y + by.
    double ax = 1, ay = 1, bx = 0, by = 0;
    const double w = m_p2.x - m_p1.x, h = m_p2.y - m_p1.y;
    const double uw = m_sc[1] - m_sc[0], uh = m_sc[3] - m_sc[2];
    if ((m_scaling == Scaling::Range || m_scaling == Scaling::Isotropic) && (uw == 0 || uh == 0))
        return false;
    switch (m_scaling) {
    case Scaling::Off:
        break;
    case Scaling::Range:
        // With P1-P2 of 10000 by 7200 and SC 0,100,0,50, ax is 100, and ay is 144 after IP but 100
        // without it.
        ax = w / uw;
        // Without IP or a whole page the sheet is unknown: the drawing keeps the aspect its
        // ranges give it.
        ay = m_bP1P2Set || (m_bPage && m_pageWidth > 0) ? h / uh : std::fabs(ax) * Sign(uh);
        bx = m_p1.x - m_sc[0] * ax;
        by = m_p1.y - m_sc[2] * ay;
        break;
    case Scaling::Isotropic: {
        // With P1-P2 of 10000 by 7200 and both ranges 100, s is 72, and half of the 2800 spare
        // units in x go to the left, so bx is 1400.
        const double s = std::min(std::fabs(w / uw), std::fabs(h / uh));
        ax = s * Sign(w / uw);
        ay = s * Sign(h / uh);
        // The room left over is shared out as left and bottom say.
        bx = m_p1.x + Sign(w) * (std::fabs(w) - s * std::fabs(uw)) * m_left / 100 - m_sc[0] * ax;
        by = m_p1.y + Sign(h) * (std::fabs(h) - s * std::fabs(uh)) * m_bottom / 100 - m_sc[2] * ay;
        break;
    }
    case Scaling::Factor:
        // By factor, the second and fourth numbers are themselves the plotter units per user unit.
        ax = m_sc[1];
        ay = m_sc[3];
        bx = m_p1.x - m_sc[0] * ax;
        by = m_p1.y - m_sc[2] * ay;
        break;
    }
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by) ||
        std::fabs(ax * ay) < kMinDeterminant)
        return false;
    // The turned system on the sheet: its origin moves to the corner the turn brings to the
    // sheet's lower left, the far side of P1-P2.
    const double bxMax = std::max(m_p1.x, m_p2.x), byMax = std::max(m_p1.y, m_p2.y);
    double m[6];
    switch (m_nTurn) {
    default:
        m[0] = ax, m[1] = 0, m[2] = 0, m[3] = ay, m[4] = bx, m[5] = by;
        break;
    case 1:
        m[0] = 0, m[1] = ax, m[2] = -ay, m[3] = 0, m[4] = byMax - by, m[5] = bx;
        break;
    case 2:
        // Turn 2 mirrors both axes about the far corner, so the turned system's origin lands at
        // (bxMax, byMax) on the sheet.
        m[0] = -ax, m[1] = 0, m[2] = 0, m[3] = -ay, m[4] = bxMax - bx, m[5] = byMax - by;
        break;
    case 3:
        m[0] = 0, m[1] = -ax, m[2] = ay, m[3] = 0, m[4] = by, m[5] = bxMax - bx;
        break;
    }
    std::copy(std::begin(m), std::end(m), m_m);
    return true;
}
