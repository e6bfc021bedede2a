/*
 * Tests `CImportDraw::ImportVectorDesign`, which picks a reader for a vector file by its extension
 * and adds what it reads to the fixture's page. The fixture opens a written file and passes it
 * with the page. A message-box responder records any boxes the import shows so tests can count
 * them. The cases check how the extension (in any case) chooses the reader, the message for an
 * unknown kind, when the page takes the imported extents, and how the auto-centre setting shifts
 * the design.
 */
#include "maltrec/import_draw.h"

#include "maltrec/tests/pdf_fixture.h"

#include "pivora/mat2d.h"
#include "platform/core/file.h"
#include "platform/windowing/message_box.h"

namespace {

class ImportDrawTest : public PdfImportTest {
protected:
    // Answers -1 when the file cannot be opened, so a failed open is told apart from the
    // importer's own 0 or 1.
    int Import(const std::string& path, UINT flags = 0) {
        CFile file;
        if (!file.Open(CString::FromUtf8(path), CFile::modeRead))
            return -1;
        return CImportDraw::ImportVectorDesign(m_page.get(), &file, flags, nullptr);
    }
    CWindow RootExtents() { return m_page->RootArticle()->Extents(0); }

    // Records the message boxes an import shows; `Shown()` lists them for the checks below.
    platform::MessageBoxResponder m_boxes;
};

TEST_F(ImportDrawTest, TheExtensionChoosesTheRoadWithoutRegardToCase) {
    struct Case {
        const char* name;
        bool pdf; // else PostScript text
        int result;
    };
    const Case cases[] = {
        // A PostScript-based Illustrator file falls back to the interpreter.
        {"drawing.AI", false, 1},  {"drawing.ai", false, 1},  {"drawing.eps", false, 1},
        {"drawing.EPS", false, 1}, {"drawing.pdf", true, 1},  {"drawing.PDF", true, 1},
        {"pdf-made.ai", true, 1},  {"drawing.txt", false, 0}, {"damaged.pdf", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new page, so articles and the modified flag from an earlier case cannot
        // make a later one pass.
        m_page = std::make_unique<CDesignPage>();
        // "damaged.pdf" is PostScript text under a PDF name. It must answer 0 without a box,
        // because the one box counted after the loop belongs to the .txt case.
        const std::string path = c.pdf ? WritePdf(c.name, {40}) : WriteText(c.name, kLineEps);
        EXPECT_EQ(Import(path), c.result);
        EXPECT_EQ(TopLevelArticles() > 0, c.result == 1);
        EXPECT_EQ(m_page->IsModified() != 0, c.result == 1);
    }
    EXPECT_EQ(m_boxes.Shown().size(), 1u); // only the unknown kind says so
}

TEST_F(ImportDrawTest, AnUnknownKindSaysSoWithItsExtension) {
    EXPECT_EQ(Import(WriteText("drawing.dxf", "0\nSECTION\n")), 0);
    ASSERT_EQ(m_boxes.Shown().size(), 1u);
    EXPECT_EQ(m_boxes.Shown()[0].text, L"Format Not Supported .dxf");
    EXPECT_EQ(TopLevelArticles(), 0);
    // Null page and file answer 0 rather than failing.
    EXPECT_EQ(CImportDraw::ImportVectorDesign(nullptr, nullptr, 0, nullptr), 0);
}

TEST_F(ImportDrawTest, OnlyANewEmptyPageTakesTheImportedExtents) {
    const std::string eps = WriteText("line.eps", kLineEps);
    // A square of `kNewPageExtent` on each side is the size the import treats as a new page.
    const CWindow fresh(0, 0, CImportDraw::kNewPageExtent, CImportDraw::kNewPageExtent);
    m_page->Extents(fresh);
    ASSERT_EQ(Import(eps), 1);
    EXPECT_NE(m_page->Extents(), fresh);
    EXPECT_EQ(m_page->Extents().x1, RootExtents().x1);
    EXPECT_EQ(m_page->Extents().x2, RootExtents().x2);

    // A page already holding articles keeps its extents, as does one of another size.
    m_page->Extents(fresh);
    // The page now holds articles, so setting the fresh extents again must not make this import
    // replace them.
    ASSERT_EQ(Import(eps), 1);
    EXPECT_EQ(m_page->Extents(), fresh);
    m_page = std::make_unique<CDesignPage>();
    const CWindow other(0, 0, 200000, 100000);
    m_page->Extents(other);
    ASSERT_EQ(Import(eps), 1);
    EXPECT_EQ(m_page->Extents(), other);
}

TEST_F(ImportDrawTest, AutoCentreMovesTheWholeDesignOntoTheOrigin) {
    const std::string eps = WriteText("line.eps", kLineEps);
    ASSERT_EQ(Import(eps), 1);
    // An article already far out is part of the design that moves.
    CMat2d far(CDpoint(2.0e9, -1.5e9));
    // Moves the first imported line far from the origin, so the design's centre is far off too.
    m_page->RootArticle()->DoTransform(far, 1);
    ASSERT_EQ(Import(eps), 1);
    // The reference extents: the same two imports with the auto-centre setting still off.
    const CWindow before = RootExtents();

    m_page = std::make_unique<CDesignPage>();
    ASSERT_EQ(Import(eps), 1);
    m_page->RootArticle()->DoTransform(far, 1);
    // The second run repeats the same steps with the setting on, so the only difference is the
    // shift.
    QvSetAppParam(L"Auto Centre Vector Import", 1);
    ASSERT_EQ(Import(eps), 1);
    const CWindow after = RootExtents();
    // Summed in 64 bits because the coordinates lie near 2e9: 2,000,000,000 + 2,000,000,010 would
    // pass `INT_MAX` (2,147,483,647) in `int`.
    const int64_t cx = (int64_t(before.x1) + before.x2) / 2;
    const int64_t cy = (int64_t(before.y1) + before.y2) / 2;
    EXPECT_EQ(after.x1, before.x1 - cx);
    EXPECT_EQ(after.x2, before.x2 - cx);
    EXPECT_EQ(after.y1, before.y1 - cy);
    EXPECT_EQ(after.y2, before.y2 - cy);
}

} // namespace
