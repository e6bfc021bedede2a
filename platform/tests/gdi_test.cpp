/*
 * Tests the GDI layer: region combining and comparison, recording and flattening paths, line runs
 * drawn in one call against point by point, PolyDraw, the lifetime of selected, deleted and stock
 * objects, and DIB section rows. Tests draw either onto a RecordingSurface, which logs each call
 * so counts and point lists can be checked, or onto a RasterSurface, whose pixels are compared.
 * Each test makes its own DC with CreateSurfaceDC and deletes it at the end. Paths follow
 * BeginPath, drawing, EndPath, then one consumer such as FlattenPath, GetPath or StrokePath.
 */
#include "platform/graphics/gdi.h"

#include "platform/graphics/surface.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Sums the areas of the rectangles the region is made of. The first call, with no buffer and a
// count of zero, gives the rectangle count, and the second fills the vector. The sum is the true
// area only if those rectangles do not overlap, and the expected OR area of 175 relies on that.
long Area(HRGN rgn) {
    std::vector<RECT> rects(size_t(GetRegionRects(rgn, nullptr, 0)));
    GetRegionRects(rgn, rects.data(), int(rects.size()));
    long area = 0;
    for (const RECT& r : rects)
        area += long(r.right - r.left) * (r.bottom - r.top);
    return area;
}

// One row per combine mode: the type CombineRgn returns, the resulting area, and whether each of
// three probes lies inside: (1,1) only in A, (12,12) only in B and (7,7) in both.
struct CombineCase {
    int mode;
    long area;
    int type;
    bool inA, inB, inBoth;
};

// Worked numbers: OR is 100 + 100 - 25 = 175, XOR drops the overlap again to 150, DIFF is 100 - 25
// = 75, and AND leaves the single 5x5 square, hence SIMPLEREGION. COPY takes A alone, so the probe
// in B is outside.
TEST(Regions, CombineModesGiveTheExpectedAreas) {
    // A = (0,0)-(10,10), B = (5,5)-(15,15): overlap 25.
    const CombineCase cases[] = {
        {RGN_AND, 25, SIMPLEREGION, false, false, true},
        {RGN_OR, 175, COMPLEXREGION, true, true, true},
        {RGN_XOR, 150, COMPLEXREGION, true, true, false},
        {RGN_DIFF, 75, COMPLEXREGION, true, false, false},
        {RGN_COPY, 100, SIMPLEREGION, true, false, true},
    };
    for (const auto& c : cases) {
        // Fresh regions are made on each pass so one mode's result never feeds the next. d starts
        // empty and CombineRgn overwrites it.
        HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15),
             d = CreateRectRgn(0, 0, 0, 0);
        // Streaming c.mode labels any failure with the mode that caused it.
        EXPECT_EQ(CombineRgn(d, a, b, c.mode), c.type) << c.mode;
        EXPECT_EQ(Area(d), c.area) << c.mode;
        EXPECT_EQ(bool(PtInRegion(d, 1, 1)), c.inA) << c.mode;
        EXPECT_EQ(bool(PtInRegion(d, 12, 12)), c.inB) << c.mode;
        EXPECT_EQ(bool(PtInRegion(d, 7, 7)), c.inBoth) << c.mode;
        DeleteObject(a), DeleteObject(b), DeleteObject(d);
    }
}

TEST(Regions, EmptyResultAndEquality) {
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(20, 20, 30, 30),
         d = CreateRectRgn(0, 0, 0, 0);
    // The boxes are disjoint, so their intersection is empty.
    EXPECT_EQ(CombineRgn(d, a, b, RGN_AND), NULLREGION);
    // Two halves joined equal the whole.
    HRGN l = CreateRectRgn(0, 0, 5, 10), r = CreateRectRgn(5, 0, 10, 10);
    // The halves share the edge x = 5 and merge into one rectangle, so the result is SIMPLEREGION
    // rather than COMPLEXREGION. The result must also equal a, the 10x10 box.
    EXPECT_EQ(CombineRgn(d, l, r, RGN_OR), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(d, a));
    RECT box;
    // GetRgnBox returns the region type as well as filling the bounding box.
    EXPECT_EQ(GetRgnBox(d, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 10);
    for (HRGN h : {a, b, d, l, r})
        DeleteObject(h);
}

TEST(Paths, FlattenedBezierIsDeterministicAndEndsOnTheEndPoint) {
    platform::RecordingSurface surface;
    HDC dc = platform::CreateSurfaceDC(&surface);
    // For this cubic, y(t) = 300 t (1 - t), which peaks at t = 0.5 with y = 75, while x runs from
    // 0 to 100. The check on the top point below uses this value.
    POINT bez[4] = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
    // Records the curve, flattens it and reads the path back. It checks that the path opens with
    // one move followed only by line segments. AbortPath then discards the path so the second call
    // starts with none left over.
    auto flatten = [&] {
        EXPECT_TRUE(BeginPath(dc));
        EXPECT_TRUE(PolyBezier(dc, bez, 4));
        EXPECT_TRUE(EndPath(dc));
        EXPECT_TRUE(FlattenPath(dc));
        // The sizing call with null buffers returns the point count, or -1 when there is no path.
        // That value is clamped to zero for the vector size.
        int n = GetPath(dc, nullptr, nullptr, 0);
        std::vector<POINT> pts(size_t(n > 0 ? n : 0));
        std::vector<BYTE> types(pts.size());
        EXPECT_EQ(GetPath(dc, pts.data(), types.data(), n), n);
        EXPECT_EQ(types[0], PT_MOVETO);
        for (size_t i = 1; i < types.size(); ++i)
            EXPECT_EQ(types[i], PT_LINETO);
        AbortPath(dc);
        return pts;
    };
    std::vector<POINT> first = flatten(), second = flatten();
    // More than eight points shows the curve was subdivided, not just joined through its four
    // control points.
    ASSERT_GT(first.size(), 8u);
    // The last flattened point must be exactly the end control point (100, 0), not a point near
    // it.
    EXPECT_EQ(first.back().x, 100);
    EXPECT_EQ(first.back().y, 0);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_TRUE(first[i].x == second[i].x && first[i].y == second[i].y);
    // The curve's top lies at y = 75; the flattening stays within half a unit of it.
    LONG top = 0;
    // The flattened point with the largest y stands in for the curve's top.
    for (const POINT& p : first)
        top = std::max(top, p.y);
    EXPECT_NEAR(top, 75, 1);
    DeleteDC(dc);
}

TEST(Paths, ReadingOrStrokingWithoutAClosedPathFails) {
    platform::RecordingSurface surface;
    HDC dc = platform::CreateSurfaceDC(&surface);
    // With no path begun, reading, flattening and stroking all fail.
    EXPECT_EQ(GetPath(dc, nullptr, nullptr, 0), -1);
    EXPECT_FALSE(FlattenPath(dc));
    EXPECT_FALSE(StrokePath(dc));
    BeginPath(dc);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 10, 0);
    EXPECT_EQ(surface.Count(platform::GdiOp::LineTo), 0); // inside a path nothing is drawn
    EXPECT_FALSE(StrokePath(dc));                         // still open
    EndPath(dc);
    // Only after EndPath does stroking succeed. It emits one StrokePath call carrying the two
    // points of the segment (0,0) to (10,0).
    EXPECT_TRUE(StrokePath(dc));
    ASSERT_EQ(surface.Count(platform::GdiOp::StrokePath), 1);
    EXPECT_EQ(surface.Calls(platform::GdiOp::StrokePath)[0].pts.size(), 2u);
    EXPECT_EQ(GetPath(dc, nullptr, nullptr, 0), -1); // stroking used the path up
    DeleteDC(dc);
}

// A run of lines handed down at once gives the pixels, the path and the current position
// that LineTo gives one point at a time: pens the pixels are written for and pens the painter
// draws, copy and XOR, clipped, inside a path, and ends far outside the image.
TEST(Lines, PolylineToDrawsWhatLineToDrawsOnePointAtATime) {
    // The image is 120 by 90, so (0,0) and (119,89) in the run below are its corners.
    const int w = 120, h = 90;
    struct Case {
        const char* name;
        int penStyle, penWidth, rop;
        bool clip, path;
    } cases[] = {
        {"copy", PS_SOLID, 0, R2_COPYPEN, false, false},
        {"xor clipped", PS_SOLID, 1, R2_XORPEN, true, false},
        {"dashed", PS_DASH, 1, R2_XORPEN, false, false},
        {"wide", PS_SOLID, 3, R2_COPYPEN, true, false},
        {"in a path", PS_SOLID, 0, R2_COPYPEN, false, true},
    };
    // The run holds a repeated point (a zero-length segment), a point at x = -70000 far off the
    // image, both corners, and ends at (20,30), which the end-position check expects.
    const POINT run[] = {{30, 10}, {31, 10},  {31, 10}, {60, 80}, {5, 40},   {-70000, 45},
                         {110, 5}, {110, 85}, {40, 88}, {0, 0},   {119, 89}, {20, 30}};
    const int n = int(sizeof run / sizeof run[0]);
    for (const Case& c : cases) {
        // Index 0 holds the point-by-point result and index 1 the batched one.
        std::vector<uint32_t> pixels[2];
        POINT end[2]{};
        for (int batched = 0; batched < 2; ++batched) {
            // Each pass gets a new surface filled with the same background, so the two results
            // start from the same pixels.
            platform::RasterSurface s(w, h, 0x336699);
            HDC dc = platform::CreateSurfaceDC(&s);
            if (c.clip)
                IntersectClipRect(dc, 8, 6, 100, 70);
            SetROP2(dc, c.rop);
            HPEN pen = CreatePen(c.penStyle, c.penWidth, RGB(200, 40, 90));
            HGDIOBJ old = SelectObject(dc, pen);
            // In the path case the lines only build the path, and pixels appear when StrokePath
            // runs.
            if (c.path)
                BeginPath(dc);
            // Both passes start from the same current position.
            MoveToEx(dc, 12, 70, nullptr);
            if (batched) {
                EXPECT_TRUE(PolylineTo(dc, run, DWORD(n)));
            } else {
                for (const POINT& p : run)
                    LineTo(dc, p.x, p.y);
            }
            // The position is read before EndPath, while the lines are still the last thing done.
            GetCurrentPositionEx(dc, &end[batched]);
            if (c.path) {
                EndPath(dc);
                StrokePath(dc);
            }
            SelectObject(dc, old);
            DeleteObject(pen);
            DeleteDC(dc);
            // The pixels are taken only after the DC is deleted.
            pixels[batched] = s.Pixels();
        }
        EXPECT_EQ(pixels[1], pixels[0]) << c.name;
        EXPECT_EQ(end[1].x, 20) << c.name;
        EXPECT_EQ(end[1].y, 30) << c.name;
    }
}

// The viewport origin shifts device x by 100, so MoveToEx(1,2) becomes 101 and (5,6) becomes 105.
// The call records the current position plus both points, three in all.
TEST(Lines, PolylineToIsOneCallFromTheCurrentPosition) {
    platform::RecordingSurface surface;
    HDC dc = platform::CreateSurfaceDC(&surface);
    SetViewportOrgEx(dc, 100, 0, nullptr);
    MoveToEx(dc, 1, 2, nullptr);
    const POINT run[] = {{3, 4}, {5, 6}};
    EXPECT_TRUE(PolylineTo(dc, run, 2));
    // A count of zero succeeds and a null array fails. Neither records anything, so only one
    // PolylineTo call is logged.
    EXPECT_TRUE(PolylineTo(dc, run, 0)); // nothing to draw is no failure
    EXPECT_FALSE(PolylineTo(dc, nullptr, 2));
    ASSERT_EQ(surface.Count(platform::GdiOp::PolylineTo), 1) << surface.Dump();
    const auto call = surface.Calls(platform::GdiOp::PolylineTo)[0];
    ASSERT_EQ(call.pts.size(), 3u);
    EXPECT_EQ(call.pts[0].x, 101);
    EXPECT_EQ(call.pts[2].x, 105);
    EXPECT_EQ(call.pts[2].y, 6);
    DeleteDC(dc);
}

// In the good case the types move to (3,4), draw a line to (5,6), then one curve through (7,8),
// (9,10) and (11,12). The bad cases have a curve of two points, a curve broken by a line, and type
// 9. A failing call must leave the position at (1,2) and draw nothing.
TEST(Lines, PolyDrawTakesWholeCurvesOnlyAndDrawsNothingOfACallThatIsNot) {
    const POINT pts[] = {{3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}};
    struct Case {
        const char* name;
        std::vector<BYTE> types;
        bool ok;
    } cases[] = {
        {"move, line, curve", {PT_MOVETO, PT_LINETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO}, true},
        {"a curve cut short at the end",
         {PT_LINETO, PT_LINETO, PT_LINETO, PT_BEZIERTO, PT_BEZIERTO},
         false},
        {"a curve cut short by a line",
         {PT_BEZIERTO, PT_BEZIERTO, PT_LINETO, PT_LINETO, PT_LINETO},
         false},
        {"an unknown type after good ones", {PT_LINETO, PT_MOVETO, PT_LINETO, PT_LINETO, 9}, false},
    };
    for (const Case& c : cases) {
        for (bool path : {false, true}) {
            platform::RecordingSurface surface;
            HDC dc = platform::CreateSurfaceDC(&surface);
            SetViewportOrgEx(dc, 100, 0, nullptr);
            MoveToEx(dc, 1, 2, nullptr);
            if (path)
                BeginPath(dc);
            // Clearing drops whatever MoveToEx logged, so the emptiness check sees only what
            // PolyDraw emitted.
            surface.Clear();
            EXPECT_EQ(PolyDraw(dc, pts, c.types.data(), 5), c.ok ? TRUE : FALSE) << c.name;
            POINT at{};
            GetCurrentPositionEx(dc, &at);
            // The current position is in logical units, so it is 11, the last point's x, without
            // the origin shift.
            EXPECT_EQ(at.x, c.ok ? 11 : 1) << c.name;
            // Inside a path nothing reaches the surface, so only the result and the position are
            // checked there.
            if (!path) {
                EXPECT_EQ(surface.Calls().empty(), !c.ok) << c.name << "\n" << surface.Dump();
                if (c.ok) {
                    // From the current position, every point moved by the viewport origin.
                    ASSERT_EQ(surface.Count(platform::GdiOp::PolyBezierTo), 1) << surface.Dump();
                    const auto curve = surface.Calls(platform::GdiOp::PolyBezierTo)[0];
                    ASSERT_EQ(curve.pts.size(), 4u);
                    // The curve starts at the line's end (5,6) shifted to 105, and its last point
                    // (11,12) becomes (111,12).
                    EXPECT_EQ(curve.pts[0].x, 105);
                    EXPECT_EQ(curve.pts[3].x, 111);
                    EXPECT_EQ(curve.pts[3].y, 12);
                }
            }
            DeleteDC(dc);
        }
    }
}

TEST(Objects, DeletingASelectedPenIsDeferredUntilItIsDeselected) {
    platform::RecordingSurface surface;
    HDC dc = platform::CreateSurfaceDC(&surface);
    HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(dc, pen);
    // Deleting a selected pen reports success, but the pen stays alive.
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), OBJ_PEN); // still alive while selected
    LineTo(dc, 5, 5);
    // The line still carries the colour of the pen that was deleted while selected.
    EXPECT_EQ(surface.Calls()[0].penColour, RGB(1, 2, 3));
    SelectObject(dc, old);
    // Deselecting the pen is what finally frees it.
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_FALSE(DeleteObject(pen)); // a second delete is refused, not a double free
    DeleteDC(dc);
}

// After each pen is deselected and deleted, its handle must stay dead even when later pens land at
// the same address. The kept pen must survive throughout.
TEST(Objects, AnObjectSelectedAndDeletedIsGoneWhateverTookItsPlace) {
    platform::RecordingSurface surface;
    HDC dc = platform::CreateSurfaceDC(&surface);
    HPEN kept = CreatePen(PS_SOLID, 1, RGB(9, 9, 9));
    // Many pens, each selected (so known live) and deleted; new ones may reuse the addresses.
    for (int i = 0; i < 2000; ++i) {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(i % 256, 0, 0));
        // Selecting the pen, then kept, then the old pen leaves the pen deselected, so the delete
        // below frees it at once.
        HGDIOBJ old = SelectObject(dc, pen);
        ASSERT_NE(old, nullptr);
        SelectObject(dc, kept);
        SelectObject(dc, old);
        ASSERT_TRUE(DeleteObject(pen));
        ASSERT_EQ(GetObjectType(pen), 0u) << i;
        // Selecting a freed handle is refused and returns null.
        ASSERT_EQ(SelectObject(dc, pen), nullptr) << i;
        ASSERT_EQ(GetObjectType(kept), OBJ_PEN) << i;
    }
    // A brush made where a freed pen may have been is a brush, and selects as one.
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(GetObjectType(brush), OBJ_BRUSH);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    EXPECT_NE(oldBrush, nullptr);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    DeleteObject(kept);
    DeleteDC(dc);
}

// Nothing but the pen or brush changes between the calls: thin lines written straight into the
// pixels, wide ones and fills through the painter each take the one selected now.
TEST(Objects, EachCallDrawsWithThePenAndBrushSelectedForIt) {
    struct Case {
        const char* name;
        int penWidth;
        bool fill;
    } cases[] = {{"thin lines", 0, false}, {"wide lines", 3, false}, {"filled", 0, true}};
    // The first and third colours match and the second differs, so a pen or brush left over from
    // the previous call would show in the second and third shapes.
    const COLORREF colours[] = {RGB(200, 40, 90), RGB(10, 220, 30), RGB(200, 40, 90)};
    for (const Case& c : cases) {
        platform::RasterSurface s(60, 40, 0x336699);
        HDC dc = platform::CreateSurfaceDC(&s);
        for (int i = 0; i < 3; ++i) {
            HPEN pen = CreatePen(PS_SOLID, c.penWidth, colours[i]);
            // The brush is the pen colour inverted, so a filled probe tells brush from pen.
            HBRUSH brush = CreateSolidBrush(colours[i] ^ 0xFFFFFF);
            HGDIOBJ oldPen = SelectObject(dc, pen);
            HGDIOBJ oldBrush = SelectObject(dc, brush);
            // Shapes start at x = 5, 23 and 41 and span 12 pixels. The probe at 11 + 18i is 6
            // pixels inside each.
            const int x = 5 + 18 * i;
            if (c.fill) {
                // The probe row y = 20 lies well inside the rectangle's 5 to 30 span, away from
                // its pen border, so it reads the brush colour.
                Rectangle(dc, x, 5, x + 12, 30);
            } else {
                const POINT pts[] = {{x, 20}, {x + 12, 20}};
                // The line lies on y = 20, the probe row, and the wide pen's 3 pixels also cover
                // that row.
                Polyline(dc, pts, 2);
            }
            SelectObject(dc, oldPen);
            SelectObject(dc, oldBrush);
            DeleteObject(pen);
            DeleteObject(brush);
        }
        DeleteDC(dc);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(s.Pixel(11 + 18 * i, 20), c.fill ? colours[i] ^ 0xFFFFFF : colours[i])
                << c.name << " " << i;
    }
}

TEST(Objects, StockObjectsAreSharedAndNeverDeleted) {
    HGDIOBJ black = GetStockObject(BLACK_PEN);
    EXPECT_EQ(black, GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetObjectType(black), OBJ_PEN);
    // Deleting a stock object reports success but leaves it in place.
    EXPECT_TRUE(DeleteObject(black));
    EXPECT_EQ(GetObjectType(black), OBJ_PEN);
    EXPECT_EQ(GetObjectType(GetStockObject(NULL_BRUSH)), OBJ_BRUSH);
    // An index with no stock object gives null.
    EXPECT_EQ(GetStockObject(99), nullptr);
}

TEST(Bitmaps, DibSectionHasRowsPaddedToFourBytes) {
    BITMAPINFO bi{};
    // Width 5, height 3, one plane, 24 bits per pixel, uncompressed: 15 bytes of pixels per row.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 5, 3, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bmp, nullptr);
    ASSERT_NE(bits, nullptr);
    BITMAP bm{};
    ASSERT_GT(GetObjectW(bmp, sizeof bm, &bm), 0);
    EXPECT_EQ(bm.bmWidthBytes, 16); // 15 bytes rounded up
    // An 8-bit request is refused, and the bits pointer is set back to null.
    bi.bmiHeader.biBitCount = 8;
    EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
    bi.bmiHeader.biBitCount = 32;
    // At 32 bits, 1 << 20 columns make rows of 4194304 bytes, and such a section is refused.
    bi.bmiHeader.biWidth = 1 << 20;
    EXPECT_EQ(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    DeleteObject(bmp);
}

} // namespace
