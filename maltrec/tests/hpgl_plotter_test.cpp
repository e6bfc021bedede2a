// HP-GL as a plotter draws it: small plots in the forms other programs write, each with the
// outlines it must give (plotter units on the sheet, 25 data units each at 40 units a
// millimetre), and whole files those programs wrote.
#include "maltrec/import/hpgl_plotter.h"

#include "maltrec/import/import_hpgl.h"
#include "maltrec/import_result.h"
#include "maltrec/tests/import_fixture.h"
#include "pivora/app_params.h"
#include "pivora/jox_dc.h"
#include "spline/spline_item.h"
#include "vector/vector_article.h"

#include "platform/graphics/surface.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace {

constexpr double kDataPerPlotterUnit = 25;

struct Outline {
    int pen;
    std::vector<CDpoint> points; // plotter units
};

class HpglPlotter : public ImportTest {
protected:
    // Imports text; what the import road is told was left out (or, when nothing came in, why)
    // is kept in m_notes, and the result returned.
    int Import(std::string text) {
        platform::MessageBoxResponder boxes;
        SImportResult read;
        const int result = CImportHPGL::ImportHPGLText(nullptr, m_page.get(), text, L"plot.plt", 0,
                                                       nullptr, &m_nErrors, &read);
        m_notes = read.leftOut.GetString();
        if (!result)
            m_notes = read.reason.GetString();
        EXPECT_EQ(read.errorMessage, m_nErrors ? CImportHPGL::IDS_HPGL_ERROR : 0u);
        EXPECT_TRUE(boxes.Shown().empty()) << "the reader told the person itself";
        return result;
    }
    std::string Read(const char* file) {
        std::ifstream in(std::string(TEST_DATA_DIR) + "/" + file, std::ios::binary);
        EXPECT_TRUE(in) << file;
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void ExpectOutlines(const std::vector<Outline>& expected) {
        const std::vector<Path> paths = Paths();
        ASSERT_EQ(paths.size(), expected.size());
        for (size_t i = 0; i < paths.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(paths[i].pen, expected[i].pen);
            ASSERT_EQ(paths[i].points.size(), expected[i].points.size()) << paths[i];
            for (size_t k = 0; k < paths[i].points.size(); ++k) {
                EXPECT_NEAR(paths[i].points[k].x, expected[i].points[k].x * kDataPerPlotterUnit,
                            1.0)
                    << paths[i];
                EXPECT_NEAR(paths[i].points[k].y, expected[i].points[k].y * kDataPerPlotterUnit,
                            1.0)
                    << paths[i];
            }
        }
    }
    std::wstring m_notes;
    int m_nErrors = 0;
};

struct SurfaceDC : CJoxDC {
    explicit SurfaceDC(platform::Surface& s) { Attach(platform::CreateSurfaceDC(&s)); }
};

TEST_F(HpglPlotter, DrawsAsAPlotter) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<Outline> outlines;
        const wchar_t* note; // a part of the message, or nullptr for none
    };
    const double r = 70.710678; // 100 at 45 degrees
    const Case cases[] = {
        // fig2dev: P1 above P2, so SC's y minimum lies at the top: y runs down.
        {"scaling flips y",
         "IN;IP0,1000,2000,0;SC0,20,0,10;PU1,1;PD2,1,2,2;",
         {{0, {{100, 900}, {200, 900}, {200, 800}}}},
         nullptr},
        {"scaling flips x, offsets kept",
         "IP3000,0,1000,1000;SC0,20,5,15;PU1,5;PD2,5;",
         {{0, {{2900, 0}, {2800, 0}}}},
         nullptr},
        {"a turned system on its P1-P2",
         "RO90;IP0,0,1000,2000;SC0,10,0,20;PU1,1;PD2,1;",
         {{0, {{1900, 100}, {1900, 200}}}},
         nullptr},
        {"half a turn on the default sheet",
         "RO180;PU0,0;PD100,0;",
         {{0, {{10000, 7200}, {9900, 7200}}}},
         nullptr},
        {"three quarters", "RO270;PU0,0;PD100,0;", {{0, {{0, 7200}, {0, 7100}}}}, nullptr},
        // Relative moves turn and scale too.
        {"relative in a turned system",
         "RO90;PU0,0;PR;PD100,0,0,50;",
         {{0, {{10000, 0}, {10000, 100}, {9950, 100}}}},
         nullptr},
        {"the input window clips",
         "IW0,0,100,100;PU-50,50;PD150,50;PU50,50;PD50,150,80,80;",
         {{0, {{0, 50}, {100, 50}}}, {0, {{50, 50}, {50, 100}}}, {0, {{71.428571, 100}, {80, 80}}}},
         L"input window (IW)"},
        {"pages after the first are counted, empty ones not",
         "SP1;PU0,0;PD100,0;PG;PU0,0;PD0,100;PG;PG;SP2;PD;PA50,50;",
         {{1, {{0, 0}, {100, 0}}}},
         L"2 more pages"},
        {"a circle with its chord angle; the pen stays at its centre",
         "PU100,100;CI50,90;PD200,100;",
         {{0, {{150, 100}, {100, 150}, {50, 100}, {100, 50}, {150, 100}}},
          {0, {{100, 100}, {200, 100}}}},
         nullptr},
        {"a fill and an edge of one rectangle cut once; relative rectangles",
         "PU0,0;RA100,50;EA100,50;ER-20,-10;",
         {{0, {{0, 0}, {100, 0}, {100, 50}, {0, 50}, {0, 0}}},
          {0, {{0, 0}, {-20, 0}, {-20, -10}, {0, -10}, {0, 0}}}},
         nullptr},
        {"wedges",
         "PU0,0;WG100,0,90,45;EW100,0,90,45;",
         {{0, {{0, 0}, {100, 0}, {r, r}, {0, 100}, {0, 0}}}},
         nullptr},
        {"a Bezier curve keeps smooth points",
         "PU0,0;PD;BZ0,100,100,100,100,0;",
         {{0,
           {{0, 0},
            {5.539359, 36.734694},
            {19.825073, 61.224490},
            {39.358601, 73.469388},
            {60.641399, 73.469388},
            {80.174927, 61.224490},
            {94.460641, 36.734694},
            {100, 0}}}},
         nullptr},
        {"relative, after PD:",
         "PU10,10;PD:BR0,100,100,100,100,0;",
         {{0,
           {{10, 10},
            {15.539359, 46.734694},
            {29.825073, 71.224490},
            {49.358601, 83.469388},
            {70.641399, 83.469388},
            {90.174927, 71.224490},
            {104.460641, 46.734694},
            {110, 10}}}},
         nullptr},
        {"a curve with the pen up moves",
         "PU0,0;BZ0,100,100,100,100,0;PD200,0;",
         {{0, {{100, 0}, {200, 0}}}},
         nullptr},
        {"a three-point arc",
         "PU0,0;PD;AT100,100,200,0,90;",
         {{0, {{0, 0}, {100, 100}, {200, 0}}}},
         nullptr},
        // Pen up to (100,50) absolutely, then (+50,0) and (0,+50) drawn.
        {"an encoded polyline",
         "PE<=G\xC2"
         "c\xC0"
         "c\xC0\xBF\xBF"
         "c\xC0;",
         {{0, {{100, 50}, {150, 50}, {150, 100}}}},
         nullptr},
        {"seven-bit encoding, a pen and fraction bits",
         "PE:\xC3"
         "7>a<=GeGe_Kh;",
         {{2, {{50, 50}, {50, 125}}}},
         nullptr},
        {"HP-GL/2 in a printer job, written without separators",
         "\x1b"
         "E\x1b&l1O\x1b%0BINRO0IP0,0,4000,4000SC0,10,0,10SP5PU1,1PD2,1;\x1b%0A\x1b"
         "E",
         {{5, {{400, 400}, {800, 400}}}},
         nullptr},
        // The stroke starts where the label ended: 8 cells of 112.5.
        {"labels are said to be left out",
         "PU0,0;LBHello;PD\x03;PD10,0;",
         {{0, {{900, 0}, {10, 0}}}},
         L"1 text label (LB)"},
        {"a shape without its numbers is said to be left out",
         "PU0,0;CI;PD10,0;",
         {{0, {{0, 0}, {10, 0}}}},
         L"1 CI command could not be drawn"},
        // A stray ":" after PD is no number: no line to the origin.
        {"nothing to draw", "PU100,100;PD:;", {}, L"no HP-GL strokes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPage();
        EXPECT_EQ(Import(c.text), c.outlines.empty() ? 0 : 1);
        EXPECT_EQ(m_nErrors, 0);
        ExpectOutlines(c.outlines);
        if (c.note)
            EXPECT_NE(m_notes.find(c.note), std::wstring::npos)
                << CString(m_notes.c_str()).ToUtf8();
        else
            EXPECT_TRUE(m_notes.empty()) << CString(m_notes.c_str()).ToUtf8();
        EXPECT_TRUE(EveryPenInStyles());
    }
}

// Files the programs wrote; their pictures were compared with the programs' own renderings.
TEST_F(HpglPlotter, FilesOfOtherPrograms) {
    struct Written {
        const char* file;
        size_t paths;
        CDpoint low, high; // extents in plotter units
        const wchar_t* note;
    };
    const Written files[] = {
        // fig2dev -L ibmgl: y runs down from P1 (IP0,8396,11881,0), arcs by AA.
        {"fig2dev_arrow.plt", 4, {5363.6, 2964.8}, {6518.8, 4110.2}, nullptr},
        // The same behind fig2dev's PCL escape (-k).
        {"fig2dev_arrow.pcl", 4, {5363.6, 2964.8}, {6518.8, 4110.2}, nullptr},
        // fig2dev -P: RO90 turns it onto the landscape sheet.
        {"fig2dev_portrait.plt", 4, {5134.1, 4515.4}, {6279.4, 5670.6}, nullptr},
        // fig2dev -d: an input window of one inch over part of it.
        {"fig2dev_window.plt", 3, {0, 156.8}, {931.1, 1016}, L"input window (IW)"},
        // gnuplot hpgl eject, two plots: two pages.
        {"gnuplot_pages.plt", 3, {75, 60}, {9909, 7439}, L"1 more page"},
        // gnuplot pcl5: encoded polylines behind the PCL escape, commands run together.
        {"gnuplot_pcl5.pcl", 35, {227, 171}, {9716, 7323}, nullptr},
        // graph -T hpgl: the frame by EA, filled circles as WG and CI of the same circle.
        {"graph_markers.plt", 3, {1472.8, 1472.8}, {6655.2, 6655.2}, nullptr},
        // pic2plot -T pcl: a circle (CI), an arc (AA), a spline and an ellipse (BZ), a box
        // (EA) and a text.
        {"pic2plot.pcl", 5, {2032, 3429.2}, {6096, 6730.8}, L"1 text label (LB)"},
    };
    for (const Written& w : files) {
        SCOPED_TRACE(w.file);
        ResetPage();
        ASSERT_EQ(Import(Read(w.file)), 1);
        EXPECT_EQ(m_nErrors, 0);
        const std::vector<Path> paths = Paths();
        EXPECT_EQ(paths.size(), w.paths);
        CDpoint low(1e18, 1e18), high(-1e18, -1e18);
        for (const Path& p : paths)
            for (const CLpoint& q : p.points) {
                low = CDpoint(std::min(low.x, double(q.x)), std::min(low.y, double(q.y)));
                high = CDpoint(std::max(high.x, double(q.x)), std::max(high.y, double(q.y)));
            }
        EXPECT_NEAR(low.x / kDataPerPlotterUnit, w.low.x, 0.5);
        EXPECT_NEAR(low.y / kDataPerPlotterUnit, w.low.y, 0.5);
        EXPECT_NEAR(high.x / kDataPerPlotterUnit, w.high.x, 0.5);
        EXPECT_NEAR(high.y / kDataPerPlotterUnit, w.high.y, 0.5);
        if (w.note)
            EXPECT_NE(m_notes.find(w.note), std::wstring::npos)
                << CString(m_notes.c_str()).ToUtf8();
        else
            EXPECT_TRUE(m_notes.empty()) << CString(m_notes.c_str()).ToUtf8();
    }
    // The printer job's wrapper changes nothing of the drawing.
    ResetPage();
    Import(Read("fig2dev_arrow.plt"));
    const std::vector<Path> plain = Paths();
    ResetPage();
    Import(Read("fig2dev_arrow.pcl"));
    EXPECT_EQ(Paths(), plain);
}

// A contour plot's lines, open or closed, are strokes: drawn as lines on the screen and on
// paper, never filled, whatever the auto fill mode says.
TEST_F(HpglPlotter, ContourLinesAreDrawnAsLines) {
    QvSetAppParam(CVectorArticle::kAutoFillMode, 1);
    ASSERT_EQ(Import(Read("gnuplot_contour.plt")), 1);
    int closed = 0, open = 0;
    for (CTree* t = m_page->RootArticle()->GetFirstChild(); t; t = t->GetRsibling()) {
        auto* a = DynamicDowncast<CVectorArticle>(t);
        ASSERT_TRUE(a && a->GetItem());
        (a->GetItem()->IsClosed(0) ? closed : open) += 1;
    }
    EXPECT_GT(closed, 0);
    EXPECT_GT(open, 0);
    for (int mode : {0, int(CJoxDC::DRAW_PATHS)}) {
        SCOPED_TRACE(mode);
        platform::RecordingSurface s;
        SurfaceDC dc(s);
        dc.SetDrawMode(mode);
        m_page->OnDraw(nullptr, &dc);
        EXPECT_EQ(s.Count(platform::GdiOp::StrokeAndFillPath), 0);
        EXPECT_EQ(s.Count(platform::GdiOp::FillPath), 0);
        EXPECT_EQ(s.Count(platform::GdiOp::Polygon), 0);
        if (mode)
            EXPECT_EQ(s.Count(platform::GdiOp::StrokePath), closed + open);
        else
            EXPECT_GT(s.Count(platform::GdiOp::LineTo), 0);
    }
}

} // namespace
