// The cutting of an EPS file's bytes into lines and tokens, and the number rule: the reader's
// innermost loops, kept together and inline.
#pragma once

#include "platform/core/decimal_parse.h"
#include "platform/core/types.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace eps_tokens {

// White space of the line reader; 0, line feed, form feed and carriage return also end a line.
inline bool IsSpace(BYTE b) {
    return b == 0 || b == 9 || b == 10 || b == 12 || b == 13 || b == 32;
}
inline bool IsLineEnd(BYTE b) {
    return b == 0 || b == 10 || b == 12 || b == 13;
}
// The first line end at or after from, or n. Eight bytes are looked at a time: a byte below 14
// marks a word (line ends are all below it, and few other bytes of a text are), and the lowest
// marked byte is such a byte for certain.
inline size_t LineEndFrom(const BYTE* data, size_t from, size_t n) {
    constexpr uint64_t kOnes = 0x0101010101010101ULL;
    size_t i = from;
    while (n - i >= 8) {
        uint64_t word;
        std::memcpy(&word, data + i, 8);
        const uint64_t below = (word - 14 * kOnes) & ~word & (0x80 * kOnes);
        if (!below) {
            i += 8;
            continue;
        }
        if constexpr (std::endian::native == std::endian::little)
            i += size_t(std::countr_zero(below)) / 8;
        else
            while (data[i] >= 14)
                ++i;
        if (IsLineEnd(data[i]))
            return i;
        ++i;
    }
    while (i < n && !IsLineEnd(data[i]))
        ++i;
    return i;
}

// Bytes stand for themselves (Latin-1): every keyword and number is ASCII, so tokens are cut
// from the bytes without widening. Strings and procedures are skipped with their depth, which
// starts at 0 on every line.
template <class F> void ForEachToken(std::string_view line, std::string& token, F&& emit) {
    // A token is a view of the line until a bracket inside it is dropped; from then on its
    // characters are gathered in token.
    constexpr size_t kNone = std::string_view::npos;
    int depth = 0;
    size_t start = kNone;
    bool gathered = false;
    token.clear();
    auto reset = [&] {
        start = kNone;
        gathered = false;
        token.clear();
    };
    auto flush = [&](size_t end) {
        if (gathered && !token.empty())
            emit(std::string_view(token));
        else if (!gathered && start != kNone)
            emit(line.substr(start, end - start));
        reset();
    };
    size_t i = 0;
    for (; i < line.size(); ++i) {
        const char ch = line[i];
        if (depth > 0) {
            if (ch == ')' || ch == '}')
                --depth;
            else if (ch == '(' || ch == '{')
                ++depth;
            continue;
        }
        if (ch == '(' || ch == '{') {
            ++depth;
            reset();
            continue;
        }
        if (ch == '\0' || ch == '%')
            break;
        if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f') {
            flush(i);
            continue;
        }
        if (ch == '[' || ch == ']') {
            if (!gathered && start != kNone)
                token.assign(line.substr(start, i - start));
            gathered = true;
            continue;
        }
        if (gathered)
            token.push_back(ch);
        else if (start == kNone)
            start = i;
    }
    if (depth == 0)
        flush(i);
    reset();
}

// Bytes as the plain-line cutter sees them: white space between tokens, a byte that needs the
// full reader (strings, procedures, brackets, comments, NUL), or a byte of a token.
enum ByteClass : uint8_t { kPlainByte, kSpaceByte, kSpecialByte };
inline constexpr auto kByteClass = [] {
    std::array<ByteClass, 256> c{};
    for (unsigned char b : {' ', '\t', '\n', '\r', '\f'})
        c[b] = kSpaceByte;
    for (unsigned char b : {'(', '{', '[', ']', '%', '\0'})
        c[b] = kSpecialByte;
    return c;
}();

// Plain lines are cut at white space. From the first string, procedure, bracket or comment on,
// the full reader takes the rest of the line: it starts there in the state it is in between
// tokens, so it cuts what is left exactly as it would the whole line.
// True when the line held such a byte.
template <class F> bool ForEachLineToken(std::string_view line, F&& emit) {
    const char* const text = line.data();
    const size_t n = line.size();
    size_t i = 0;
    for (;;) {
        while (i < n && kByteClass[BYTE(text[i])] == kSpaceByte)
            ++i;
        if (i == n)
            return false;
        const size_t start = i;
        while (i < n && kByteClass[BYTE(text[i])] == kPlainByte)
            ++i;
        if (i < n && kByteClass[BYTE(text[i])] == kSpecialByte) {
            std::string token;
            ForEachToken(line.substr(start), token, emit);
            return true;
        }
        emit(line.substr(start, i - start));
    }
}

// Powers of ten that a double holds exactly.
inline constexpr double kExactPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

enum class Quick { Number, NotNumber, Undecided };

// The plain decimals files are made of ("-12.375", "1900", ".5"), read without the general
// parser: digits up to 2^53 and at most 22 after the point make an exact integer and an exact
// power of ten, so one division rounds as the correctly rounded parse does. Anything else (an
// exponent, more digits, no digit at all) is left to the general rule.
inline Quick QuickNumber(std::string_view token, double& value) {
    const char* p = token.data();
    const char* const end = p + token.size();
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    uint64_t mantissa = 0;
    int digits = 0;
    int decimals = 0;
    for (; p < end && unsigned(*p - '0') < 10; ++p, ++digits)
        mantissa = mantissa * 10 + unsigned(*p - '0');
    if (p < end && *p == '.') {
        for (++p; p < end && unsigned(*p - '0') < 10; ++p, ++digits, ++decimals)
            mantissa = mantissa * 10 + unsigned(*p - '0');
    }
    // Without a digit before any other character there is no number (keywords end here).
    if (digits == 0)
        return Quick::NotNumber;
    if (digits > 19 || decimals > 22 || mantissa > (uint64_t(1) << 53) ||
        (p < end && (*p == 'e' || *p == 'E')))
        return Quick::Undecided;
    // A leading number counts (as "12abc"), except a zero that does not fill the token ("0x").
    if (mantissa == 0 && p != end)
        return Quick::NotNumber;
    const double v = double(mantissa) / kExactPowers[decimals];
    value = negative ? -v : v;
    return Quick::Number;
}

// The number rule as the general decimal reader gives it: a leading number counts (as "12abc"),
// except a zero that does not fill the token ("0x"); beyond a float's range it is out of range.
inline bool GeneralNumber(std::string_view token, float& value, bool& outOfRange) {
    outOfRange = false;
    value = 0.0f;
    double v = 0.0;
    size_t used = 0;
    switch (platform::ParseDecimalPrefix(token, v, used)) {
    case platform::DecimalParse::None:
        return false;
    case platform::DecimalParse::OutOfRange:
        outOfRange = true;
        return true;
    case platform::DecimalParse::Ok:
        break;
    }
    if (v == 0.0 && used != token.size())
        return false;
    if (std::fabs(v) > double(std::numeric_limits<float>::max())) {
        outOfRange = true;
        return true;
    }
    value = float(v);
    return true;
}

// The number rule: plain decimals read quickly, the rest by the general reader.
inline bool NumberRule(std::string_view token, float& value, bool& outOfRange) {
    double quick = 0.0;
    switch (QuickNumber(token, quick)) {
    case Quick::Number:
        // At most 2^53: always within float range.
        outOfRange = false;
        value = float(quick);
        return true;
    case Quick::NotNumber:
        outOfRange = false;
        value = 0.0f;
        return false;
    case Quick::Undecided:
        break;
    }
    return GeneralNumber(token, value, outOfRange);
}

} // namespace eps_tokens
