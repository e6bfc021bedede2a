/*
 * Tests CPDFManager, which starts the PDF library and imports PDF, Illustrator and EPS files into
 * a design page. Covered: how a start fails and stays failed, conversion through the home Temp
 * folder and removal of the converted EPS, the reason and left-out texts in SImportResult,
 * conversion to image formats, the Save As dialog, and the points, closure, colour and size of
 * imported paths. The manager's status and m_bDeleteNewEPS are static members, so tests set them
 * directly. PDFs are built as text, with the byte offset of each object computed for the
 * cross-reference table.
 */
#include "maltrec/pdf_manager.h"

#include "maltrec/import/pdf_doc.h"
#include "maltrec/import_result.h"
#include "maltrec/tests/pdf_fixture.h"
#include "maltrec/tests/reference_raster.h"
#include "platform/windowing/dialog_template.h"
#include "platform/windowing/file_dialog.h"
#include "platform/windowing/list_controls.h"
#include "platform/windowing/message_box.h"
#include "spline/spline_item.h"
#include "vector/vector_article.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

namespace fs = std::filesystem;

using ManagerTest = PdfImportTest;

// A page behind a password that nobody knows.
std::string EncryptedPdf() {
    // Object 5 is the /Encrypt dictionary that the trailer names, so reading any object needs a
    // password.
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>",
        "<< /Length 12 >>\nstream\n0 0 m 9 9 l S\nendstream",
        "<< /Filter /Standard /V 1 /R 2 /P -4 /O <" + std::string(64, 'a') + "> /U <" +
            std::string(64, 'b') + "> >>",
    };
    // The header is 9 bytes long, so object 1 starts at offset 9.
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    // Each offset is taken before the object is appended, and object numbers start at 1, so the
    // xref entries line up with their objects.
    for (size_t i = 0; i < std::size(objects); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // startxref must give the byte position of the "xref" keyword itself.
    const size_t xref = pdf.size();
    // Entry count 6 is the free entry 0 plus the five objects; /Size in the trailer must match it.
    pdf += "xref\n0 6\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[24];
        // Every xref line is exactly 20 bytes: a 10-digit offset, a space, a 5-digit generation, "
        // n " and a newline. Offset 9 becomes "0000000009 00000 n \n", and the 24-byte buffer also
        // holds the terminator.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    pdf += "trailer\n<< /Size 6 /Root 1 0 R /Encrypt 5 0 R /ID [<0123> <0123>] >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

// Each case sets the status back to eNotStarted because it is static and would otherwise carry
// over from the previous case. FnSetPDFLibraryFile points the loader at the broken file.
TEST_F(ManagerTest, ABrokenInstallationFailsOnceAndIsNeverRetried) {
    struct Case {
        const char* what;
        CString library;
    };
    const Case cases[] = {
        {"absent file", CString::FromUtf8(m_box.Path("program/absent.dll"))},
        // The program's own libraries load but lack the entry points.
        {"entry points missing",
         platform::ModuleFilePathOf(reinterpret_cast<const void*>(&FnRGBToCMYK))},
    };
    const std::string eps = WriteText("line.eps", kLineEps);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPDFManager::m_eManagerStatus = CPDFManager::eNotStarted;
        FnSetPDFLibraryFile(c.library);
        EXPECT_FALSE(CPDFManager::StartPDFManager());
        EXPECT_EQ(CPDFManager::m_eManagerStatus, CPDFManager::eFailedToStart);
        // The library is back, but a failed start stays failed; EPS files fail too.
        FnSetPDFLibraryFile(CString());
        EXPECT_FALSE(CPDFManager::StartPDFManager());
        EXPECT_EQ(FnGetPDFLibrary(), nullptr);
        EXPECT_FALSE(
            CPDFManager::ReadPDFDocument(CString::FromUtf8(eps), m_page.get(), 0, nullptr));
        EXPECT_EQ(TopLevelArticles(), 0);
    }
}

// The first read starts the manager by itself and removes its converted EPS. With m_bDeleteNewEPS
// cleared, the second read leaves the EPS in Temp.
TEST_F(ManagerTest, AReadStartsTheManagerAndConvertsThroughTheTemporaryFolder) {
    const std::string pdf = WritePdf("drawing.pdf", {50, 80});
    ASSERT_FALSE(fs::exists(Home("Temp"))); // a fresh installation
    EXPECT_TRUE(CPDFManager::ReadPDFDocument(CString::FromUtf8(pdf), m_page.get(), 0, nullptr));
    EXPECT_EQ(CPDFManager::m_eManagerStatus, CPDFManager::eRunning);
    EXPECT_GT(TopLevelArticles(), 0);
    EXPECT_FALSE(fs::exists(Home("Temp/drawing.EPS")));

    CPDFManager::m_bDeleteNewEPS = false;
    EXPECT_TRUE(CPDFManager::ReadPDFDocument(CString::FromUtf8(pdf), m_page.get(), 0, nullptr));
    EXPECT_TRUE(fs::exists(Home("Temp/drawing.EPS")));
}

// The first import fills the page, so a later import counts as successful only if it adds
// articles, not merely if the page holds some.
TEST_F(ManagerTest, SuccessMeansAnArticleWasAddedAndTheConvertedFileNeverStays) {
    const std::string eps = WriteText("line.eps", kLineEps);
    ASSERT_TRUE(CPDFManager::ReadPDFDocument(CString::FromUtf8(eps), m_page.get(), 0, nullptr));
    const int before = TopLevelArticles();
    // A page that already holds articles: an import that adds nothing fails.
    const std::string blankEps = WriteText("blank.EPS", "%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n");
    EXPECT_FALSE(
        CPDFManager::ReadPDFDocument(CString::FromUtf8(blankEps), m_page.get(), 0, nullptr));
    const std::string blankPdf = WritePdf("blank.pdf", {});
    EXPECT_FALSE(
        CPDFManager::ReadPDFDocument(CString::FromUtf8(blankPdf), m_page.get(), 0, nullptr));
    // The blank PDF's converted EPS is removed even though the import failed.
    EXPECT_FALSE(fs::exists(Home("Temp/blank.EPS")));
    EXPECT_EQ(TopLevelArticles(), before);
}

// A page tree (object 2) whose kids lead back to a node on the way to them: poppler counts the
// pages but finds none.
std::string LoopingPdf(const std::string& kids) {
    // With kids "2 0 R", object 2 is its own kid. With "3 0 R", object 3 points back to its parent
    // 2. Both give a cycle, so no page is ever reached.
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [" + kids + "] /Count 1 >>",
        "<< /Type /Pages /Parent 2 0 R /Kids [2 0 R] /Count 1 >>",
    };
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < std::size(objects); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // Four entries: the free entry 0 and the three objects.
    pdf += "xref\n0 4\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[24];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf += line;
    }
    return pdf + "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) +
           "\n%%EOF\n";
}

// The reason depends on the file as well as on the failure: a missing .pdf reports the not-a-PDF
// text, while a missing .eps reports that it cannot be opened. The same fixture page is used for
// every case and must stay empty.
TEST_F(ManagerTest, FilesThatCannotBeReadFailWithoutAddingAnythingAndSayWhy) {
    const std::wstring notPdf = L"The file cannot be read as a PDF document.";
    const std::wstring loop =
        L"The file's page tree points back to itself, so none of its pages can be found.";
    const struct {
        std::string path;
        std::wstring reason;
    } cases[] = {
        {WriteText("damaged.pdf", "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >>\nendobj\n"),
         notPdf},
        {WriteText("text.ai", "neither PDF nor PostScript"), notPdf},
        {WriteText("locked.pdf", EncryptedPdf()), notPdf},
        {WriteText("empty.pdf", ""), notPdf},
        {WriteText("self.pdf", LoopingPdf("2 0 R")), loop},
        {WriteText("parent.pdf", LoopingPdf("3 0 R")), loop},
        {m_box.Path("missing.pdf"), notPdf},
        {m_box.Path("missing.eps"), L"The file cannot be opened."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        SImportResult read;
        EXPECT_FALSE(CPDFManager::ReadPDFDocument(CString::FromUtf8(c.path), m_page.get(), 0,
                                                  nullptr, &read));
        EXPECT_EQ(std::wstring(read.reason.GetString()), c.reason);
    }
    EXPECT_EQ(TopLevelArticles(), 0);
    // A null page fails even for a file that would otherwise be read.
    EXPECT_FALSE(
        CPDFManager::ReadPDFDocument(CString::FromUtf8(cases[0].path), nullptr, 0, nullptr));
}

// Both files are made while the manager is running. After StopPDFManager the library is released,
// and EPS and PDF imports alike answer false.
TEST_F(ManagerTest, AfterTheStopImportsReturnFalse) {
    ASSERT_TRUE(CPDFManager::StartPDFManager());
    const std::string eps = WriteText("line.eps", kLineEps);
    const std::string pdf = WritePdf("drawing.pdf", {50});
    CPDFManager::StopPDFManager();
    EXPECT_EQ(FnGetPDFLibrary(), nullptr);
    EXPECT_FALSE(CPDFManager::ReadPDFDocument(CString::FromUtf8(eps), m_page.get(), 0, nullptr));
    EXPECT_FALSE(CPDFManager::ReadPDFDocument(CString::FromUtf8(pdf), m_page.get(), 0, nullptr));
    EXPECT_EQ(TopLevelArticles(), 0);
}

// StartPDFManager is called in every loop pass, and it answers true again while the manager is
// running. .gif succeeds yet writes nothing, which the check after the loop confirms.
TEST_F(ManagerTest, ConversionToEachKindOfFile) {
    const std::string pdf = WritePdf("drawing.pdf", {50});
    struct Case {
        const wchar_t* extension;
        const char* written;
    };
    const Case cases[] = {
        {L".EPS", "Temp/drawing.EPS"},
        {L".bmp", "Temp/drawing.bmp"},
        {L".jpg", "Temp/drawing.jpg"},
        {L".tiff", "Temp/drawing.tiff"},
        {L".gif", nullptr},
    };
    for (const Case& c : cases) {
        CString out;
        ASSERT_TRUE(CPDFManager::StartPDFManager());
        EXPECT_TRUE(CPDFManager::PdfToFormat(CString::FromUtf8(pdf), &out, c.extension));
        if (c.written) {
            EXPECT_GT(fs::file_size(Home(c.written)), 0u) << c.written;
        }
    }
    EXPECT_FALSE(fs::exists(Home("Temp/drawing.gif")));
}

} // namespace

// The Save As dialog of each kind, answered as a person would: the kind's filter first, its
// extension added to a bare name, the replace question for an existing file.
TEST_F(ManagerTest, TheSaveAsDialogOffersTheKindAndAddsItsExtension) {
    // The derived struct makes the protected GetFileName callable from the test.
    struct Dialog : CPDFManager {
        using CPDFManager::GetFileName;
    };
    // A file that already exists, so typing "kept" brings up the replace question.
    std::fstream(Home("kept.pdf"), std::ios::out) << "x";
    const struct {
        UINT kind;
        std::string typed;
        int button;
        int replace; // the answer to the replace question; 0 when none is asked
        std::string chosen;
        const wchar_t* firstFilter;
    } cases[] = {
        {1, "logo", IDOK, 0, "logo.ai", L"Adobe Illustrator (*.ai)"},
        {0, "logo", IDOK, 0, "logo.pdf", L"PDF (*.pdf)"},
        {0, "logo.PDF", IDOK, 0, "logo.PDF", L"PDF (*.pdf)"},
        {0, "logo", IDCANCEL, 0, "", L"PDF (*.pdf)"},
        {0, "kept", IDOK, IDYES, "kept.pdf", L"PDF (*.pdf)"},
        {0, "kept", IDOK, IDNO, "", L"PDF (*.pdf)"},
    };
    for (const auto& c : cases) {
        std::vector<std::wstring> filters;
        // The responder reads the file-type combo's entries, types the full home path into the
        // name box, and closes the dialog with the case's button.
        platform::ScopedDialogResponder responder([&](HWND dialog, UINT id) {
            ASSERT_EQ(id, platform::kFileDialogId);
            const LRESULT n =
                SendDlgItemMessageW(dialog, platform::kFileTypeCombo, CB_GETCOUNT, 0, 0);
            for (LRESULT i = 0; i < n; ++i) {
                wchar_t text[128] = {};
                SendDlgItemMessageW(dialog, platform::kFileTypeCombo, CB_GETLBTEXT, WPARAM(i),
                                    LPARAM(text));
                filters.push_back(text);
            }
            SetDlgItemTextW(dialog, platform::kFileNameEdit,
                            CString::FromUtf8(Home(c.typed)).GetString());
            EndDialog(dialog, c.button);
        });
        // Every message box is answered with c.replace, and Shown records them, so the count shows
        // whether the replace question was asked.
        platform::MessageBoxResponder boxes;
        boxes.SetDefault(c.replace);
        // The path starts as non-empty text so the check can see that a cancel or a refusal clears
        // it.
        CString path = L"left over";
        // Kind 1 offers Illustrator first and adds .ai, and kind 0 adds .pdf. "logo.PDF" gets no
        // second extension, so the match ignores case.
        EXPECT_EQ(Dialog::GetFileName(path, c.kind), !c.chosen.empty()) << c.typed;
        EXPECT_EQ(path, c.chosen.empty() ? CString() : CString::FromUtf8(Home(c.chosen)));
        EXPECT_EQ(boxes.Shown().size(), c.replace ? 1u : 0u) << c.typed;
        ASSERT_EQ(filters.size(), 2u);
        EXPECT_EQ(filters[0], c.firstFilter);
        EXPECT_EQ(filters[1], L"All Files (*.*)");
    }
}

namespace {

// 72 points make an inch of 25400 design units, so a point is about 352.78 units; 1000 units are
// the millimetre used below.
constexpr double kUnitsPerPoint = 25400.0 / 72.0;

struct ImportedPath {
    CDpoint first, last; // points from the design's lowest corner
    bool closed = false;
    COLORREF colour = 0;
};

struct Imported {
    std::vector<ImportedPath> paths;
    CDpoint size; // points
};

// The search goes depth first, each article and then its children, so paths inside groups are
// found too; spline items with no points are skipped.
void Collect(CTree* first, std::vector<std::pair<CVectorArticle*, CSplineItem*>>& out) {
    for (CTree* t = first; t; t = t->GetRsibling()) {
        auto* a = DynamicDowncast<CVectorArticle>(t);
        auto* s = a ? DynamicDowncast<CSplineItem>(a->GetItem()) : nullptr;
        if (s && s->VectCount() > 0)
            out.emplace_back(a, s);
        Collect(t->GetFirstChild(), out);
    }
}

// Every path of the page, in points from the lowest corner of the design's extents.
Imported Read(CDesignPage& page) {
    std::vector<std::pair<CVectorArticle*, CSplineItem*>> found;
    Collect(page.RootArticle()->GetFirstChild(), found);
    // The extents follow the curves themselves, not only their points.
    const CWindow e = page.RootArticle()->Extents(0);
    // Every point is measured from the lower corner of the root's extents, not from the lowest
    // path point.
    const double minX = e.x1, minY = e.y1;
    Imported out;
    auto pt = [&](const CLpoint& p) {
        return CDpoint((p.x - minX) / kUnitsPerPoint, (p.y - minY) / kUnitsPerPoint);
    };
    for (auto& [a, s] : found) {
        ImportedPath p;
        p.first = pt(s->Vect(0).pt);
        p.last = pt(s->Vect(s->VectCount() - 1).pt);
        // A path counts as closed only when its first and last points are exactly equal.
        p.closed = s->Vect(0).pt == s->Vect(s->VectCount() - 1).pt;
        a->GetLineColour(p.colour);
        out.paths.push_back(p);
    }
    // With no paths found, size stays at its default.
    if (!found.empty())
        out.size =
            CDpoint((double(e.x2) - e.x1) / kUnitsPerPoint, (double(e.y2) - e.y1) / kUnitsPerPoint);
    return out;
}

struct ExpectedPath {
    double x1, y1, x2, y2; // first and last point, points from the lowest corner
    bool closed;
    COLORREF colour;
};

struct PdfFixture {
    const char* name;
    std::vector<PdfPage> pages;
    std::vector<ExpectedPath> paths;
    double width, height; // of everything imported, in points
};

const COLORREF kBlack = RGB(0, 0, 0);

// Hand-written pages of what sign shops receive, with what the import must make of them: page 1
// only, clips ignored (imports are unclipped), text drawn with fonts left out.
const PdfFixture kPdfFixtures[] = {
    {"an open polyline",
     {{"10 10 m 110 10 l 110 60 l S"}},
     {{0, 0, 100, 50, false, kBlack}},
     100,
     50},
    {"open and closed paths",
     {{"10 10 m 60 10 l S 100 10 m 150 10 l 150 60 l h S"}},
     {{0, 0, 50, 0, false, kBlack}, {90, 0, 90, 0, true, kBlack}},
     140,
     50},
    {"a curve", {{"10 10 m 10 60 60 60 60 10 c S"}}, {{0, 0, 50, 0, false, kBlack}}, 50, 37.5},
    {"an even-odd fill with a hole",
     {{"10 10 m 110 10 l 110 110 l 10 110 l h 30 30 m 90 30 l 90 90 l 30 90 l h f*"}},
     {{0, 0, 0, 0, true, kBlack}, {20, 20, 20, 20, true, kBlack}},
     100,
     100},
    {"an RGB stroke",
     {{"1 0 0 RG 10 10 m 60 10 l S"}},
     {{0, 0, 50, 0, false, RGB(255, 0, 0)}},
     50,
     0},
    {"a CMYK stroke",
     {{"0 0 1 0 K 10 10 m 60 10 l S"}},
     {{0, 0, 50, 0, false, RGB(255, 255, 0)}},
     50,
     0},
    {"a clipped line",
     {{"q 20 20 30 30 re W n 0 0 m 100 100 l S Q"}},
     {{0, 0, 100, 100, false, kBlack}},
     100,
     100},
    {"text beside a line",
     {{"BT /F1 24 Tf 10 100 Td (Sign) Tj ET 10 10 m 60 10 l S"}},
     {{0, 0, 50, 0, false, kBlack}},
     50,
     0},
    {"a page turned by 90 degrees",
     {{"0 0 m 300 100 l S", "/MediaBox [0 0 300 100] /Rotate 90"}},
     {},
     100,
     300},
    {"two pages",
     {{"10 10 m 60 10 l S"}, {"0 0 m 150 150 l 150 0 l S"}},
     {{0, 0, 50, 0, false, kBlack}},
     50,
     0},
};

// "an open polyline" runs from (10, 10) to (110, 60), so it reads as (0, 0) to (100, 50) in a 100
// by 50 box. For "a curve", the Bézier peaks at t = 0.5 with y = 47.5, which is 37.5 above its
// start.
TEST_F(ManagerTest, HandWrittenPagesComeInAsTheirPaths) {
    constexpr double kTolerance = 0.5; // points
    for (const PdfFixture& f : kPdfFixtures) {
        SCOPED_TRACE(f.name);
        // A fresh page for each fixture, so paths from earlier fixtures do not pile up.
        m_page = std::make_unique<CDesignPage>();
        const std::string pdf = WriteText("fixture.pdf", PdfOf(f.pages));
        ASSERT_TRUE(CPDFManager::ReadPDFDocument(CString::FromUtf8(pdf), m_page.get(), 0, nullptr));
        const Imported got = Read(*m_page);
        EXPECT_NEAR(got.size.x, f.width, kTolerance);
        EXPECT_NEAR(got.size.y, f.height, kTolerance);
        // The turned page has no expected points; only its single path and its size, 100 wide and
        // 300 high after the turn, are checked.
        if (f.paths.empty()) {
            EXPECT_EQ(got.paths.size(), 1u);
            continue;
        }
        ASSERT_EQ(got.paths.size(), f.paths.size());
        for (size_t i = 0; i < f.paths.size(); ++i) {
            const ExpectedPath& e = f.paths[i];
            const ImportedPath& p = got.paths[i];
            EXPECT_NEAR(p.first.x, e.x1, kTolerance) << "path " << i;
            EXPECT_NEAR(p.first.y, e.y1, kTolerance) << "path " << i;
            EXPECT_NEAR(p.last.x, e.x2, kTolerance) << "path " << i;
            EXPECT_NEAR(p.last.y, e.y2, kTolerance) << "path " << i;
            EXPECT_EQ(p.closed, e.closed) << "path " << i;
            EXPECT_EQ(p.colour, e.colour) << "path " << i;
        }
    }
}

// A hundred imports in one process: each one's document is closed and its EPS removed (the
// sanitizer's leak check at exit covers the rest).
// Files of other programs through the import road: the paths they bring and the design's size,
// or why nothing came; and what a file holds that was left out, said also when paths came.
TEST_F(ManagerTest, FilesOfOtherProgramsComeInOrSayWhy) {
    const struct {
        const char* file; // its writer
        size_t paths;
        CSize size; // of the design, in millimetres
        const wchar_t* reason;
        const wchar_t* leftOut;
    } cases[] = {
        // Hand-written: the header ends at its first line that is no comment.
        {"no_end_comments.eps", 1, {28, 28}, L"", L""},
        {"plain_ps.eps",
         0,
         {},
         L"The file does not begin as an EPS or PostScript file does (\"%!PS-Adobe\").",
         L""},
        // asymptote: no "%%EndComments" either.
        {"asymptote.eps", 3, {40, 16}, L"", L""},
        // potrace -e: the body is compressed.
        {"potrace_default.eps",
         0,
         {},
         L"The drawing is stored compressed, which cannot be imported.",
         L""},
        // dot -Teps: the nodes' ellipses are drawn by a procedure of its prolog.
        {"graphviz_dot.eps",
         9,
         {11, 38},
         L"",
         L"Part of the drawing is made by procedures of the file's own and was left out."},
        // cairo (Inkscape with a filter): an image between the paths, its data no operators.
        {"cairo_image.eps", 2, {85, 45}, L"", L"An image was left out: only paths are imported."},
        // A converter writing PDF's operators (h, f*), paths inside clips: all of them, whole.
        {"epswrite.eps", 5, {33, 14}, L"", L""},
        {"illustrator_cs4.eps", 4, {17, 16}, L"", L""},
        // dia -e x.pdf: the page's white background is no path.
        {"dia.pdf", 3, {85, 45}, L"", L""},
        // Hand-written: a page tree whose only child is itself.
        {"page_tree_loop.pdf",
         0,
         {},
         L"The file's page tree points back to itself, so none of its pages can be found.",
         L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        m_page = std::make_unique<CDesignPage>();
        m_page->fnInitParamBlocks();
        SImportResult read;
        // The files come from the test data folder. Success must match whether any paths are
        // expected, and an empty reason or left-out text means nothing was reported.
        const std::string path = std::string(TEST_DATA_DIR) + "/" + c.file;
        EXPECT_EQ(c.paths > 0, CPDFManager::ReadPDFDocument(CString::FromUtf8(path), m_page.get(),
                                                            0, nullptr, &read));
        EXPECT_EQ(c.paths, ArticlePaths(m_page->RootArticle()).size());
        EXPECT_EQ(CString(c.reason), read.reason);
        EXPECT_EQ(CString(c.leftOut), read.leftOut);
        if (c.paths) {
            const CWindow e = m_page->RootArticle()->Extents(0);
            // Extents divided by 1000 and rounded give millimetres, so 28 means about 28000 units.
            EXPECT_EQ(c.size, CSize(std::lround((e.x2 - e.x1) / 1000.0),
                                    std::lround((e.y2 - e.y1) / 1000.0)));
        }
    }
}

TEST_F(ManagerTest, AHundredImportsLeaveNothingBehind) {
    const std::string pdf =
        WriteText("many.pdf", PdfOf({{"10 10 m 60 10 l S 10 20 m 60 20 l 60 40 l h S"}}));
    // The page is on the stack and is destroyed in each pass. An empty Temp at the end shows that
    // every converted EPS was removed.
    for (int i = 0; i < 100; ++i) {
        CDesignPage page;
        ASSERT_TRUE(CPDFManager::ReadPDFDocument(CString::FromUtf8(pdf), &page, 0, nullptr))
            << "import " << i;
        ASSERT_EQ(Read(page).paths.size(), 2u) << "import " << i;
    }
    ASSERT_TRUE(fs::exists(Home("Temp")));
    EXPECT_TRUE(fs::is_empty(Home("Temp")));
}

} // namespace
