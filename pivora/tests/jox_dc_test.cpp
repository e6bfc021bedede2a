/*
 * Tests CJoxDC, a drawing context with its own map mode layered over a device context. It covers
 * mapping in both directions, splitting long lines and only moving over far short ones, and path
 * calls gated by the draw mode. It also covers state and option bits, the XOR focus rectangle,
 * bitmap creation, a PNG of a sample drawing, and cached pens and brushes. PolylineTo, PolyDraw
 * and Outline must draw exactly what separate LineTo and PolyBezierTo calls draw. RecordingSurface
 * lists each device call with its points and RasterSurface keeps pixels, so the batched routes are
 * compared call by call and pixel by pixel.
 */
#include "pivora/jox_dc.h"

#include "platform/graphics/surface.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using platform::GdiOp;
using platform::RasterSurface;
using platform::RecordingSurface;

namespace {

// A context with a LineTo of its own, counting the lines it is given.
struct Counting : CJoxDC {
    int lines = 0;
    // Counting each call shows whether batched drawing goes through the virtual LineTo.
    int LineTo(int x, int y) override { return ++lines, CJoxDC::LineTo(x, y); }
};

// A CJoxDC drawing on a surface the test owns.
struct SurfaceDC : CJoxDC {
    // The surface is declared before the context in each test, so it outlives the context drawing
    // into it.
    explicit SurfaceDC(platform::Surface& s) { Attach(platform::CreateSurfaceDC(&s)); }
};

// In map mode 0 the viewport extent and origin are ignored. Points, coordinate pairs, rectangles
// and sizes all come back unchanged from LPtoDP and DPtoLP.
TEST(JoxDCMapping, MapModeZeroLeavesEveryFormUnchanged) {
    RecordingSurface s;
    SurfaceDC dc(s);
    dc.SetViewportExt(1000, -1000);
    dc.SetViewportOrg(50, 60);
    POINT pts[2] = {{7, -8}, {123456789, -5}};
    dc.LPtoDP(pts, 2);
    EXPECT_EQ(pts[1].x, 123456789);
    CPoint p(3, 4);
    dc.DPtoLP(p);
    int x = 9, y = 10;
    dc.LPtoDP(x, y);
    RECT r{1, 2, 3, 4};
    dc.LPtoDP(&r);
    SIZE sz{-5, 6};
    dc.DPtoLP(&sz);
    EXPECT_EQ(pts[0].x, 7);
    EXPECT_EQ(pts[0].y, -8);
    EXPECT_EQ(p, CPoint(3, 4));
    EXPECT_EQ(x, 9);
    EXPECT_EQ(y, 10);
    EXPECT_EQ(CRect(r), CRect(1, 2, 3, 4));
    EXPECT_EQ(CSize(sz), CSize(-5, 6));
}

// Map mode 1 scales by viewport over window extent and then adds the origin: 2000 * 1000 / 10000 +
// 50 = 250 and 3000 * -1000 / 10000 + 60 = -240. DPtoLP reverses it.
TEST(JoxDCMapping, OwnMappingScalesAndOffsetsBothWays) {
    RecordingSurface s;
    SurfaceDC dc(s);
    // SetMapMode returns the previous mode, 0.
    EXPECT_EQ(dc.SetMapMode(1), 0);
    dc.SetWindowExt(10000, 10000);
    EXPECT_EQ(dc.SetViewportExt(1000, -1000), CSize(1000, -1000));
    EXPECT_EQ(dc.SetViewportOrg(50, 60), CPoint(50, 60));
    CPoint p(2000, 3000);
    dc.LPtoDP(p);
    EXPECT_EQ(p, CPoint(250, -240));
    dc.DPtoLP(p);
    EXPECT_EQ(p, CPoint(2000, 3000));
    // Sizes keep their sign: absolute extents, no origin.
    SIZE sz{-2000, 3000};
    // -2000 becomes -200 and 3000 becomes +300, even though the y extent is negative.
    dc.LPtoDP(&sz);
    EXPECT_EQ(CSize(sz), CSize(-200, 300));
    dc.DPtoLP(&sz);
    EXPECT_EQ(CSize(sz), CSize(-2000, 3000));
}

// Points map with MulDiv's rounding: halves away from zero, either sign, huge values.
TEST(JoxDCMapping, PointsRoundLikeMulDiv) {
    RecordingSurface s;
    SurfaceDC dc(s);
    dc.SetMapMode(1);
    // Extents of both signs and odd sizes make halves appear on either sign, and the values run up
    // to the 32-bit limits.
    for (CSize ext : {CSize(7, -7), CSize(-3, 3), CSize(1000, -1000)}) {
        dc.SetWindowExt(20, 20);
        dc.SetViewportExt(ext.cx, ext.cy);
        // The expected values use the extent the context actually holds after any adjustment, not
        // the one requested.
        const CSize vp = dc.SetViewportExt(ext.cx, ext.cy);
        dc.SetViewportOrg(5, -6);
        for (int v : {0, 1, -1, 10, -10, 13, -13, 2147483, -2147483, 2147483647, -2147483647}) {
            CPoint p(v, -v);
            dc.LPtoDP(p);
            // MulDiv works in 64 bits and rounds halves away from zero, and the origin is added
            // after it.
            EXPECT_EQ(p.x, MulDiv(v, vp.cx, 20) + 5) << v;
            EXPECT_EQ(p.y, MulDiv(-v, vp.cy, 20) - 6) << v;
        }
    }
}

TEST(JoxDCMapping, ViewportExtentTakesTheSmallerScale) {
    RecordingSurface s;
    SurfaceDC dc(s);
    dc.SetWindowExt(1000, 1000);
    // A window of 1000 by 1000 asked for 400 by -100 keeps the smaller scale, 100, on both axes,
    // and each axis keeps its own sign.
    EXPECT_EQ(dc.SetViewportExt(400, -100), CSize(100, -100));
    EXPECT_EQ(dc.GetViewportExt(), CSize(100, -100));
}

TEST(JoxDCMapping, ZoomExtentsCentresTheDocumentWindow) {
    RecordingSurface s;
    SurfaceDC dc(s);
    CRect device(0, 0, 204, 104);
    CWindow doc(0, 0, 1000, 1000);
    // ZoomExtents switches to map mode 1 and fits the 1000-unit square at the smaller scale, 100
    // pixels. The spare space is split, giving offsets (204 - 100) / 2 = 52 and (104 - 100) / 2 =
    // 2.
    dc.ZoomExtents(device, doc);
    EXPECT_EQ(dc.GetMapMode(), 1);
    EXPECT_EQ(dc.GetViewportExt(), CSize(100, -100));
    // The window's top-left (y up) lands on the centring offsets.
    CPoint topLeft(0, 1000), bottomRight(1000, 0);
    dc.LPtoDP(topLeft);
    dc.LPtoDP(bottomRight);
    EXPECT_EQ(topLeft, CPoint(52, 2));
    EXPECT_EQ(bottomRight, CPoint(152, 102));
}

struct LineCase {
    const char* name;
    POINT from, to;
    int result;
    std::vector<POINT> lineTargets; // device targets of the drawing calls
};

TEST(JoxDCLineTo, LongLinesSplitAndFarShortOnesOnlyMove) {
    // Pieces end at rounded points, so 10000 in thirds gives 3333 and 6667. A short line whose
    // ends lie beyond 16 bits draws nothing, only moves, and returns 0.
    const LineCase cases[] = {
        {"short inside 16 bits", {100, 100}, {3100, 100}, 1, {{3100, 100}}},
        {"short beyond 16 bits", {38000, 0}, {40000, 0}, 0, {}},
        {"10000 right in thirds",
         {0, 0},
         {10000, 0},
         1,
         {{0, 0}, {3333, 0}, {6667, 0}, {10000, 0}}},
        {"x decides over a longer y",
         {0, 0},
         {5000, 20000},
         1,
         {{0, 0}, {2500, 10000}, {5000, 20000}}},
        {"y alone is long", {0, 0}, {100, 8001}, 1, {{0, 0}, {33, 2667}, {67, 5334}, {100, 8001}}},
    };
    for (const auto& c : cases) {
        RecordingSurface s;
        SurfaceDC dc(s);
        dc.MoveTo(c.from);
        // Clearing after the move leaves only the calls made by LineTo itself.
        s.Clear();
        EXPECT_EQ(dc.LineTo(c.to), c.result) << c.name;
        auto lines = s.Calls(GdiOp::LineTo);
        ASSERT_EQ(lines.size(), c.lineTargets.size()) << c.name << "\n" << s.Dump();
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].pts[1].x, c.lineTargets[i].x) << c.name << " piece " << i;
            EXPECT_EQ(lines[i].pts[1].y, c.lineTargets[i].y) << c.name << " piece " << i;
        }
        // A line that is only moved over must still issue exactly one MoveTo.
        if (c.lineTargets.empty()) {
            EXPECT_EQ(s.Count(GdiOp::MoveTo), 1) << c.name;
        }
        // Whether or not anything was drawn, the current position ends at the target.
        EXPECT_TRUE(dc.IsCurrentPosition(c.to)) << c.name;
    }
}

// Both the current position and the target are mapped before the device draws, so (20000, 10000)
// at 1:10 with y flipped reaches (2000, -1000).
TEST(JoxDCLineTo, LineToIsMappedAndSeesTheCurrentPositionInDeviceUnits) {
    RecordingSurface s;
    SurfaceDC dc(s);
    dc.SetMapMode(1);
    dc.SetWindowExt(10000, 10000);
    dc.SetViewportExt(1000, -1000);
    dc.MoveTo(0, 0);
    dc.LineTo(20000, 10000);
    auto lines = s.Calls(GdiOp::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].pts[1].x, 2000);
    EXPECT_EQ(lines[0].pts[1].y, -1000);
}

// Every line a surface was asked to draw, as (from, to) pairs, whatever the calls were.
std::vector<std::pair<POINT, POINT>> Segments(const RecordingSurface& s) {
    std::vector<std::pair<POINT, POINT>> out;
    for (const auto& c : s.Calls())
        if (c.op == GdiOp::LineTo || c.op == GdiOp::PolylineTo)
            for (size_t i = 1; i < c.pts.size(); ++i)
                out.emplace_back(c.pts[i - 1], c.pts[i]);
    return out;
}

TEST(JoxDCLineTo, PolylineToDrawsTheLinesOfLineToInRuns) {
    // At 1:10, short lines, a line split into pieces and one that ends beyond 16 bits.
    const POINT run[] = {{1000, 1000}, {1500, 1200}, {1500, 1200}, {90000, -3000}, {90010, -3000},
                         {900000, 0},  {910000, 0},  {200, 300},   {-400, 900}};
    // Draws the run either one LineTo per point or by one PolylineTo, under the same 1:10 mapping,
    // and returns the position reached.
    auto draw = [&](CJoxDC& dc, bool batched) {
        dc.SetMapMode(1);
        dc.SetWindowExt(10000, 10000);
        dc.SetViewportExt(1000, 1000);
        dc.SetViewportOrg(40, 30);
        dc.MoveTo(0, 0);
        if (batched) {
            dc.PolylineTo(run, int(std::size(run)));
        } else {
            for (const POINT& p : run)
                dc.LineTo(p.x, p.y);
        }
        return dc.GetCurrentPosition();
    };
    RecordingSurface one, runs;
    RasterSurface onePixels(200, 200), runPixels(200, 200);
    CPoint ends[4];
    {
        CJoxDC a, b, c, d;
        a.Attach(platform::CreateSurfaceDC(&one));
        b.Attach(platform::CreateSurfaceDC(&runs));
        c.Attach(platform::CreateSurfaceDC(&onePixels));
        d.Attach(platform::CreateSurfaceDC(&runPixels));
        ends[0] = draw(a, false), ends[1] = draw(b, true);
        ends[2] = draw(c, false), ends[3] = draw(d, true);
    }
    // Fewer device calls are expected from PolylineTo, with identical segments, pixels and end
    // position.
    EXPECT_LT(runs.Calls().size(), one.Calls().size()) << runs.Dump();
    const auto expected = Segments(one), got = Segments(runs);
    ASSERT_EQ(got.size(), expected.size()) << runs.Dump();
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_TRUE(
            got[i].first.x == expected[i].first.x && got[i].first.y == expected[i].first.y &&
            got[i].second.x == expected[i].second.x && got[i].second.y == expected[i].second.y)
            << "line " << i << "\n"
            << runs.Dump();
    }
    EXPECT_EQ(runPixels.Pixels(), onePixels.Pixels());
    EXPECT_EQ(ends[1], ends[0]);
    EXPECT_EQ(ends[3], ends[2]);
    // The last point (-400, 900) maps to -40 + 40 = 0 and 90 + 30 = 120, so GetCurrentPosition
    // reports device units.
    EXPECT_EQ(ends[1], CPoint(0, 120));
}

// PolylineTo calls the virtual LineTo once for each point, so an override sees every line.
TEST(JoxDCLineTo, PolylineToGoesThroughALineToOfTheContextsOwn) {
    RecordingSurface s;
    Counting dc;
    dc.Attach(platform::CreateSurfaceDC(&s));
    const POINT run[] = {{1, 2}, {3, 4}, {5, 6}};
    dc.PolylineTo(run, 3);
    EXPECT_EQ(dc.lines, 3);
    EXPECT_EQ(s.Count(GdiOp::LineTo), 3);
}

// Without DRAW_PATHS the path calls return 1 and send nothing to the device; with it they pass
// through.
TEST(JoxDCPaths, PathCallsReachTheDeviceOnlyWithDrawModeBitOne) {
    RecordingSurface s;
    SurfaceDC dc(s);
    EXPECT_EQ(dc.BeginPath(), 1);
    EXPECT_EQ(dc.EndPath(), 1);
    EXPECT_EQ(dc.StrokePath(), 1);
    EXPECT_EQ(s.Count(GdiOp::BeginPath), 0);
    dc.SetDrawMode(CJoxDC::DRAW_PATHS);
    EXPECT_TRUE(dc.BeginPath());
    dc.MoveTo(0, 0);
    dc.LineTo(10, 10);
    EXPECT_TRUE(dc.EndPath());
    EXPECT_TRUE(dc.StrokePath());
    EXPECT_EQ(s.Count(GdiOp::BeginPath), 1);
    EXPECT_EQ(s.Count(GdiOp::StrokePath), 1);
    // A stroke without a path fails at the device.
    EXPECT_FALSE(dc.StrokePath());
}

// A new context has draw mode 0, 640 by 480 extents and draw count 1. SetDrawOption(1, bits) sets
// bits and SetDrawOption(0, bits) clears them, so 0x140 less 0x40 leaves 0x100. GetDrawOption
// masks the options with its argument.
TEST(JoxDCState, InitialValuesAndOptionBits) {
    CJoxDC dc;
    EXPECT_EQ(dc.GetDrawMode(), 0);
    EXPECT_EQ(dc.GetViewportExt(), CSize(640, 480));
    EXPECT_EQ(dc.GetWindowExt(), CSize(640, 480));
    EXPECT_EQ(dc.GetDrawCount(), 1);
    EXPECT_EQ(CJoxDC::DefaultBackColour(), 0x7D7D7Du);
    EXPECT_EQ(CJoxDC::XorPenColour(), 0xC0C0C0u);
    dc.SetDrawOption(1, 0x140);
    dc.SetDrawOption(0, 0x40);
    EXPECT_EQ(dc.GetDrawOptions(), 0x100);
    EXPECT_EQ(dc.GetDrawOption(0x140), 0x100);
    // Both level calls return the new level.
    EXPECT_EQ(dc.IncLevelCount(), 1);
    EXPECT_EQ(dc.IncLevelCount(), 2);
    EXPECT_EQ(dc.DecLevelCount(), 1);
    EXPECT_TRUE(dc.IsKindOf(RUNTIME_CLASS(CDC)));
}

// The focus rectangle is drawn in device units with a grey XOR alternate pen, with each side
// starting on an even coordinate sum. That is why the first MoveTo for (1, 2, 10, 10) lands on (2,
// 2).
TEST(JoxDCFocusRect, StartsOnEvenParityAndRestoresTheState) {
    RecordingSurface s;
    SurfaceDC dc(s);
    dc.SetMapMode(1);
    dc.SetViewportOrg(1000, 1000); // device coordinates: the own mapping is not used
    CRect r(1, 2, 10, 10);
    dc.DrawFocusRect(&r);
    ASSERT_FALSE(s.Calls().empty());
    const auto& first = s.Calls()[0];
    EXPECT_EQ(first.op, GdiOp::MoveTo);
    EXPECT_EQ(first.pts[0].x, 2);
    EXPECT_EQ(first.pts[0].y, 2);
    auto lines = s.Calls(GdiOp::LineTo);
    ASSERT_EQ(lines.size(), 4u) << s.Dump();
    for (const auto& l : lines) {
        EXPECT_EQ(l.rop, R2_XORPEN);
        EXPECT_EQ(l.penStyle & PS_STYLE_MASK, PS_ALTERNATE);
        EXPECT_EQ(l.penColour, 0xC0C0C0u);
        EXPECT_EQ(l.bkMode, TRANSPARENT);
    }
    // (10 + 2) is even: the right side starts at the corner; (10 + 10) even; (1 + 10) odd.
    EXPECT_EQ(s.Count(GdiOp::MoveTo), 2);
    EXPECT_EQ(s.Calls(GdiOp::MoveTo)[1].pts[0].x, 1);
    EXPECT_EQ(s.Calls(GdiOp::MoveTo)[1].pts[0].y, 9);
    // Afterwards the raster operation, background mode and pen are back to their earlier values.
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetCurrentPen()->m_hObject, GetStockObject(BLACK_PEN));
}

// XOR drawing twice restores every pixel, including for rectangles partly off the surface and one
// just a pixel wide.
TEST(JoxDCFocusRect, DrawnTwiceTheScreenIsUnchanged) {
    RasterSurface s(40, 40);
    SurfaceDC dc(s);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            SetPixel(dc.m_hDC, x, y, RGB(BYTE(x * 6), BYTE(y * 6), 90));
    auto before = s.Pixels();
    const CRect rects[] = {{1, 2, 10, 10}, {0, 0, 39, 39}, {-3, -5, 20, 17}, {5, 6, 6, 30}};
    for (const CRect& r : rects) {
        dc.DrawFocusRect(&r);
        EXPECT_NE(s.Pixels(), before);
        dc.DrawFocusRect(&r);
        EXPECT_EQ(s.Pixels(), before) << r.left << "," << r.top;
    }
}

// A row of ten 24-bit pixels takes 30 bytes, padded to 32 for 4-byte row alignment. A zero width
// gives null.
TEST(JoxDCBitmap, CreateBitmapHandleGivesA24BitSectionOrNull) {
    RecordingSurface s;
    SurfaceDC dc(s);
    HBITMAP bmp = dc.CreateBitmapHandle(10, 7);
    ASSERT_NE(bmp, nullptr);
    BITMAP bm{};
    GetObjectW(bmp, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 24);
    EXPECT_EQ(bm.bmWidthBytes, 32);
    DeleteObject(bmp);
    EXPECT_EQ(dc.CreateBitmapHandle(0, 7), nullptr);
}

// Draws a page, a triangle, a Bezier curve, an XOR ellipse and a focus rectangle into a PNG in the
// test binary folder. It then checks that the triangle's base has the blue pen colour.
TEST(JoxDCPicture, WritesAPngOfASmallDrawing) {
    RasterSurface s(320, 240, RGB(125, 125, 125));
    SurfaceDC dc(s);
    CRect device(0, 0, 320, 240);
    CWindow doc(0, 0, 100000, 75000); // 10 cm by 7.5 cm in micrometres
    dc.ZoomExtents(device, doc);
    CBrush white(RGB(255, 255, 255));
    CRect page(0, 75000, 100000, 0);
    dc.FillRect(&page, &white);
    CPen blue(PS_SOLID, 2, RGB(0, 0, 200));
    CPen* old = dc.SelectObject(&blue);
    dc.MoveTo(10000, 10000);
    dc.LineTo(90000, 10000);
    dc.LineTo(50000, 65000);
    dc.LineTo(10000, 10000);
    POINT curve[4] = {{10000, 40000}, {30000, 80000}, {70000, 0}, {90000, 40000}};
    dc.PolyBezier(curve, 4);
    dc.SelectObject(old);
    CPen xorPen(PS_SOLID, 0, CJoxDC::XorPenColour());
    dc.SelectObject(&xorPen);
    dc.SetROP2(R2_XORPEN);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Ellipse(30000, 50000, 70000, 20000);
    dc.SelectStockObject(BLACK_PEN);
    CRect focus(20, 20, 120, 80);
    dc.DrawFocusRect(&focus);
    std::string path = std::string(TEST_BINARY_DIR) + "/jox_dc_drawing.png";
    ASSERT_TRUE(s.SavePng(path));
    // The triangle's base runs along device y of data y = 10000.
    CPoint base(50000, 10000);
    dc.LPtoDP(base);
    EXPECT_EQ(s.Pixel(base.x, base.y), RGB(0, 0, 200));
}

// Each distinct pen key (style, width and colour) and each brush colour gets one object, returned
// again whatever other keys were asked for in between.
TEST(JoxDCKept, PensAndBrushesAreOnePerKeyWhateverCameBetween) {
    RecordingSurface s;
    SurfaceDC dc(s);
    struct PenCase {
        int style, width;
        COLORREF colour;
    };
    const PenCase pens[] = {{PS_SOLID, 0, RGB(1, 2, 3)}, {PS_SOLID, 0, RGB(1, 2, 4)},
                            {PS_DASH, 0, RGB(1, 2, 3)},  {PS_SOLID, 2, RGB(1, 2, 3)},
                            {PS_SOLID, 0, RGB(1, 2, 3)}, {PS_DASH, 0, RGB(1, 2, 3)}};
    std::vector<CPen*> got;
    for (const PenCase& p : pens) {
        got.push_back(dc.KeptPen(p.style, p.width, p.colour));
        ASSERT_NE(got.back(), nullptr);
        EXPECT_EQ(dc.KeptPen(p.style, p.width, p.colour), got.back()); // asked again at once
        LOGPEN lp{};
        ASSERT_TRUE(got.back()->GetLogPen(&lp));
        EXPECT_EQ(lp.lopnColor, p.colour);
        EXPECT_EQ(int(lp.lopnStyle), p.style);
    }
    EXPECT_EQ(got[4], got[0]);
    EXPECT_EQ(got[5], got[2]);
    // The first four pens each differ from the others in one key, so all four must be distinct
    // objects.
    for (size_t i = 0; i < 4; ++i)
        for (size_t k = i + 1; k < 4; ++k)
            EXPECT_NE(got[i], got[k]) << i << " " << k;
    // Two colours in turn, a third between, and back: each answer is the colour's own brush.
    const COLORREF order[] = {RGB(255, 0, 0), RGB(0, 0, 255), RGB(255, 0, 0),
                              RGB(0, 0, 255), RGB(0, 255, 0), RGB(255, 0, 0),
                              RGB(0, 255, 0), RGB(0, 0, 255), RGB(0, 0, 255)};
    std::map<COLORREF, CBrush*> first;
    for (COLORREF c : order) {
        CBrush* b = dc.KeptBrush(c);
        ASSERT_NE(b, nullptr);
        LOGBRUSH lb{};
        ASSERT_TRUE(b->GetLogBrush(&lb));
        EXPECT_EQ(lb.lbColor, c);
        // emplace keeps the first brush seen for each colour, and every later answer must be that
        // same brush.
        EXPECT_EQ(first.emplace(c, b).first->second, b);
    }
    EXPECT_EQ(first.size(), 3u);
}

// A path of moves, short and long lines, lines beyond 16 bits and a curve, drawn three ways.
struct PathStep {
    BYTE type;
    POINT pts[3];
};
const PathStep kPath[] = {
    {PT_MOVETO, {{1000, 1000}}},
    {PT_LINETO, {{1500, 1200}}},
    {PT_BEZIERTO, {{1800, 1300}, {2100, -400}, {2500, 900}}},
    {PT_LINETO, {{90000, -3000}}},
    {PT_LINETO, {{90010, -3000}}},
    {PT_LINETO, {{900000, 0}}},
    {PT_LINETO, {{910000, 0}}},
    {PT_MOVETO, {{-400, 900}}},
    {PT_BEZIERTO, {{-300, 950}, {-200, 1000}, {-100, 900}}},
    {PT_LINETO, {{200, 300}}},
};

enum class PathWay { kCalls, kPolyDraw, kOutline };

// Draws kPath by separate calls, by one PolyDraw built from the steps, or through an Outline, and
// returns the current position afterwards.
CPoint DrawPath(CJoxDC& dc, PathWay way) {
    std::vector<POINT> pts;
    std::vector<BYTE> types;
    CJoxDC::Outline* outline = nullptr;
    std::optional<CJoxDC::Outline> kept;
    if (way == PathWay::kOutline)
        outline = &kept.emplace(&dc);
    for (const PathStep& s : kPath) {
        // Curve steps hold three points and the others one, and PolyDraw needs the step's type
        // repeated for each point.
        const int n = s.type == PT_BEZIERTO ? 3 : 1;
        if (way == PathWay::kPolyDraw) {
            pts.insert(pts.end(), s.pts, s.pts + n);
            types.insert(types.end(), size_t(n), s.type);
        } else if (outline) {
            if (s.type == PT_MOVETO)
                outline->MoveTo(s.pts[0]);
            else if (s.type == PT_LINETO)
                outline->LineTo(s.pts[0]);
            else
                outline->CurveTo(s.pts[0], s.pts[1], s.pts[2]);
        } else if (s.type == PT_MOVETO) {
            dc.MoveTo(s.pts[0]);
        } else if (s.type == PT_LINETO) {
            dc.LineTo(s.pts[0]);
        } else {
            dc.PolyBezierTo(s.pts, 3);
        }
    }
    if (way == PathWay::kPolyDraw)
        dc.PolyDraw(pts.data(), types.data(), int(pts.size()));
    // Ending the Outline draws what it still holds, so this has to come before GetCurrentPosition.
    kept.reset();
    return dc.GetCurrentPosition();
}

TEST(JoxDCPolyDraw, PolyDrawAndOutlineDrawWhatTheSeparateCallsDraw) {
    struct Mapping {
        const char* name;
        int mode;
        CSize window, viewport;
        CPoint origin;
    };
    // The mappings are off, reducing, flipped and enlarging, so rounding and the 16-bit handling
    // are compared at several scales.
    const Mapping mappings[] = {
        {"off", 0, {1, 1}, {1, 1}, {0, 0}},
        {"1:10", 1, {10000, 10000}, {1000, 1000}, {40, 30}},
        {"flipped 1:7", 1, {7000, 7000}, {1000, -1000}, {-25, 180}},
        {"3:1", 1, {1000, 1000}, {3000, 3000}, {7, 9}},
    };
    for (const Mapping& m : mappings) {
        auto setUp = [&](CJoxDC& dc) {
            dc.SetMapMode(m.mode);
            dc.SetWindowExt(m.window.cx, m.window.cy);
            dc.SetViewportExt(m.viewport.cx, m.viewport.cy);
            dc.SetViewportOrg(m.origin.x, m.origin.y);
            dc.MoveTo(3, 4);
        };
        RecordingSurface calls;
        RasterSurface callPixels(300, 300);
        SurfaceDC a(calls), b(callPixels);
        setUp(a), setUp(b);
        const CPoint end = DrawPath(a, PathWay::kCalls);
        DrawPath(b, PathWay::kCalls);
        for (PathWay way : {PathWay::kPolyDraw, PathWay::kOutline}) {
            RecordingSurface got;
            RasterSurface gotPixels(300, 300);
            SurfaceDC c(got), d(gotPixels);
            setUp(c), setUp(d);
            // The batched route must reach the same end position and make the same device calls
            // with the same points and pixels.
            EXPECT_EQ(DrawPath(c, way), end) << m.name;
            DrawPath(d, way);
            ASSERT_EQ(got.Calls().size(), calls.Calls().size()) << m.name << "\n" << got.Dump();
            for (size_t i = 0; i < got.Calls().size(); ++i) {
                const auto &x = got.Calls()[i], &y = calls.Calls()[i];
                EXPECT_EQ(x.op, y.op) << m.name << " call " << i;
                ASSERT_EQ(x.pts.size(), y.pts.size()) << m.name << " call " << i;
                for (size_t k = 0; k < x.pts.size(); ++k)
                    EXPECT_TRUE(x.pts[k].x == y.pts[k].x && x.pts[k].y == y.pts[k].y)
                        << m.name << " call " << i << " point " << k << "\n"
                        << got.Dump();
            }
            EXPECT_EQ(gotPixels.Pixels(), callPixels.Pixels()) << m.name;
        }
    }
}

// An Outline holds its lines until Flush or its normal end. Leaving by an exception discards what
// was held since the last flush, so only the first line reaches the device and the position stays
// at (3, 4).
TEST(JoxDCPolyDraw, AnOutlineEndedByAnExceptionDrawsNothingSinceItsLastFlush) {
    RecordingSurface s;
    SurfaceDC dc(s);
    try {
        CJoxDC::Outline outline(&dc);
        outline.MoveTo(POINT{1, 2});
        outline.LineTo(POINT{3, 4});
        outline.Flush();
        // A line long enough to go in pieces goes only at a flush too.
        outline.LineTo(POINT{30000, 4});
        outline.LineTo(POINT{5, 6});
        throw std::runtime_error("segments out of range");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(s.Count(GdiOp::LineTo), 1) << s.Dump();
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(3, 4));
}

// Lines from an Outline go through the virtual LineTo, twice here, while the curve reaches the
// device as one PolyBezierTo.
TEST(JoxDCPolyDraw, AnOutlineGoesThroughALineToOfTheContextsOwn) {
    RecordingSurface s;
    Counting dc;
    dc.Attach(platform::CreateSurfaceDC(&s));
    {
        CJoxDC::Outline outline(&dc);
        outline.MoveTo(POINT{1, 2});
        outline.LineTo(POINT{3, 4});
        outline.CurveTo(POINT{5, 6}, POINT{7, 8}, POINT{9, 10});
        outline.LineTo(POINT{11, 12});
    }
    EXPECT_EQ(dc.lines, 2);
    EXPECT_EQ(s.Count(GdiOp::LineTo), 2);
    EXPECT_EQ(s.Count(GdiOp::PolyBezierTo), 1);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(11, 12));
}

} // namespace
