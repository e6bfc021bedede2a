#include "maltrec/import/eps_colour_table.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kFirstBits = 6;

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
}

int CEpsColourTable::IndexOf(COLORREF c) {
    if (m_nLastIndex >= 0 && m_lastColour == c)
        return m_nLastIndex;
    const size_t mask = m_Known.size() - 1;
    size_t i = Slot(c, m_nShift);
    while (m_Known[i].index >= 0 && m_Known[i].colour != c)
        i = (i + 1) & mask;
    if (m_Known[i].index < 0) {
        m_Known[i] = Known{c, NewIndex(c)};
        m_lastColour = c;
        m_nLastIndex = m_Known[i].index;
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
        for (size_t i = 0; i < m_Colours.size(); ++i) {
            if (m_Colours[i] == c)
                return int(i);
        }
        m_Colours.push_back(c);
        return int(m_Colours.size() - 1);
    }
    // The table is full: the nearest colour already in it, the first of equally near ones (the
    // colour itself, at distance 0, when it is there). The distances are taken in one pass and
    // their least found in another, both without branches.
    const size_t n = m_Colours.size();
    const int r = int(c & 0xFF), g = int((c >> 8) & 0xFF), b = int((c >> 16) & 0xFF);
    int32_t distances[kSlots];
    int32_t least = INT32_MAX;
    for (size_t i = 0; i < n; ++i) {
        const int dr = int(m_Colours[i] & 0xFF) - r;
        const int dg = int((m_Colours[i] >> 8) & 0xFF) - g;
        const int db = int((m_Colours[i] >> 16) & 0xFF) - b;
        distances[i] = dr * dr + dg * dg + db * db;
        least = std::min(least, distances[i]);
    }
    return int(std::find(distances, distances + n, least) - distances);
}
