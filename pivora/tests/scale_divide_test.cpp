/*
 * Checks CScaleDivide, which scales an int by the fraction given when it is constructed, against
 * MulDiv. Edge values are tried in every combination, random values in bulk, and the results must
 * match exactly, including where the product overflows or the denominator is zero.
 */
#include "pivora/scale_divide.h"

#include "platform/core/types.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <vector>

namespace {

// Values at the edges: zero, ones, powers of two and their neighbours, the 16-bit and int limits.
std::vector<int> EdgeValues() {
    // 46341 is the smallest value whose square passes INT_MAX: 46341 * 46341 = 2147488281.
    std::vector<int> v{0,       1,           -1,          2,      -2,    3,     -3,
                       32767,   32768,       -32768,      -32769, 65535, 65536, INT_MAX,
                       INT_MIN, INT_MAX - 1, INT_MIN + 1, 46341,  -46341};
    // For s from 2 to 30 this adds 2^s-1, 2^s and 2^s+1 and their negatives; (1 << 30) + 1 still
    // fits, and 1 << 31 is never formed.
    for (int s = 2; s < 31; ++s)
        for (int d : {-1, 0, 1}) {
            v.push_back((1 << s) + d);
            v.push_back(-((1 << s) + d));
        }
    return v;
}

TEST(ScaleDivide, GivesMulDivForEdgeFractionsAndValues) {
    const std::vector<int> edges = EdgeValues();
    // There are 19 + 29 * 6 = 193 edge values, so about 7.2 million comparisons.
    for (int num : edges)
        for (int den : edges) {
            const CScaleDivide scale(num, den);
            for (int v : edges)
                ASSERT_EQ(scale(v), MulDiv(v, num, den)) << v << " * " << num << " / " << den;
        }
}

TEST(ScaleDivide, GivesMulDivForRandomFractionsAndValues) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> any(INT_MIN, INT_MAX), small(-70000, 70000);
    // Extents as views set them (small against large), and any fraction at all.
    for (int round = 0; round < 2000; ++round) {
        // Even rounds divide a random denominator by 2^(round % 24), sometimes down to zero,
        // giving small-over-large fractions of many sizes; odd rounds use the full range for both.
        const bool views = round % 2 == 0;
        const int num = views ? small(rng) : any(rng);
        const int den = views ? any(rng) / (1 << (round % 24)) : any(rng);
        const CScaleDivide scale(num, den);
        for (int i = 0; i < 200; ++i) {
            const int v = i % 3 ? any(rng) : small(rng);
            ASSERT_EQ(scale(v), MulDiv(v, num, den)) << v << " * " << num << " / " << den;
        }
    }
}

TEST(ScaleDivide, ZeroDenominatorGivesMinusOne) {
    // A default-constructed scale has a zero denominator, so any value gives -1, even 0.
    EXPECT_EQ(CScaleDivide()(5), -1);
    EXPECT_EQ(CScaleDivide(3, 0)(0), -1);
}

} // namespace
