// CEpsColourTable: the palette an EPS run builds, in order of first use, and the index each
// colour met takes in it: its own entry or, once the table is full, the nearest one. Paths
// mostly come in a few colours that take turns; each colour is looked up by a hash of it, and
// the answer is kept, so a colour costs one search of the table however often it comes.
#pragma once

#include "platform/core/types.h"

#include <cstdint>
#include <vector>

class CEpsColourTable {
public:
    static constexpr int kSlots = 1024;

    CEpsColourTable();
    // Black and red first, as every run's table starts; the indices met before are forgotten.
    void Reset(COLORREF first, COLORREF second);
    int IndexOf(COLORREF c);
    const std::vector<COLORREF>& Colours() const { return m_Colours; }

private:
    int NewIndex(COLORREF c);
    int Nearest(COLORREF c);
    void Grow();

    std::vector<COLORREF> m_Colours;
    // Open addressing by a multiplicative hash: colour and index of each colour met, index -1
    // for an empty slot. Kept under half full.
    struct Known {
        COLORREF colour = 0;
        int index = -1;
    };
    std::vector<Known> m_Known;
    size_t m_nKnown = 0;
    int m_nShift = 32;
    // Once the table is full its entries are sorted into cells of a grid over the colour cube,
    // kGridSide to a side, so that the nearest one is looked for in the few cells around a
    // colour rather than in the whole table: the indices of cell k's entries, in table order,
    // are m_CellEntries[m_CellStart[k] .. m_CellStart[k + 1]).
    static constexpr int kGridSide = 8;
    static constexpr int kCellWidth = 256 / kGridSide;
    std::vector<uint32_t> m_CellStart;
    std::vector<uint16_t> m_CellEntries;
    // The last colour asked for and its index: a run of paths in one colour asks for it alone.
    COLORREF m_lastColour = 0;
    int m_nLastIndex = -1;
};
