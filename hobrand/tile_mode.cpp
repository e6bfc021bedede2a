#include "hobrand/tile_mode.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kTL = kAnchorTopLeft, kBL = kAnchorBottomLeft, kTR = kAnchorTopRight,
              kBR = kAnchorBottomRight;

// The alternating rules with bit 0x400, the first whose corner and order bits are both set
// applying: the edge, and the corner when its quotient is odd and when it is even.
struct AlternateRow {
    int corner, order;
    LONG CWindow::*edge;
    bool byHeight;
    int odd, even;
};
constexpr AlternateRow kAlternateRows[] = {
    {CTileMode::kCorner1, CTileMode::kOrderY1Asc, &CWindow::y1, true, kBR, kBL},
    {CTileMode::kCorner1, CTileMode::kOrderY2Desc, &CWindow::y2, true, kTL, kTR},
    {CTileMode::kCorner2, CTileMode::kOrderY1Asc, &CWindow::y1, true, kBL, kBR},
    {CTileMode::kCorner2, CTileMode::kOrderY2Desc, &CWindow::y2, true, kTR, kTL},
    {CTileMode::kCorner4, CTileMode::kOrderX1Asc, &CWindow::x1, false, kBL, kTL},
    {CTileMode::kCorner4, CTileMode::kOrderX2Desc, &CWindow::x2, false, kTR, kBR},
    {CTileMode::kCorner8, CTileMode::kOrderX1Asc, &CWindow::x1, false, kTL, kBL},
    {CTileMode::kCorner8, CTileMode::kOrderX2Desc, &CWindow::x2, false, kBR, kTR},
};

// The plain rules, the first whose corner bit is set applying: the corner with its order bit,
// and without it.
struct PlainRow {
    int corner, order;
    int with, without;
};
constexpr PlainRow kPlainRows[] = {
    {CTileMode::kCorner4, CTileMode::kOrderX2Desc, kTR, kTL},
    {CTileMode::kCorner8, CTileMode::kOrderX1Asc, kBL, kBR},
    {CTileMode::kCorner1, CTileMode::kOrderY2Desc, kTL, kBL},
    {CTileMode::kCorner2, CTileMode::kOrderY1Asc, kBR, kTR},
};

// The orders of the free list, the first whose bit is set in force.
struct OrderRow {
    int bit;
    LONG CWindow::*edge;
    LONG CWindow::*other;
    bool ascending;
};
constexpr OrderRow kOrderRows[] = {
    {CTileMode::kOrderX1Asc, &CWindow::x1, &CWindow::x2, true},
    {CTileMode::kOrderX2Desc, &CWindow::x2, &CWindow::x1, false},
    {CTileMode::kOrderY1Asc, &CWindow::y1, &CWindow::y2, true},
    {CTileMode::kOrderY2Desc, &CWindow::y2, &CWindow::y1, false},
};

// Odd whole quotient; a divisor of 0 counts as even instead of dividing by zero.
bool OddQuotient(LONG v, int64_t d) {
    return d != 0 && (int64_t(v) / d) % 2 != 0;
}

} // namespace

CTileMode::CTileMode(int mode) {
    m_bSwapsFitWaste = (mode & (kCorner1 | kCorner2)) != 0;
    m_bTrims = (mode & kTrim) != 0;
    for (const PlainRow& r : kPlainRows)
        if (mode & r.corner) {
            m_nPlainAnchor = (mode & r.order) ? r.with : r.without;
            break;
        }
    if (mode & kAlternate)
        for (const AlternateRow& r : kAlternateRows)
            if ((mode & r.corner) && (mode & r.order)) {
                m_alternate = {r.edge, r.byHeight, r.odd, r.even};
                break;
            }
    for (const OrderRow& r : kOrderRows)
        if (mode & r.bit) {
            m_order = {r.edge, r.other, r.ascending};
            break;
        }
}

int CTileMode::Anchor(const CWindow& area, const CWindow& foot, bool alternate) const {
    if (!alternate || !m_alternate.edge)
        return m_nPlainAnchor;
    const int64_t size =
        m_alternate.byHeight ? int64_t(foot.y2) - foot.y1 : int64_t(foot.x2) - foot.x1;
    return OddQuotient(area.*m_alternate.edge, size) ? m_alternate.odd : m_alternate.even;
}

bool CTileMode::Trim(CWindow& area, const CWindow& foot, bool& stop) const {
    stop = false;
    if (!m_order.edge)
        return true;
    // The footprint's edge of the same name cuts the area: what lies beyond it in the list's
    // direction stays.
    const LONG cut = foot.*m_order.edge;
    const LONG edge = area.*m_order.edge;
    const LONG other = area.*m_order.other;
    if (m_order.ascending) {
        stop = edge > cut;
        area.*m_order.edge = std::max(edge, cut);
        return other > cut;
    }
    stop = edge < cut;
    area.*m_order.edge = std::min(edge, cut);
    return other < cut;
}
