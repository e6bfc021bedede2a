/*
 * Tests the EPS importer's two entries and its PostScript interpreter on small files written into
 * a temporary directory made for each test. Each test makes a fresh page, writes PostScript text,
 * and imports it either through `CImportEPS`'s entries or by building a `CEPSInterpreter` and
 * calling `ReadFile` and then `Run`. Results are judged by counting the items on the page's root
 * article, measuring the root's extents, and comparing the `reason` and `leftOut` strings of
 * `SImportResult`. The entries' own answers say little: the EPS entry answers 1 even when nothing
 * is imported, so the reason string carries the outcome.
 */
#include "maltrec/import/import_eps.h"

#include "design/design_page.h"
#include "maltrec/import/eps_interpreter.h"
#include "maltrec/import_result.h"

#include "platform/core/file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

std::unique_ptr<CDesignPage> NewPage() {
    // `CreateObject` hands back a base pointer; the cast and the `unique_ptr` free the page when
    // the test ends.
    return std::unique_ptr<CDesignPage>(static_cast<CDesignPage*>(CDesignPage::CreateObject()));
}

// Counts the entries of the root article's list that have an item; the tests take this as the
// number of imported paths.
int CountArticles(CDesignPage& page) {
    CArticleList list;
    page.RootArticle()->GetArticleList(&list, nullptr, nullptr);
    int n = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // `GetNext` moves `pos` on, and the loop ends when it comes back null.
        if (list.GetNext(pos)->GetItem())
            ++n;
    }
    return n;
}

class ImportEpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // `mkdtemp` writes over the X's in place, so the template must be a writable array, not a
        // pointer to a literal.
        char tmpl[] = "/tmp/eps_import_XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(tmpl));
        m_dir = tmpl;
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path Write(const std::string& name, const std::string& text) {
        const fs::path p = m_dir / name;
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned; binary mode writes the newlines as given.
        std::ofstream(p, std::ios::binary) << text;
        return p;
    }
    fs::path m_dir;
};

// One stroked line from 0 0 to 10 0. It uses the short names m, l and S with no prolog defining
// them, and imports as a single path.
const char* kDrawing = "%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n%%EndSetup\n0 0 m 10 0 l S\n";

TEST_F(ImportEpsTest, EpsEntryImportsAndAlwaysAnswersOne) {
    auto page = NewPage();
    CString path = CString::FromUtf8(Write("a.eps", kDrawing).string());
    int kind = 0;
    EXPECT_EQ(1, CImportEPS::ImportEPS3File(nullptr, page.get(), nullptr, 0, path, kind));
    EXPECT_EQ(1, CountArticles(*page));

    CString missing = CString::FromUtf8((m_dir / "missing.eps").string());
    // A missing file and a null page still answer 1, so this answer never shows whether anything
    // was read.
    EXPECT_EQ(1, CImportEPS::ImportEPS3File(nullptr, page.get(), nullptr, 0, missing, kind));
    EXPECT_EQ(1, CImportEPS::ImportEPS3File(nullptr, nullptr, nullptr, 0, path, kind));
}

TEST_F(ImportEpsTest, IllustratorEntryAnswersOneOnlyForASuccessfulRun) {
    auto page = NewPage();
    CFile good;
    ASSERT_TRUE(good.Open(CString::FromUtf8(Write("g.ai", kDrawing).string()).GetString(),
                          CFile::modeRead));
    // A successful run answers 1 and leaves the file it was given closed.
    EXPECT_EQ(1, CImportEPS::ImportIllustratorFile(nullptr, page.get(), &good, 1, 0, nullptr));
    EXPECT_FALSE(good.IsOpen());

    CFile pdf;
    ASSERT_TRUE(pdf.Open(CString::FromUtf8(Write("p.ai", "%PDF-1.4\n").string()).GetString(),
                         CFile::modeRead));
    // PDF content under an Illustrator name is not run, and answers 0; so does a call with no page
    // or file.
    EXPECT_EQ(0, CImportEPS::ImportIllustratorFile(nullptr, page.get(), &pdf, 1, 0, nullptr));
    EXPECT_EQ(0, CImportEPS::ImportIllustratorFile(nullptr, nullptr, nullptr, 0, 0, nullptr));
}

TEST_F(ImportEpsTest, AnImportThatAddsNothingLeavesItsReasonForTheRoad) {
    std::string nested;
    // Writes `kMaxSaves` + 1 "q" operators, one more nested graphics state than the interpreter
    // allows.
    for (size_t i = 0; i <= CEPSInterpreter::kMaxSaves; ++i)
        nested += "q ";
    const struct {
        const char* name;
        std::string body;
        const wchar_t* reason;
    } cases[] = {
        {"huge.eps", "0 0 m 1e308 0 l S\n", L"A number is out of range."},
        {"nested.eps", nested + "\n0 0 m 10 0 l S\n", L"Too many nested graphics states."},
        {"text.eps", "/Helvetica findfont 12 scalefont setfont (Sign) show\n",
         L"The file holds no paths that can be imported."},
    };
    for (const auto& c : cases) {
        auto page = NewPage();
        CString path = CString::FromUtf8(
            Write(c.name, std::string("%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n") + c.body)
                .string());
        int kind = 0;
        SImportResult read;
        // Each case still answers 1 and adds no path; only `read.reason` tells the three failures
        // apart.
        EXPECT_EQ(1,
                  CImportEPS::ImportEPS3File(nullptr, page.get(), nullptr, 0, path, kind, &read));
        EXPECT_EQ(0, CountArticles(*page)) << c.name;
        EXPECT_EQ(CString(c.reason), read.reason) << c.name;
    }
}

TEST_F(ImportEpsTest, PathsLongerThan256CharactersAreKept) {
    fs::path dir = m_dir;
    // Six directory names of 60 characters each make a path of more than 300 characters.
    for (int i = 0; i < 6; ++i)
        dir /= std::string(60, char('a' + i));
    fs::create_directories(dir);
    const fs::path file = dir / "long.eps";
    std::ofstream(file, std::ios::binary) << kDrawing;
    ASSERT_GT(file.string().size(), 300u);
    auto page = NewPage();
    CEPSInterpreter eps(nullptr, page.get(), CString::FromUtf8(file.string()));
    // The interpreter keeps the whole path, not only its first 256 characters.
    EXPECT_EQ(file.string(), eps.SourcePath().ToUtf8());
    ASSERT_EQ(1, eps.ReadFile());
    // `ReadFile` answers 1 on success, while `Run` answers 0.
    EXPECT_EQ(0, eps.Run());
    EXPECT_EQ(1, CountArticles(*page));
}

// The bytes read from the path are dropped once cut into tokens: a second run reads them again,
// and a file gone by then fails that run with a reason instead of running nothing.
TEST_F(ImportEpsTest, ASecondRunReadsTheFileAgain) {
    const fs::path file = m_dir / "again.eps";
    std::ofstream(file, std::ios::binary) << kDrawing;
    auto page = NewPage();
    CEPSInterpreter eps(nullptr, page.get(), CString::FromUtf8(file.string()));
    ASSERT_EQ(1, eps.ReadFile());
    EXPECT_EQ(0, eps.Run());
    // The second run reads the file again and draws the line once more, so the page holds 2 paths.
    EXPECT_EQ(0, eps.Run());
    EXPECT_EQ(2, CountArticles(*page));
    fs::remove(file);
    // With the file gone the run fails, gives a reason and adds nothing, so the count stays 2.
    EXPECT_EQ(CEPSInterpreter::kRunFailed, eps.Run());
    EXPECT_FALSE(eps.StopReason().IsEmpty());
    EXPECT_EQ(2, CountArticles(*page));
}

TEST_F(ImportEpsTest, ReadFileRefusesWithoutPageOrPath) {
    auto page = NewPage();
    // `ReadFile` answers 0 for a null page, an empty path, or a path that names a directory; the
    // last also leaves a reason.
    EXPECT_EQ(0, CEPSInterpreter(nullptr, nullptr, L"x.eps").ReadFile());
    EXPECT_EQ(0, CEPSInterpreter(nullptr, page.get(), L"").ReadFile());
    CEPSInterpreter dirAsFile(nullptr, page.get(), CString::FromUtf8(m_dir.string()));
    EXPECT_EQ(0, dirAsFile.ReadFile());
    EXPECT_FALSE(dirAsFile.StopReason().IsEmpty());
}

// Plain PostScript as a printer draws it, or a message that says what was left out. Each row is
// a small file showing what a writer does; the paths and the size (in points) are what
// Ghostscript's bounding box device gives for it.
TEST_F(ImportEpsTest, PlainPostScriptComesInAsAPrinterDrawsIt) {
    // A zero line width keeps stroke width out of the sizes, so each expected size is the geometry
    // alone: the circle of radius 40 is 80 by 80.
    const std::string setup = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 300 300\n"
                              "%%EndComments\n%%BeginSetup\n0 setlinewidth\n%%EndSetup\n";
    // Each row gives the expected number of paths, the width and height in points, the reason, and
    // the note of what was left out.
    const struct {
        const char* name;
        std::string text;
        size_t paths;
        double width, height;
        const wchar_t* reason;
        const wchar_t* leftOut;
    } cases[] = {
        {"a circle", setup + "newpath 150 50 40 0 360 arc closepath stroke\n", 1, 80, 80, L"", L""},
        {"a rectangle and a circle",
         setup + "10 10 moveto 100 10 lineto 100 90 lineto 10 90 lineto closepath stroke\n"
                 "newpath 150 50 40 0 360 arc closepath stroke\n",
         2, 180, 80, L"", L""},
        // A pie slice joined to its centre, and corners rounded between two lines.
        {"arcn, arct and arcto",
         setup + "100 100 moveto 100 100 50 0 90 arcn closepath stroke\n"
                 "10 10 moveto 110 10 110 60 20 arct 110 60 lineto stroke\n"
                 "10 200 moveto 210 200 210 250 20 arcto pop pop pop pop 210 250 lineto stroke\n",
         3, 200, 240, L"", L""},
        {"rotate",
         setup + "100 0 translate 90 rotate 0 0 moveto 50 0 lineto 50 20 lineto closepath stroke\n",
         1, 20, 50, L"", L""},
        {"rotate inside gsave",
         setup + "gsave 45 rotate 0 0 moveto 100 0 lineto stroke grestore\n"
                 "0 0 moveto 0 10 lineto stroke\n",
         2, 70.7, 70.7, L"", L""},
        {"scale in the page setup",
         setup + "%%BeginPageSetup\n0.5 0.5 scale\n%%EndPageSetup\n"
                 "0 0 moveto 200 0 lineto 200 100 lineto stroke\n",
         1, 100, 50, L"", L""},
        {"setmatrix after matrix currentmatrix",
         setup + "matrix currentmatrix 15 15 scale 0 0 moveto 1 1 lineto stroke setmatrix\n"
                 "0 0 moveto 200 0 lineto 200 100 lineto stroke\n",
         2, 200, 100, L"", L""},
        // Rectangles painted apart from the path being built, which is still drawn after them.
        {"rectfill and rectstroke",
         setup + "10 10 moveto 10 10 100 50 rectfill 150 10 20 20 rectstroke 60 90 lineto stroke\n",
         3, 160, 80, L"", L""},
        // The file's own "c" and "ct" are not the built-in abbreviations.
        {"closepath named c",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n%%BeginProlog\n"
         "/m {moveto} bind def /l {lineto} bind def /c {closepath} bind def\n"
         "/s {stroke} bind def\n%%EndProlog\n%%BeginSetup\n0 setlinewidth\n%%EndSetup\n"
         "10 10 m 110 10 l 110 60 l c s\n",
         1, 100, 50, L"", L""},
        {"curveto named ct",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n%%BeginProlog\n"
         "/m {moveto} bind def /l {lineto} bind def /ct {curveto} bind def\n"
         "%%EndProlog\n%%BeginSetup\n0 setlinewidth\n%%EndSetup\n"
         "10 10 m 10 60 60 60 60 10 ct stroke\n100 10 m 200 10 l 200 60 l closepath stroke\n",
         2, 190, 50, L"", L""},
        // A built-in name the file gives a procedure that cannot be run: left out, and said.
        {"a procedure of its own named k",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n%%BeginProlog\n"
         "/k {/r exch def 100 100 r 0 360 arc} def\n%%EndProlog\n%%BeginSetup\n%%EndSetup\n"
         "10 10 m 110 10 l S\n20 k stroke\n",
         1, 100, 0, L"",
         L"Part of the drawing is made by procedures of the file's own and was left out."},
        // Numbers kept under names, and a procedure that pushes them.
        {"numbers under names",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n%%BeginProlog\n/px 10 def /py 20 def\n"
         "/pt {px py} def\n%%EndProlog\n%%BeginSetup\n%%EndSetup\n"
         "pt moveto 100 0 rlineto stroke\n",
         1, 100, 0, L"", L""},
        // A procedure that cannot be run leaves its operands out: the operator that wanted them
        // says so by the procedure's name.
        {"operands a procedure of its own leaves",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%EndComments\n%%BeginProlog\n/pts [10 20] def\n"
         "/pt {pts aload pop} def\n%%EndProlog\n%%BeginSetup\n%%EndSetup\n"
         "pt moveto 100 0 rlineto stroke\n",
         0, 0, 0, L"The file draws through procedures of its own, which cannot be imported.", L""},
        // An office suite: y turned by "neg" in procedures, "s" is scale, "c" a colour, the
        // matrix kept with currentmatrix and set back.
        {"procedures with stack operators",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: an office suite\n%%EndComments\n"
         "%%BeginProlog\n/b4_inc_state save def\nuserdict begin\n"
         "0 setgray 0 setlinewidth [] 0 setdash newpath\n/bdef {bind def} bind def\n"
         "/c {setrgbcolor} bdef /l {neg lineto} bdef /m {neg moveto} bdef\n"
         "/ct {6 2 roll neg 6 2 roll neg 6 2 roll neg curveto} bdef\n"
         "/t {neg translate} bdef /s {scale} bdef /gs {gsave} bdef /gr {grestore} bdef\n"
         "/p {closepath} bdef /ps {stroke} bdef /ef {eofill} bdef\n"
         "/pum {matrix currentmatrix} bdef /pom {setmatrix} bdef\n"
         "%%EndProlog\n%%BeginSetup\n%%EndSetup\n%%Page: 1 1\n%%BeginPageSetup\n"
         "%%EndPageSetup\npum\n0.02835 0.02835 s\n0 -5292 t\n/tm matrix currentmatrix def\n"
         "gs\ntm setmatrix\n0 0 0 c\n1000 1000 m 5000 1000 l 5000 4000 l 1000 4000 l p ps\n"
         "1000 2000 m 2000 5000 4000 5000 5000 2000 ct ps\n"
         "2000 2000 m 4000 2000 l 3000 3000 l p ef\ngr\npom\n%%Trailer\n",
         3, 113.4, 92.1, L"", L""},
        // A plotting library's procedures, defined before the helpers they paint with.
        {"procedures that paint through later ones",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: a plotting library\n%%EndComments\n"
         "%%BeginSetup\n/Begin { save 17 dict begin } def\n/End { end restore } def\n"
         "/Rect {\n0 begin\n/top exch def\n/rt exch def\n/bot exch def\n/lft exch def\n"
         "newpath\nlft bot moveto\nlft top lineto\nrt top lineto\nrt bot lineto\nclosepath\n"
         "istroke\nend\n"
         "} dup 0 4 dict put def\n/istroke {\ngsave\nbrushWidth setlinewidth\n"
         "originalCTM setmatrix\nstroke\ngrestore\n} def\n/brushWidth 0 def\n%%EndSetup\n"
         "%%BeginPageSetup\nBegin\n/originalCTM matrix currentmatrix def\n%%EndPageSetup\n"
         "Begin\n10 10 110 60 Rect\nEnd\nEnd\n%%Trailer\n",
         0, 0, 0, L"The file draws through procedures of its own, which cannot be imported.", L""},
        // A plotting program: its page setup scales a drawing made in fractions of the page,
        // and "c" closes.
        {"scaled in the page setup, c closes",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: a plotting program\n%%EndComments\n"
         "%%BeginProlog\n/m {moveto} bind def /l {lineto} bind def /s {stroke} bind def\n"
         "/n {newpath} bind def /c {closepath} bind def /SLW {setlinewidth} bind def\n"
         "%%EndProlog\n%%BeginSetup\n%%EndSetup\n%%BeginPageSetup\n/pgsave save def\n"
         "612.0 612.0 scale\n%%EndPageSetup\n0 SLW\nn\n0.150 0.150 m\n0.850 0.150 l\n"
         "0.850 0.500 l\n0.150 0.500 l\nc\ns\npgsave restore\n%%Trailer\n",
         1, 428.4, 214.2, L"", L""},
        // Without a setup, the page's scale at the end of the prolog; circles by "a" for arc.
        {"scaled in the prolog",
         "%!PS-Adobe-2.0 EPSF-2.0\n%%Creator: a diagram editor\n%%EndComments\n"
         "%%BeginProlog\n/cp {closepath} bind def /a {arc} bind def /l {lineto} bind def\n"
         "/m {moveto} bind def /n {newpath} bind def /s {stroke} bind def\n"
         "/slw {setlinewidth} bind def\n28.346000 -28.346000 scale\n"
         "-1.000000 -4.000000 translate\n%%EndProlog\n0 slw\n"
         "n 1 1 m 5 1 l 5 3 l 1 3 l cp s\nn 4 2 0.5 0 360 a s\nshowpage\n",
         2, 113.4, 56.7, L"", L""},
        // A diagram editor: its setup marks stand in the header, so its prolog is read as
        // body, with a procedure written over lines whose inside is no drawing.
        {"a procedure over lines",
         "%!PS-Adobe-2.0 EPSF-2.0\n%%Creator: a diagram editor\n%%BeginSetup\n%%EndSetup\n"
         "%%EndComments\n%%BeginProlog\n/cp {closepath} bind def /l {lineto} bind def\n"
         "/m {moveto} bind def /n {newpath} bind def /s {stroke} bind def\n"
         "/slw {setlinewidth} bind def\n/conicto {\n    /to_y exch def\n    /to_x exch def\n"
         "    currentpoint\n    /p0_y exch def\n    /p0_x exch def\n"
         "    p0_x p0_y to_x to_y to_x to_y curveto\n} bind def\n"
         "28.346000 -28.346000 scale\n-1.000000 -4.000000 translate\n%%EndProlog\n0 slw\n"
         "n 1 1 m 5 1 l 5 3 l 1 3 l cp s\nshowpage\n",
         1, 113.4, 56.7, L"", L""},
        // Short aliases made by loading the operators.
        {"aliases loaded",
         "%!PS-Adobe-3.0 EPSF-3.0\n%%Creator: a drawing program\n%%EndComments\n"
         "%%BeginProlog\n/MGXDict 100 dict def MGXDict begin\n/bd {bind def} bind def\n"
         "/ld {load def} bd\n/Np /newpath ld\n/Mt /moveto ld\n/Lt /lineto ld\n"
         "/Cp /closepath ld\n/St /stroke load def\nend\n%%EndProlog\n%%BeginSetup\n"
         "MGXDict begin\n%%EndSetup\nNp 10 10 Mt 110 10 Lt 110 60 Lt Cp St\n%%Trailer\n",
         1, 100, 50, L"", L""},
    };
    // Allowed difference between the measured size and the size expected in points.
    constexpr double kTolerance = 1.0; // points
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = NewPage();
        page->fnInitParamBlocks();
        // Every case writes the same file name; each test's directory and each case's new page
        // keep the cases apart.
        CString path = CString::FromUtf8(Write("case.eps", c.text).string());
        int kind = 0;
        SImportResult read;
        EXPECT_EQ(1,
                  CImportEPS::ImportEPS3File(nullptr, page.get(), nullptr, 0, path, kind, &read));
        EXPECT_EQ(c.paths, size_t(CountArticles(*page)));
        EXPECT_EQ(CString(c.reason), read.reason);
        EXPECT_EQ(CString(c.leftOut), read.leftOut);
        // Sizes are only checked for cases that expect paths.
        if (c.paths) {
            const CWindow e = page->RootArticle()->Extents(0);
            // Extents are in data units; dividing by `kPointsToData` brings them back to points
            // for the comparison.
            EXPECT_NEAR((e.x2 - e.x1) / CEPSInterpreter::kPointsToData, c.width, kTolerance);
            EXPECT_NEAR((e.y2 - e.y1) / CEPSInterpreter::kPointsToData, c.height, kTolerance);
        }
    }
}

} // namespace
