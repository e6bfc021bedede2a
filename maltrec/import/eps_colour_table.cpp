/*
 * Maps each colour met to a palette index through a hashed slot table in front of the palette
 * list. A new colour is appended until kSlots entries exist; after that it gets the nearest entry,
 * found through a grid built once. Reset must run before a new table is filled.
 */
#include "maltrec/import/eps_colour_table.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kFirstBits = 6;

// The top bits of the 32-bit product pick the slot: a shift of 26 keeps 6 bits, so slots 0 to 63.
size_t Slot(COLORREF c, int shift) {
    return size_t((uint32_t(c) * 0x9E3779B1u) >> shift);
}

} // namespace

CEpsColourTable::CEpsColourTable() : m_Known(size_t(1) << kFirstBits), m_nShift(32 - kFirstBits) {}

void CEpsColourTable::Reset(COLORREF first, COLORREF second) {
    m_Colours = {first, second};
    m_Known.assign(size_t(1) << kFirstBits, Known());
    m_nKnown = 0;
    m_nShift = 32 - kFirstBits;
    m_nLastIndex = -1;
    m_CellStart.clear();
    m_CellEntries.clear();
}

int CEpsColourTable::IndexOf(COLORREF c) {
    // m_nLastIndex is -1 after Reset, so a cache hit needs at least one earlier lookup.
    if (m_nLastIndex >= 0 && m_lastColour == c)
        return m_nLastIndex;
    const size_t mask = m_Known.size() - 1;
    size_t i = Slot(c, m_nShift);
    // Linear probing; there is always an empty slot to stop at, because Grow keeps the table under
    // half full.
    while (m_Known[i].index >= 0 && m_Known[i].colour != c)
        i = (i + 1) & mask;
    if (m_Known[i].index < 0) {
        m_Known[i] = Known{c, NewIndex(c)};
        m_lastColour = c;
        m_nLastIndex = m_Known[i].index;
        // With 64 slots, the 33rd colour met makes the count 66 > 64 and doubles the table to 128.
        if (++m_nKnown * 2 > m_Known.size())
            Grow();
        return m_nLastIndex;
    }
    m_lastColour = c;
    m_nLastIndex = m_Known[i].index;
    return m_nLastIndex;
}

void CEpsColourTable::Grow() {
    std::vector<Known> old(m_Known.size() * 2);
    old.swap(m_Known);
    // One more bit of hash for twice the slots; every kept entry is hashed again into the new
    // table.
    --m_nShift;
    const size_t mask = m_Known.size() - 1;
    for (const Known& k : old) {
        if (k.index < 0)
            continue;
        size_t i = Slot(k.colour, m_nShift);
        while (m_Known[i].index >= 0)
            i = (i + 1) & mask;
        m_Known[i] = k;
    }
}

int CEpsColourTable::NewIndex(COLORREF c) {
    if (m_Colours.size() < size_t(kSlots)) {
        // Reset puts its two colours in the palette but not in m_Known, so this scan gives them
        // back indices 0 and 1.
        for (size_t i = 0; i < m_Colours.size(); ++i) {
            if (m_Colours[i] == c)
                return int(i);
        }
        m_Colours.push_back(c);
        return int(m_Colours.size() - 1);
    }
    return Nearest(c);
}

namespace {

int Channel(COLORREF c, int k) {
    return int((c >> (8 * k)) & 0xFF);
}

} // namespace

int CEpsColourTable::Nearest(COLORREF c) {
    static_assert(kGridSide * kCellWidth == 256);
    // The table is full: the nearest colour already in it, the first of equally near ones (the
    // colour itself, at distance 0, when it is there). A full table changes no more, so its
    // grid is made once.
    auto cellOf = [](COLORREF colour) {
        return (Channel(colour, 0) / kCellWidth) +
               kGridSide * ((Channel(colour, 1) / kCellWidth) +
                            kGridSide * (Channel(colour, 2) / kCellWidth));
    };
    constexpr int kCells = kGridSide * kGridSide * kGridSide;
    // A counting sort: entries are counted per cell, the counts become starts by prefix sums, then
    // indices are placed in table order.
    if (m_CellStart.empty()) {
        m_CellStart.assign(kCells + 1, 0);
        for (COLORREF e : m_Colours)
            ++m_CellStart[size_t(cellOf(e)) + 1];
        for (int k = 0; k < kCells; ++k)
            m_CellStart[size_t(k) + 1] += m_CellStart[size_t(k)];
        m_CellEntries.resize(m_Colours.size());
        std::vector<uint32_t> fill(m_CellStart.begin(), m_CellStart.end() - 1);
        for (size_t i = 0; i < m_Colours.size(); ++i)
            m_CellEntries[fill[size_t(cellOf(m_Colours[i]))]++] = uint16_t(i);
    }
    const int ch[3] = {Channel(c, 0), Channel(c, 1), Channel(c, 2)};
    const int home[3] = {ch[0] / kCellWidth, ch[1] / kCellWidth, ch[2] / kCellWidth};
    int32_t best = INT32_MAX;
    int bestIndex = 0;
    // Shells of cells at growing distance (in cells) from the colour's own; a shell is looked at
    // while an entry in it could be nearer than, or as near as, the best found.
    for (int r = 0; r < kGridSide; ++r) {
        for (int b = std::max(0, home[2] - r); b <= std::min(kGridSide - 1, home[2] + r); ++b)
            for (int g = std::max(0, home[1] - r); g <= std::min(kGridSide - 1, home[1] + r); ++g)
                for (int red = std::max(0, home[0] - r);
                     red <= std::min(kGridSide - 1, home[0] + r); ++red) {
                    // Only the cells at Chebyshev distance exactly r form this shell; the inner
                    // ones were already searched.
                    if (std::max({std::abs(red - home[0]), std::abs(g - home[1]),
                                  std::abs(b - home[2])}) != r)
                        continue;
                    const int cell = red + kGridSide * (g + kGridSide * b);
                    for (uint32_t k = m_CellStart[size_t(cell)]; k < m_CellStart[size_t(cell) + 1];
                         ++k) {
                        const int i = m_CellEntries[k];
                        const COLORREF e = m_Colours[size_t(i)];
                        const int dr = Channel(e, 0) - ch[0], dg = Channel(e, 1) - ch[1],
                                  db = Channel(e, 2) - ch[2];
                        const int32_t d = dr * dr + dg * dg + db * db;
                        // Cells are not visited in index order, so an equal distance goes to the
                        // lower index.
                        if (d < best || (d == best && i < bestIndex)) {
                            best = d;
                            bestIndex = i;
                        }
                    }
                }
        // The nearest any colour outside the shells seen can be: the way out of their block
        // along one channel.
        int32_t outside = INT32_MAX;
        // Example: red 100 is in cell 3 (96..127). At r = 0, any colour with red below 96 is at
        // least 5 away and any above 127 is at least 28 away.
        for (int k = 0; k < 3; ++k) {
            if (home[k] - r > 0)
                outside = std::min(outside, ch[k] - (home[k] - r) * kCellWidth + 1);
            if (home[k] + r < kGridSide - 1)
                outside = std::min(outside, (home[k] + r + 1) * kCellWidth - ch[k]);
        }
        // The loop stops when no unseen cell remains or when the best distance is strictly less;
        // an equal one may still reach a lower index.
        if (outside == INT32_MAX || best < outside * outside)
            break;
    }
    return bestIndex;
}
