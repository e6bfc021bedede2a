// v * numerator / denominator in integers as MulDiv gives it (rounded half away from zero; -1 on
// a zero denominator or a result outside the int range), for a fraction kept while many values
// are scaled: the division is a multiplication by a reciprocal made once, exact for every int v.
#pragma once

#include <cstdint>

class CScaleDivide {
    using Wide = unsigned __int128;

public:
    // A zero denominator, as the default, gives -1 for every value.
    CScaleDivide() = default;
    CScaleDivide(int numerator, int denominator) {
        if (denominator == 0)
            return;
        m_numerator = numerator;
        m_negative = denominator < 0;
        const uint64_t d = m_negative ? uint64_t(-int64_t(denominator)) : uint64_t(denominator);
        m_half = d / 2;
        // The least s with d <= 2^s; then ceil(2^(63+s) / d) fits 64 bits, and the product with
        // any dividend below 2^63, shifted down by 63+s, is the dividend divided by d exactly.
        int s = 0;
        while ((uint64_t(1) << s) < d)
            ++s;
        const Wide power = Wide(1) << (63 + s);
        m_magic = uint64_t(power / d + (power % d != 0));
        // Past the product's low half the shift reads its high half alone: a plain shift where
        // a wide one costs several steps, on every point a paint maps. A divisor of one (a
        // shift of 63) keeps the dividend.
        m_highShift = s - 1;
        m_zero = false;
    }

    int operator()(int v) const {
        if (m_zero)
            return -1;
        // |v * numerator| <= 2^62: with half the divisor added it stays below 2^63.
        const int64_t product = int64_t(v) * m_numerator;
        const uint64_t a = (product < 0 ? uint64_t(-product) : uint64_t(product)) + m_half;
        const uint64_t q = m_highShift < 0 ? a : uint64_t(Wide(a) * m_magic >> 64) >> m_highShift;
        if ((product < 0) != m_negative)
            return q > uint64_t(INT32_MAX) + 1 ? -1 : int(-int64_t(q));
        return q > uint64_t(INT32_MAX) ? -1 : int(q);
    }

private:
    int64_t m_numerator = 0;
    uint64_t m_half = 0;
    uint64_t m_magic = 0;
    int m_highShift = 0;
    bool m_negative = false;
    bool m_zero = true;
};
