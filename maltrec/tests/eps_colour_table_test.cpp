#include "maltrec/import/eps_colour_table.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <random>
#include <vector>

namespace {

// The plain rule: a colour met before keeps its index; a new one takes the next entry while
// there is room, else the nearest entry (the first of equally near ones).
class PlainTable {
public:
    PlainTable() : m_Colours{0x000000, 0x0000FF} {}
    int IndexOf(COLORREF c) {
        if (const auto it = m_Met.find(c); it != m_Met.end())
            return it->second;
        int index = -1;
        for (size_t i = 0; i < m_Colours.size() && index < 0; ++i)
            if (m_Colours[i] == c)
                index = int(i);
        if (index < 0 && m_Colours.size() < size_t(CEpsColourTable::kSlots)) {
            m_Colours.push_back(c);
            index = int(m_Colours.size() - 1);
        }
        if (index < 0) {
            long best = LONG_MAX;
            for (size_t i = 0; i < m_Colours.size(); ++i) {
                const long dr = long(m_Colours[i] & 0xFF) - long(c & 0xFF);
                const long dg = long((m_Colours[i] >> 8) & 0xFF) - long((c >> 8) & 0xFF);
                const long db = long((m_Colours[i] >> 16) & 0xFF) - long((c >> 16) & 0xFF);
                if (dr * dr + dg * dg + db * db < best) {
                    best = dr * dr + dg * dg + db * db;
                    index = int(i);
                }
            }
        }
        m_Met[c] = index;
        return index;
    }
    std::vector<COLORREF> m_Colours;

private:
    std::map<COLORREF, int> m_Met;
};

// The answers kept for colours met stay right as the table fills, past its last entry and as
// the colours met outgrow the room they are kept in, and a reset forgets them.
TEST(EpsColourTable, KeptAnswersMatchThePlainRuleAcrossGrowthAndResets) {
    std::mt19937 rng(5);
    CEpsColourTable table;
    for (int run = 0; run < 2; ++run) {
        table.Reset(0x000000, 0x0000FF);
        PlainTable plain;
        // Few colours at first, taking turns, then far more than the table holds.
        std::vector<COLORREF> met;
        for (int i = 0; i < 6000; ++i) {
            COLORREF c;
            if (!met.empty() && rng() % 3 != 0)
                c = met[rng() % met.size()];
            else
                c = COLORREF(rng() & (i < 500 ? 0x0F0F0Fu : 0xFFFFFFu)) + COLORREF(run);
            met.push_back(c);
            ASSERT_EQ(plain.IndexOf(c), table.IndexOf(c)) << run << " " << i;
        }
        EXPECT_EQ(plain.m_Colours, table.Colours()) << run;
    }
}

// A full table of evenly spaced colours asked for the colours halfway between them: the
// nearest is found across the cells it is sorted into, and of equally near ones the first.
TEST(EpsColourTable, AFullTableFindsTheFirstOfTheNearestAcrossItsCells) {
    CEpsColourTable table;
    table.Reset(0x000000, 0x0000FF);
    PlainTable plain;
    std::vector<COLORREF> asked;
    for (int b = 0; b < 11; ++b)
        for (int g = 0; g < 11; ++g)
            for (int r = 0; r < 11; ++r)
                asked.push_back(COLORREF(r * 24 + 256 * (g * 24) + 65536 * (b * 24)));
    for (int b = 0; b < 10; ++b)
        for (int g = 0; g < 10; ++g)
            for (int r = 0; r < 10; ++r)
                asked.push_back(
                    COLORREF(r * 24 + 12 + 256 * (g * 24 + 12) + 65536 * (b * 24 + 12)));
    for (COLORREF c : {0xFFFFFFu, 0x808080u, 0x1F2021u, 0x20201Fu, 0xE0FF00u})
        asked.push_back(c);
    for (COLORREF c : asked)
        ASSERT_EQ(plain.IndexOf(c), table.IndexOf(c)) << std::hex << c;
    EXPECT_EQ(table.Colours().size(), size_t(CEpsColourTable::kSlots));
}

} // namespace
