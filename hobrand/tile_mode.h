// A sheet's tile mode read once into what it decides: the corner of a free area a copy is
// anchored at (alternating by position with bit 0x400), the order of the free list with its
// trimming rule (bit 0x100), and whether the fit-waste measure swaps x and y (bits 1 and 2).
#pragma once

#include "pivora/geometry_types.h"

// Anchor corners ("types"): the corner of the copy's footprint put on the same corner of the
// area.
enum EAnchorCorner {
    kAnchorTopLeft = 0,
    kAnchorBottomLeft = 1,
    kAnchorTopRight = 2,
    kAnchorBottomRight = 3
};

class CTileMode {
public:
    // Tile-mode bits: the anchor corner, the order of the free list, trimming, alternating.
    static constexpr int kCorner1 = 0x1, kCorner2 = 0x2, kCorner4 = 0x4, kCorner8 = 0x8;
    static constexpr int kOrderX2Desc = 0x10, kOrderX1Asc = 0x20, kOrderY1Asc = 0x40,
                         kOrderY2Desc = 0x80;
    static constexpr int kTrim = 0x100, kAlternate = 0x400;
    // Bits a loaded sheet keeps; others are dropped.
    static constexpr int kKnownBits = 0x5FF;

    explicit CTileMode(int mode = 0);

    // The corner for a footprint in an area; alternate asks for the alternating rule, which
    // placements in a joined area do not use.
    int Anchor(const CWindow& area, const CWindow& foot, bool alternate) const;
    bool SwapsFitWaste() const { return m_bSwapsFitWaste; }
    bool Trims() const { return m_bTrims; }
    // An ordering bit is set: the free list has an order, and trimming a rule.
    bool Ordered() const { return m_order.edge != nullptr; }
    // Trims a free area against a new footprint for the list's order: false when the area goes
    // (nothing of it lies on the far side), and stop when the walk ends after it.
    bool Trim(CWindow& area, const CWindow& foot, bool& stop) const;

private:
    // An edge of a rectangle, as a member.
    using Edge = LONG CWindow::*;
    // The alternating rule in force: the area's edge whose position, in whole footprint
    // heights (y) or widths (x), picks the corner.
    struct SAlternate {
        Edge edge = nullptr;
        bool byHeight = false;
        int odd = kAnchorTopLeft, even = kAnchorTopLeft;
    };
    // The free list's order: areas come by this edge, ascending (x1, y1) or descending (x2,
    // y2); the other edge of the same axis.
    struct SOrder {
        Edge edge = nullptr;
        Edge other = nullptr;
        bool ascending = false;
    };

    int m_nPlainAnchor = kAnchorTopLeft;
    SAlternate m_alternate;
    SOrder m_order;
    bool m_bSwapsFitWaste = false;
    bool m_bTrims = false;
};
