#include "maltrec/import/import_hpgl.h"

#include "maltrec/import/hpgl_plotter.h"
#include "maltrec/import/import_memory.h"
#include "maltrec/import_result.h"
#include "maltrec/tests/import_fixture.h"

#include "platform/core/file.h"
#include "platform/core/vector_state.h"
#include "platform/system/system_memory.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <optional>
#include <random>

namespace {

class HpglImport : public ImportTest {
protected:
    size_t TopCount() const {
        size_t n = 0;
        for (CTree* t = m_page->RootArticle()->GetFirstChild(); t; t = t->GetRsibling())
            ++n;
        return n;
    }
    int Import(const std::string& text, UINT kind = 0, CArticleList* list = nullptr) {
        std::string copy = text;
        m_result = SImportResult{};
        return CImportHPGL::ImportHPGLText(nullptr, m_page.get(), copy, L"plot.plt", kind, list,
                                           &m_nErrors, &m_result);
    }
    int m_nErrors = 0;
    // What the import road is told.
    SImportResult m_result;
};

TEST_F(HpglImport, GoldenCommandTexts) {
    struct Case {
        const char* text;
        std::vector<Path> paths;
        int errors;
    };
    const Case cases[] = {
        {"IN;SP1;PU0,0;PD400,0,400,400;", {{1, {{0, 0}, {10000, 0}, {10000, 10000}}}}, 0},
        // One coordinate: y taken as 0, counted.
        {"IN;PU0,0;PD100;", {{0, {{0, 0}, {2500, 0}}}}, 2},
        {"PU0,0;PD40,0;PU;PD0,40;", {{0, {{0, 0}, {1000, 0}}}, {0, {{1000, 0}, {0, 1000}}}}, 0},
        // Numbers running on after PD on the next line.
        {"PU0,0;PD40,0,\n40,40;", {{0, {{0, 0}, {1000, 0}, {1000, 1000}}}}, 0},
        // Lower-case mnemonics match nothing.
        {"pd100,100;", {}, 0},
        // Negative values round away from zero.
        {"PU-1,-1;PD1,1;", {{0, {{-25, -25}, {25, 25}}}}, 0},
        // Relative: from the pen, PU moves and PD draws.
        {"PU40,40;PR;PD40,0,0,40;PU-40,0;PD0,-40;",
         {{0, {{1000, 1000}, {2000, 1000}, {2000, 2000}}}, {0, {{1000, 2000}, {1000, 1000}}}},
         0},
        // Coordinates on PR itself act as on PA, relatively.
        {"PU40,40;PD;PR40,0;", {{0, {{1000, 1000}, {2000, 1000}}}}, 0},
        // SC doubles the user range of the default P1-P2: half the size.
        {"IP0,0,1000,1000;SC0,2000,0,2000;PU0,0;PD400,0;", {{0, {{0, 0}, {5000, 0}}}}, 0},
        // A scale over an empty P1-P2 range keeps the resolution.
        {"IP5,5,5,5;SC0,100,0,100;PU0,0;PD40,0;", {{0, {{0, 0}, {1000, 0}}}}, 1},
        // Huge numbers are clamped and counted.
        {"PU0,0;PD99999999999999999999999,0;",
         {{0, {{0, 0}, {int(CImportHPGL::kMaxCoordinate), 0}}}},
         1},
        // A command after PD is no coordinates: polygon mode as conversion tools write it,
        // and a file that ends with IN, draw no stroke to the origin and count no error.
        // Closing the polygon with the pen down draws its last side.
        {"IN;SP1;PA0,0;PM0;PD;PA400,0,400,400;PM2;PU;EP;",
         {{1, {{0, 0}, {10000, 0}, {10000, 10000}, {0, 0}}}},
         0},
        // With the pen lifted first it stays open.
        {"IN;SP1;PA0,0;PM0;PD;PA400,0,400,400;PU;PM2;EP;",
         {{1, {{0, 0}, {10000, 0}, {10000, 10000}}}},
         0},
        {"PU0,0;PD400,0;IN;", {{0, {{0, 0}, {10000, 0}}}}, 0},
        // Terms are decimals, rounded once after scaling (user units of a tenth of a unit).
        {"IP0,0,4000,4000;SC0,10,0,10;PU0,0;PD1.5,0,1.5,0.25;",
         {{0, {{0, 0}, {15000, 0}, {15000, 2500}}}},
         0},
        // Relative steps run on from the unrounded pen: 7.5 data units each.
        {"PU0,0;PR;PD0.3,0,0.3,0,0.3,0,0.3,0;",
         {{0, {{0, 0}, {7, 0}, {15, 0}, {22, 0}, {30, 0}}}},
         0},
        // Commands without separators.
        {"PUPA400,400;PDPA800,400;PUSP2;", {{0, {{10000, 10000}, {20000, 10000}}}}, 0},
        {"PU400,400 PD800,400;", {{0, {{10000, 10000}, {20000, 10000}}}}, 0},
        // A label's letters are no commands ("PR" would turn later moves relative); the pen
        // ends a cell (1.5 x 0.75 % of P1-P2) per letter on.
        {"PU0,0;LBPRICE\x03;PD40,0;", {{0, {{14062, 0}, {1000, 0}}}}, 0},
        // SC without IP scales against the plotter's default P1-P2: here one to one.
        {"SC0,10000,0,7500;PU0,0;PD10000,0;", {{0, {{0, 0}, {250000, 0}}}}, 0},
        {"IN;SC0,5000,0,3600;PU0,0;PD5000,0;", {{0, {{0, 0}, {250000, 0}}}}, 0},
        // Pens past the palette are clamped; LT and the like are ignored.
        {"SP5000;LT1;PU0,0;PD40,0;", {{CImportGroup::kMaxPen, {{0, 0}, {1000, 0}}}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ResetPage();
        platform::MessageBoxResponder boxes;
        const int result = Import(c.text);
        EXPECT_EQ(result, c.paths.empty() ? 0 : 1);
        EXPECT_EQ(Paths(), c.paths);
        EXPECT_EQ(m_nErrors, c.errors);
        // The import road says it; the reader shows nothing itself.
        EXPECT_EQ(m_result.errorMessage, c.errors ? CImportHPGL::IDS_HPGL_ERROR : 0u);
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_TRUE(EveryPenInStyles());
    }
}

TEST_F(HpglImport, ArcOfNinetyDegreesGivesEighteenPoints) {
    ASSERT_EQ(Import("PU40,0;PD;AA0,0,90;"), 1);
    const auto paths = Paths();
    ASSERT_EQ(paths.size(), 1u);
    const auto& pts = paths[0].points;
    ASSERT_EQ(pts.size(), 19u); // the pen, then one point every 5 degrees
    for (size_t i = 1; i < pts.size(); ++i) {
        const double a = double(i) * 5 * M_PI / 180;
        EXPECT_NEAR(pts[i].x, 1000 * std::cos(a), 1.5);
        EXPECT_NEAR(pts[i].y, 1000 * std::sin(a), 1.5);
    }
    EXPECT_EQ(pts.back().x, 0);
    EXPECT_NEAR(pts.back().y, 1000, 1); // within truncation
}

TEST_F(HpglImport, ArcsAreBounded) {
    struct Case {
        const char* text;
        size_t points;
    };
    const Case cases[] = {
        {"PU40,0;PD;AA0,0,90,0;", 19},        // chord 0 taken as 5
        {"PU40,0;PD;AA0,0,90,-10;", 10},      // negative chord by its size
        {"PU40,0;PD;AA0,0,99999999,1;", 361}, // one turn at most
        {"PU40,0;PD;AA0,0,-90;", 19},         // clockwise
        {"PU40,0;PD;AR-40,0,90;", 19},        // relative centre
        {"PU40,0;PD;AA0,0,7;", 3},            // a short last chord ends on the arc's end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ResetPage();
        platform::MessageBoxResponder boxes;
        Import(c.text);
        const auto paths = Paths();
        ASSERT_EQ(paths.size(), 1u);
        EXPECT_EQ(paths[0].points.size(), c.points);
    }
}

TEST_F(HpglImport, RemoveCrlfJoinsCommandsBrokenByLines) {
    // Without the rule the second line is read as PD numbers; with it, it is one command.
    for (int remove : {0, 1}) {
        ResetPage();
        QvSetAppParam(L"Remove HPGL CRLF", remove);
        std::string text = "PU0,0;PD40,0,\r\n40,40;";
        std::vector<std::string_view> commands;
        CImportHPGL::BuildHpglArray(text, commands);
        EXPECT_EQ(commands.size(), remove ? 2u : 3u);
        Import("PU0,0;PD40,0,\r\n40,40;");
        EXPECT_EQ(Paths(), (std::vector<Path>{{0, {{0, 0}, {1000, 0}, {1000, 1000}}}}));
    }
}

TEST_F(HpglImport, CommandTable) {
    EXPECT_EQ(CImportHPGL::SearchHpglCmdDict("XX!PG"), 81);
    EXPECT_EQ(CImportHPGL::SearchHpglCmdDict("ZZ"), CImportHPGL::kNoCommand);
    EXPECT_EQ(CImportHPGL::CommandCode("IR"), 84);
    EXPECT_EQ(CImportHPGL::CommandCode("pd"), CImportHPGL::kNoCommand);
    EXPECT_EQ(CImportHPGL::CommandCode("P"), CImportHPGL::kNoCommand);
    EXPECT_EQ(CImportHPGL::ConvertPoint(1, 40), 25);
    EXPECT_EQ(CImportHPGL::ConvertPoint(-3, 40), -75);
    EXPECT_EQ(CImportHPGL::FindTerm("1 2,3", 0), 3u); // a comma first, a blank only without
    EXPECT_EQ(CImportHPGL::FindTerm("1 2", 0), 1u);
}

TEST_F(HpglImport, NothingDrawnIsAFailure) {
    for (const char* text : {"", "IN;SP1;PU0,0;PU40,40;", "\x01\x02\xff\xfe garbage", ";;;\r\n"}) {
        ResetPage();
        platform::MessageBoxResponder boxes;
        EXPECT_EQ(Import(text), 0);
        EXPECT_TRUE(Paths().empty());
        // The road shows why.
        EXPECT_EQ(m_result.reason,
                  CString(L"The file holds no HP-GL strokes that can be imported."));
    }
}

TEST_F(HpglImport, GroupKinds) {
    {
        CArticleList list;
        ASSERT_EQ(Import("PU0,0;PD40,0;PU;PD0,40;", CImportGroup::kOneGroup, &list), 1);
        ASSERT_EQ(list.GetCount(), 1);
        CArticle* group = list.GetHead();
        EXPECT_TRUE(group->GetProperty(CArticle::kGroupBit));
        EXPECT_EQ(group->GetParent(), m_page->RootArticle());
        EXPECT_EQ(Paths().size(), 2u);
    }
    {
        // One article is not wrapped.
        ResetPage();
        CArticleList list;
        ASSERT_EQ(Import("PU0,0;PD40,0;", CImportGroup::kOneGroup, &list), 1);
        ASSERT_EQ(list.GetCount(), 1);
        EXPECT_FALSE(list.GetHead()->GetProperty(CArticle::kGroupBit));
        EXPECT_EQ(list.GetHead()->GetParent(), m_page->RootArticle());
    }
    {
        ResetPage();
        m_page->SetLastAutoGroup(6);
        ASSERT_EQ(Import("PU0,0;PD40,0;PU;PD0,40;", CImportGroup::kAutoGroup), 1);
        for (auto* a = m_page->RootArticle()->GetFirstChild(); a; a = a->GetRsibling()) {
            CString name;
            EXPECT_TRUE(static_cast<CArticle*>(a)->fnGetString(L"Group", name));
            EXPECT_EQ(name, CString(L"G7"));
        }
        EXPECT_EQ(m_page->GetLastAutoGroup(), 8);
    }
}

TEST_F(HpglImport, ThroughAFileAndSavedTwiceIsByteIdentical) {
    const std::string text = "IN;SP2;PU0,0;PD400,0,400,400,0,400;SP3;PU40,0;PD;AA0,0,180;";
    CMemFile file(reinterpret_cast<const BYTE*>(text.data()), UINT(text.size()));
    ASSERT_EQ(CImportHPGL::ImportHPGLDesign(nullptr, m_page.get(), &file, 0, nullptr), 1);
    EXPECT_EQ(Paths().size(), 2u);
    EXPECT_TRUE(EveryPenInStyles());
    ExpectSavedTwiceIdentical();
}

// A plot the machine has not the memory for is refused before it is read, or stopped as it
// grows, with the reason for the road, the design as it was and no undo step; when the system
// does not tell its figures, nothing is refused.
TEST_F(HpglImport, APlotTheMachineCannotHoldLeavesTheDesignAsItWas) {
    using platform::SystemMemory;
    constexpr ULONGLONG kTotal = ULONGLONG(1) << 30;
    const ULONGLONG reserve = FnImportMemoryReserve(kTotal);
    // Strokes enough for the estimate to pass a few steps.
    const int strokes = int(3 * CHpglPlotter::kMemoryStep / CHpglPlotter::kBytesPerStroke);
    std::string text = "IN;SP1;";
    for (int i = 0; i < strokes; ++i)
        text += "PU" + std::to_string(i) + ",0;PD" + std::to_string(i) + ",40;";
    const struct {
        const char* name;
        // Bytes read at a time; 0 reads the file whole, asking first whether it fits.
        size_t chunk;
        bool known;
        // The question from which on the room is short of the file and of a step.
        int shortFrom;
        bool imports;
    } cases[] = {
        {"refused before it is read", 0, true, 0, false},
        {"read whole, stopped as it grows", 0, true, 2, false},
        {"read in pieces, stopped as it grows", 4096, true, 1, false},
        {"imported with room", 4096, true, INT_MAX, true},
        {"imported when unknown", 0, false, 0, true},
    };
    for (const auto& c : cases) {
        ResetPage();
        ASSERT_EQ(1, Import("PU0,0;PD40,0;"));
        m_page->ClearUndoTransactions();
        const std::vector<BYTE> before = Stored();
        const size_t topBefore = TopCount();
        int asked = 0;
        size_t topWhenShort = 0;
        platform::ScopedSystemMemory fake([&]() -> std::optional<SystemMemory> {
            if (!c.known)
                return std::nullopt;
            const bool isShort = asked++ >= c.shortFrom;
            if (isShort && !topWhenShort)
                topWhenShort = TopCount();
            return SystemMemory{reserve + (isShort ? text.size() - 1 : kTotal), kTotal};
        });
        CMemFile file(reinterpret_cast<const BYTE*>(text.data()), UINT(text.size()));
        SImportResult read;
        const int result = CImportHPGL::ImportHPGLStream(nullptr, m_page.get(), &file, 0, nullptr,
                                                         c.chunk, nullptr, &read);
        const CString reason = read.reason;
        if (c.imports) {
            EXPECT_EQ(1, result) << c.name;
            EXPECT_TRUE(reason.IsEmpty()) << c.name;
            EXPECT_EQ(topBefore + size_t(strokes), TopCount()) << c.name;
            continue;
        }
        EXPECT_EQ(0, result) << c.name;
        EXPECT_EQ(CString(kImportNeedsMemory), reason) << c.name;
        EXPECT_EQ(0, m_page->GetUndoCount()) << c.name;
        EXPECT_EQ(before, Stored()) << c.name;
        // Stopped while it ran, it had made strokes: they are gone again.
        if (c.shortFrom > 0) {
            EXPECT_LT(topBefore, topWhenShort) << c.name;
        }
    }
}

// A file read a piece at a time draws exactly what its whole text draws, and says the same of
// it, wherever the pieces end: inside a number, a label, encoded data, a comment or a device
// control.
TEST_F(HpglImport, APlotReadInPiecesIsTheWholeText) {
    const std::string text = "IN;SP1;PU0,0;PD40,0,\r\n40,40;LBPRICE\x03;PU10,10;DT*;LBA;B*PD20,2"
                             "0;CO \"a comment; PD9,9\"PU5,5;PD6,6;\x1b.I81;;17:PA100,100;SM*;P"
                             "D110,110;SM;PUPA400,400;PDPA800,400;PE<=G\xC2"
                             "c\xC0"
                             "c\xC0\xBF\xBF"
                             "c\xC0;SP2;PU0,0;PD;AA0,0,90;LBno terminator;PD5,5 7,7";
    std::string copy = text;
    int wholeErrors = 0;
    SImportResult wholeRead;
    ASSERT_EQ(1, CImportHPGL::ImportHPGLText(nullptr, m_page.get(), copy, L"plot.plt", 0, nullptr,
                                             &wholeErrors, &wholeRead));
    const std::vector<Path> whole = Paths();
    const CString notes = wholeRead.leftOut;
    ASSERT_FALSE(notes.IsEmpty());
    for (size_t chunk = 1; chunk <= text.size(); ++chunk) {
        ResetPage();
        CMemFile file(reinterpret_cast<const BYTE*>(text.data()), UINT(text.size()));
        int errors = -1;
        SImportResult read;
        ASSERT_EQ(1, CImportHPGL::ImportHPGLStream(nullptr, m_page.get(), &file, 0, nullptr, chunk,
                                                   &errors, &read))
            << chunk;
        EXPECT_EQ(wholeErrors, errors) << chunk;
        EXPECT_EQ(whole, Paths()) << chunk;
        EXPECT_EQ(notes, read.leftOut) << chunk;
    }
}

// One command of megabytes (a plot written as a single PD, a long encoded polyline, curve run
// or label) is read in parts in one pass: it draws what the same numbers in short commands
// draw, read from a file a piece at a time or from the whole text, and says the same.
TEST_F(HpglImport, ALongCommandDrawsAsItsShortCommands) {
    constexpr int kSteps = 200000;
    std::string longPd = "IN;SP1;PU0,0;PD", shortPd = "IN;SP1;PU0,0;";
    std::string longPe = "IN;SP1;PE<=G\xC2"
                         "c\xC0",
                shortPe = longPe;
    std::string longBz = "IN;SP1;PU0,0;PD;BZ", shortBz = "IN;SP1;PU0,0;PD;";
    for (int i = 1; i <= kSteps; ++i) {
        const std::string x = std::to_string(i * 3), y = std::to_string((i * 7) % 1000);
        longPd += (i > 1 ? "," : "") + x + "," + y;
        shortPd += "PD" + x + "," + y + ";";
        // Right 50, then up 50, in the eight-bit encoding.
        const char* step = i % 2 ? "c\xC0\xBF"
                                 : "\xBF"
                                   "c\xC0";
        longPe += step;
        shortPe += std::string(";PE") + step;
        if (i % 10 == 0) {
            const std::string curve = x + ",0," + x + ",100," + std::to_string(i * 3 + 30) + ",0";
            longBz += (i > 10 ? "," : "") + curve;
            shortBz += "BZ" + curve + ";";
        }
    }
    // An odd number at the very end is still one coordinate without its pair.
    longPd += ",5;";
    shortPd += "PD5;";
    longPe += ";";
    // Cells of 1.5 x 4 units.
    const size_t letters = 3 * CImportHPGL::kLongCommand;
    const std::string label = "IN;SP1;SI0.01,0.01;PU0,0;LB" + std::string(letters, 'A') +
                              "\x03;PD;PR10,0;",
                      labelEnd =
                          "IN;SP1;PU" + std::to_string(letters * 6) + ",0;PD;PR10,0;LBA\x03;";
    const struct {
        const char* what;
        std::string one, many;
    } cases[] = {
        {"a PD of many points", longPd, shortPd},
        {"an encoded polyline", longPe, shortPe},
        {"a run of curves", longBz, shortBz},
        {"a long label", label, labelEnd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.one.size(), 2 * CImportHPGL::kLongCommand);
        ResetPage();
        int manyErrors = -1;
        std::string many = c.many;
        ASSERT_EQ(1, CImportHPGL::ImportHPGLText(nullptr, m_page.get(), many, L"plot.plt", 0,
                                                 nullptr, &manyErrors));
        const std::vector<Path> expected = Paths();
        ASSERT_FALSE(expected.empty());
        for (size_t chunk : {size_t(0), size_t(65536), CImportHPGL::kReadChunk}) {
            SCOPED_TRACE(chunk);
            ResetPage();
            int errors = -1;
            if (chunk == 0) {
                std::string copy = c.one;
                ASSERT_EQ(1, CImportHPGL::ImportHPGLText(nullptr, m_page.get(), copy, L"plot.plt",
                                                         0, nullptr, &errors));
            } else {
                CMemFile file(reinterpret_cast<const BYTE*>(c.one.data()), UINT(c.one.size()));
                ASSERT_EQ(1, CImportHPGL::ImportHPGLStream(nullptr, m_page.get(), &file, 0, nullptr,
                                                           chunk, &errors));
            }
            EXPECT_EQ(errors, manyErrors);
            EXPECT_TRUE(Paths() == expected);
        }
    }
}

// Plots made of random words of the language, some over and over past the size of a part (a
// label without its terminator, a comment without its end, endless numbers): read in pieces of
// random sizes they draw what their whole text draws, with the same errors.
TEST_F(HpglImport, RandomPlotsReadInPiecesAreTheWholeText) {
    std::mt19937 rng(7);
    const char* words[] = {"IN;",
                           "SP1;",
                           "SP2;",
                           "PU",
                           "PD",
                           "PA",
                           "PR",
                           "PU0,0;",
                           "PD10,20,",
                           "30,40",
                           ";",
                           ",",
                           " ",
                           "\r\n",
                           "-5",
                           "7.5",
                           "LBab\x03",
                           "LB",
                           "DT*;",
                           "*",
                           "CO \"x;PD1,1\"",
                           "CO \"",
                           "\"",
                           "\x1b.I81;;17:",
                           "\x1b.",
                           "PE<=G\xC2",
                           "c\xC0\xBF",
                           "\xBF",
                           "PM0;",
                           "PM1;",
                           "PM2;",
                           "EP;",
                           "IW100,100,900,900;",
                           "IW;",
                           "PS4000,3000;",
                           "SC0,10,0,10;",
                           "BZ0,1,2,3,4,5",
                           "CI5;",
                           "AA0,0,90;",
                           "ER40,40;",
                           "PG;",
                           "CP1,1;",
                           "SI0.1,0.2;",
                           "DI0,1;"};
    for (int round = 0; round < 60; ++round) {
        std::string text;
        const int count = int(rng() % 300);
        for (int i = 0; i < count; ++i) {
            const std::string w = words[rng() % std::size(words)];
            // Now and then a word over and over: commands longer than a part.
            const size_t repeat = rng() % 80 == 0 ? CImportHPGL::kLongCommand / w.size() + 3 : 1;
            for (size_t k = 0; k < repeat; ++k)
                text += w;
        }
        ResetPage();
        std::string copy = text;
        int wholeErrors = 0;
        const int whole = CImportHPGL::ImportHPGLText(nullptr, m_page.get(), copy, L"plot.plt", 0,
                                                      nullptr, &wholeErrors);
        const std::vector<Path> wholePaths = Paths();
        const size_t chunk = 1 + rng() % 70000;
        ResetPage();
        CMemFile file(reinterpret_cast<const BYTE*>(text.data()), UINT(text.size()));
        int errors = -1;
        const int pieces =
            CImportHPGL::ImportHPGLStream(nullptr, m_page.get(), &file, 0, nullptr, chunk, &errors);
        ASSERT_EQ(whole, pieces) << round;
        ASSERT_EQ(wholeErrors, errors) << round;
        ASSERT_TRUE(wholePaths == Paths()) << round;
    }
}

// The display's raster fills return with the AVX registers' upper halves in use, and every SSE
// instruction after them waits on those halves: a plot read then took several times as long
// as without a display. The reader clears them before its arithmetic.
TEST_F(HpglImport, APlotIsReadWithTheVectorUnitFreedOfWhatTheDisplayLeft) {
#if defined(__x86_64__)
    if (platform::UpperVectorStateInUse() < 0)
        GTEST_SKIP() << "this processor does not tell which register states are in use";
    // As a fill of the display library leaves them.
    asm volatile("vpcmpeqd %%ymm0, %%ymm0, %%ymm0" ::: "xmm0");
    if (platform::UpperVectorStateInUse() != 1)
        GTEST_SKIP() << "the upper halves do not show as in use here";
    ASSERT_EQ(Import("IN;SP1;PU400,400;CI40;"), 1);
    EXPECT_EQ(platform::UpperVectorStateInUse(), 0);
#else
    GTEST_SKIP() << "no AVX registers";
#endif
}

} // namespace
