// A run taken from both ends at once, with what a taker leaves given back: every article is
// drawn once, by one of them.
#include "pivora/document/row_claims.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(RowClaims, EveryArticleIsTakenOnceFromWhicheverEnd) {
    constexpr size_t kFirst = 100, kEnd = 1100, kChunk = 8;
    for (int round = 0; round < 300; ++round) {
        CRowClaims claims;
        claims.Set(kFirst, kEnd);
        std::vector<std::atomic<int>> taken(kEnd + kChunk);
        // Each taker stops partway through one of its chunks, as a helper stops at an article it
        // may not draw, and gives back what it did not draw.
        auto taker = [&](bool fromBack, int stopAtChunk) {
            size_t first = 0, got = 0;
            for (int chunk = 0;
                 (got = fromBack ? claims.Back(kChunk, &first) : claims.Front(kChunk, &first)) > 0;
                 ++chunk) {
                const size_t drawn = chunk == stopAtChunk ? got / 2 : got;
                for (size_t k = 0; k < drawn; ++k)
                    ++taken[fromBack ? first + got - 1 - k : first + k];
                if (drawn < got) {
                    if (fromBack)
                        claims.GiveBackBack(first + got - drawn);
                    else
                        claims.GiveBackFront(first + drawn);
                    return;
                }
            }
        };
        std::thread front(taker, false, round % 97);
        std::thread back(taker, true, round % 89 + 20);
        front.join();
        back.join();
        // What is left, as the paint's thread draws it once the helpers are done.
        size_t first = 0, got = 0;
        while ((got = claims.Front(kChunk, &first)) > 0)
            for (size_t i = first; i < first + got; ++i)
                ++taken[i];
        EXPECT_TRUE(claims.Empty());
        int wrong = 0;
        for (size_t i = 0; i < taken.size(); ++i)
            wrong += taken[i] != (i >= kFirst && i < kEnd ? 1 : 0);
        ASSERT_EQ(wrong, 0) << "round " << round;
    }
}

} // namespace
