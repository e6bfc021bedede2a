// The EPS tokenizer: how lines are cut into tokens, which numbers it reads, and its keyword
// tables.
#include "maltrec/import/eps_interpreter.h"
#include "maltrec/import/eps_line_tokens.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Each case pairs a line with the tokens it must give. In "(a b c) 10 20 m" the string is skipped
// whole. In "/p { 1 2 moveto" the unclosed procedure swallows the rest of the line, leaving only
// "/p". In "ab[c d]e]" the brackets vanish inside a token while the blank still splits, giving
// "abc" and "de".
TEST(EpsTokenizer, SplitsLinesAsTheBodyReaderDoes) {
    struct Case {
        const char* line;
        std::vector<std::string> tokens;
    } cases[] = {
        {"(a b c) 10 20 m", {"10", "20", "m"}},
        {"[1 0 0 1 5 5] concat", {"1", "0", "0", "1", "5", "5", "concat"}},
        {"/p { 1 2 moveto", {"/p"}},
        {"abc(x) 5", {"5"}},
        {"10 20 m % 30 40 l", {"10", "20", "m"}},
        {"1 2\t3", {"1", "2", "3"}},
        {"a[b]c", {"abc"}},
        {"(nested (x) y) S", {"S"}},
        {"ab[c d]e]", {"abc", "de"}},
        {"[ ] [x", {"x"}},
        {"q[r(s) t", {"t"}},
        {"u]%v", {"u"}},
    };
    // Streaming the line into the failure message shows which case went wrong, since all cases
    // share one assertion.
    for (const Case& c : cases)
        EXPECT_EQ(c.tokens, CEPSInterpreter::TokenizeLine(c.line)) << c.line;
}

// A token counts as a number when it begins with a decimal, so "12abc" reads as 12. Hex forms, inf
// and nan are refused. "1e39" and "1e999" are still numbers but set the out-of-range flag, since
// both exceed the largest float, about 3.4e38.
TEST(EpsTokenizer, NumberRuleIsDecimalOnly) {
    struct Case {
        const char* token;
        bool number;
        float value;
        bool outOfRange;
    } cases[] = {
        {"0", true, 0.0f, false},     {"0.0", true, 0.0f, false},    {"-0", true, 0.0f, false},
        {"12.5", true, 12.5f, false}, {"-3", true, -3.0f, false},    {".5", true, 0.5f, false},
        {"1e2", true, 100.0f, false}, {"12abc", true, 12.0f, false}, {"0x", false, 0.0f, false},
        {"0x10", false, 0.0f, false}, {"inf", false, 0.0f, false},   {"nan", false, 0.0f, false},
        {"-inf", false, 0.0f, false}, {"m", false, 0.0f, false},     {"1e999", true, 0.0f, true},
        {"1e39", true, 0.0f, true},
    };
    for (const Case& c : cases) {
        // The parsed value is compared only for in-range numbers, so this starting value matters
        // only there.
        float v = -1.0f;
        bool bad = false;
        EXPECT_EQ(c.number, CEPSInterpreter::ParseNumber(c.token, v, bad)) << c.token;
        EXPECT_EQ(c.outOfRange, bad) << c.token;
        if (c.number && !c.outOfRange) {
            EXPECT_FLOAT_EQ(c.value, v) << c.token;
        }
    }
}

// The body reader's first form, character by character, kept to check the plain-line cutter
// against: strings and procedures skipped with their depth, brackets dropped inside a token.
std::vector<std::string> ReferenceTokens(std::string_view line) {
    std::vector<std::string> out;
    std::string token;
    // A bracket sets inToken without adding a character, so flush needs both the flag and a
    // non-empty token. That way "[ ]" yields nothing while "a[b]c" joins into "abc".
    bool inToken = false;
    // Parentheses and braces share one depth count. While it is positive, each character only
    // moves the count, so "(nested (x) y)" returns to zero at its last ")".
    int depth = 0;
    auto flush = [&] {
        if (inToken && !token.empty())
            out.push_back(token);
        inToken = false;
        token.clear();
    };
    size_t i = 0;
    for (; i < line.size(); ++i) {
        const char ch = line[i];
        if (depth > 0) {
            depth += (ch == '(' || ch == '{') ? 1 : (ch == ')' || ch == '}') ? -1 : 0;
            continue;
        }
        // Opening a string or procedure drops the token being built, which is why "abc(x) 5" gives
        // only "5".
        if (ch == '(' || ch == '{') {
            ++depth;
            inToken = false;
            token.clear();
        } else if (ch == '\0' || ch == '%') {
            break;
        } else if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f') {
            flush();
        } else if (ch != '[' && ch != ']') {
            token.push_back(ch);
            inToken = true;
        } else {
            inToken = true;
        }
    }
    if (depth == 0)
        flush();
    return out;
}

// GeneralNumber is the reference here. ParseNumber must match its verdict, its range flag and the
// exact float bits on tricky literals and random ones.
TEST(EpsTokenizer, NumbersReadAsTheGeneralDecimalReaderReadsThem) {
    // Plain decimals of every length around the exact limits (2^53, 22 decimals, 19 digits),
    // with signs, leading zeros and dots, exponents, radix numbers and trailing characters: the
    // same verdict and the same bits as the general reader alone.
    std::mt19937 rng(11);
    auto digits = [&](int n) {
        std::string d;
        for (int i = 0; i < n; ++i)
            d.push_back(char('0' + rng() % 10));
        return d;
    };
    std::vector<std::string> tokens = {"9007199254740992",
                                       "9007199254740993",
                                       "0.9007199254740993",
                                       "1.0000000000000000000000",
                                       "1.00000000000000000000000",
                                       "0000000000000000000001",
                                       "-0",
                                       "-0.0x",
                                       "0.",
                                       "5.",
                                       ".5.5",
                                       "1..2",
                                       "+.",
                                       "-",
                                       "12-3",
                                       "3.4028235e38",
                                       "340282350000000000000000000000000000000",
                                       "1e-46",
                                       "7.006e-46",
                                       "16#FF",
                                       "8#777",
                                       "-2#101",
                                       "0#1"};
    const char* signs[] = {"", "-", "+"};
    const char* tails[] = {"", "x", "e", "e5", "E-3", ".", "abc", "0x1"};
    // Each random token is a sign, 0 to 20 integer digits, in three cases of four a dot and 0 to
    // 24 fraction digits, and then one tail.
    for (int k = 0; k < 20000; ++k) {
        std::string t = signs[rng() % 3];
        const int whole = int(rng() % 21), frac = int(rng() % 25);
        t += digits(whole);
        if (rng() % 4 != 0)
            t += "." + digits(frac);
        t += tails[rng() % 8];
        tokens.push_back(t);
    }
    for (const std::string& t : tokens) {
        float expected = 0.0f, got = 0.0f;
        bool expectedBad = false, gotBad = false;
        const bool isNumber = eps_tokens::GeneralNumber(t, expected, expectedBad);
        ASSERT_EQ(isNumber, CEPSInterpreter::ParseNumber(t, got, gotBad)) << t;
        ASSERT_EQ(expectedBad, gotBad) << t;
        // Comparing bit patterns catches a sign difference on zero or a one-step rounding
        // difference, both of which compare equal or nearly equal as floats.
        ASSERT_EQ(std::bit_cast<uint32_t>(expected), std::bit_cast<uint32_t>(got)) << t;
    }
}

// Random lines of up to 13 pieces, which may include NUL, must be cut exactly as the
// character-by-character reference cuts them.
TEST(EpsTokenizer, PlainAndMixedLinesAreCutAsCharacterByCharacter) {
    std::mt19937 rng(5);
    const std::string pieces[] = {"10",
                                  "-2.5",
                                  "m",
                                  "XA",
                                  " ",
                                  "  ",
                                  "\t",
                                  "\f",
                                  "\r",
                                  "(",
                                  ")",
                                  "{",
                                  "}",
                                  "[",
                                  "]",
                                  "%",
                                  std::string(1, '\0'),
                                  "\v",
                                  "/p",
                                  "ab"};
    for (int k = 0; k < 20000; ++k) {
        std::string line;
        // A count of zero gives an empty line, which must give no tokens.
        const int n = int(rng() % 14);
        for (int i = 0; i < n; ++i)
            line += pieces[rng() % std::size(pieces)];
        ASSERT_EQ(ReferenceTokens(line), CEPSInterpreter::TokenizeLine(line)) << line;
    }
}

// Lines end at a line feed, a carriage return, a form feed or a NUL wherever it falls among the
// bytes the reader looks at together; a tab (also below the line ends' mark) ends none.
TEST(EpsKeywords, TablesHoldEveryRowAndAreCaseSensitive) {
    // Exact row counts catch a row lost or duplicated in either table.
    EXPECT_EQ(78u, CEPSInterpreter::KeywordTable().size());
    EXPECT_EQ(12u, CEPSInterpreter::PdfKeywordTable().size());
    // Both start at -1, so a missing row fails the comparison below. The lowercase and uppercase
    // rows must map to different actions, which shows lookups are case sensitive.
    int f = -1, F = -1;
    for (const auto& k : CEPSInterpreter::KeywordTable()) {
        if (std::string(k.text) == "f")
            f = k.action;
        if (std::string(k.text) == "F")
            F = k.action;
    }
    EXPECT_EQ(CEPSInterpreter::kFillCloseEnd, f);
    EXPECT_EQ(CEPSInterpreter::kFillEnd, F);
}

} // namespace
