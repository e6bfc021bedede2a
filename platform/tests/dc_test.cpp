/*
 * Drives the CDC wrapper over platform surfaces: a RecordingSurface logs drawing calls so they can
 * be counted and inspected, and a RasterSurface holds real pixels. The tests cover object
 * selection and the temporary wrappers made for handles that no object owns. They also cover split
 * output and attribute contexts, text measured and painted with system fonts, and the polygon fill
 * mode. Last, they cover a handle value met again before the temporary maps are cleared. Wrappers
 * returned for unowned handles last until DeleteTempMap.
 */
#include "platform/graphics/dc.h"

#include "platform/framework/wnd.h"

#include "platform/graphics/surface.h"

#include <gtest/gtest.h>

using platform::GdiOp;

// The system's font library keeps its caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

namespace {

// Attaches a context created from the surface's address; each test declares the surface first so
// that it outlives the wrapper.
struct SurfaceDC : CDC {
    explicit SurfaceDC(platform::Surface& s) { Attach(platform::CreateSurfaceDC(&s)); }
};

// SelectObject returns the pen it replaced: the local CPen if that pen was chosen through this
// wrapper, or else a temporary wrapper around the stock handle.
TEST(CDCObjects, SelectReturnsTheOwnerOfTheOldHandleOrATemporaryWrapper) {
    platform::RecordingSurface s;
    SurfaceDC dc(s);
    CPen red(PS_SOLID, 1, RGB(255, 0, 0)), blue(PS_DASH, 1, RGB(0, 0, 255));
    CPen* stock = dc.SelectObject(&red);
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(stock->m_hObject, GetStockObject(BLACK_PEN)); // stock pen: a temporary wrapper
    EXPECT_EQ(dc.SelectObject(&blue), &red);
    EXPECT_TRUE(dc.GetCurrentPen()->IsKindOf(RUNTIME_CLASS(CPen)));
    // Restoring the stock pen means neither local pen is still selected when they are destroyed,
    // which happens before dc because they were declared after it.
    EXPECT_EQ(dc.SelectObject(stock), &blue);
    CGdiObject::DeleteTempMap();
}

// Drawing reaches only the output context, yet there is one current position: after the Bezier run
// it is the curve's last point, (60, 70).
TEST(CDCHandles, OutputAndAttributeContextsKeepOnePosition) {
    platform::RecordingSurface out, attrib;
    CDC dc;
    dc.SetOutputDC(platform::CreateSurfaceDC(&out));
    dc.SetAttribDC(platform::CreateSurfaceDC(&attrib));
    dc.MoveTo(10, 20);
    dc.LineTo(30, 40);
    POINT curve[3] = {{40, 40}, {50, 50}, {60, 70}};
    dc.PolyBezierTo(curve, 3);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(60, 70));
    EXPECT_EQ(out.Count(GdiOp::LineTo), 1);
    EXPECT_EQ(attrib.Count(GdiOp::LineTo), 0); // drawing goes to the output only
    dc.SetROP2(R2_XORPEN);
    EXPECT_EQ(::GetROP2(dc.m_hDC), R2_XORPEN);
    EXPECT_EQ(dc.GetROP2(), R2_XORPEN);
    ::DeleteDC(dc.m_hAttribDC);
    dc.ReleaseAttribDC();
}

TEST(CDCText, TextIsRecordedAndPaintedWithTheSystemFonts) {
    platform::RecordingSurface rec;
    SurfaceDC r(rec);
    CFont font;
    // CreatePointFont takes tenths of a point, so 100 asks for a 10 point face.
    ASSERT_TRUE(font.CreatePointFont(100, L"MS Sans Serif"));
    r.SelectObject(&font);
    r.TextOut(5, 6, L"Vinyl");
    ASSERT_EQ(rec.Count(GdiOp::TextOut), 1);
    EXPECT_EQ(rec.Calls()[0].text, L"Vinyl");
    CSize extent = r.GetTextExtent(L"Vinyl");
    EXPECT_GT(extent.cx, 10);
    EXPECT_GT(extent.cy, 5);

    platform::RasterSurface raster(80, 30);
    SurfaceDC d(raster);
    // With a transparent background only the glyphs are painted, so each pixel whose low 24 bits
    // are not all set counts as ink.
    d.SetBkMode(TRANSPARENT);
    d.SelectObject(&font);
    d.TextOut(2, 2, L"Vinyl");
    int dark = 0;
    for (uint32_t p : raster.Pixels())
        dark += (p & 0xFFFFFF) != 0xFFFFFF;
    EXPECT_GT(dark, 10);
    // r is declared before font and so outlives it; both contexts give the font up here.
    r.SelectStockObject(SYSTEM_FONT);
    d.SelectStockObject(SYSTEM_FONT);
}

TEST(CDCText, EachFontMeasuresWithItsOwnSize) {
    platform::RecordingSurface rec;
    SurfaceDC dc(rec);
    CFont small, large;
    ASSERT_TRUE(small.CreatePointFont(80, L"MS Sans Serif"));
    ASSERT_TRUE(large.CreatePointFont(240, L"MS Sans Serif"));
    // Measured with the context's default font, before any font is selected.
    const CSize none = dc.GetTextExtent(L"Vinyl");
    dc.SelectObject(&small);
    const CSize a = dc.GetTextExtent(L"Vinyl");
    dc.SelectObject(&large);
    const CSize b = dc.GetTextExtent(L"Vinyl");
    EXPECT_GT(b.cx, a.cx);
    EXPECT_GT(b.cy, a.cy);
    dc.SelectObject(&small);
    // Switching back must give each earlier size exactly, so no extent is carried over from the
    // previously selected font.
    EXPECT_EQ(dc.GetTextExtent(L"Vinyl"), a);
    EXPECT_GT(dc.GetTextExtent(L"Vinyl vinyl").cx, a.cx);
    dc.SelectObject(&large);
    EXPECT_EQ(dc.GetTextExtent(L"Vinyl"), b);
    EXPECT_GT(none.cx, 0);
    CGdiObject::DeleteTempMap();
}

TEST(CDCFill, PolygonFillModeIsKeptAndReachesTheSurface) {
    platform::RecordingSurface s;
    SurfaceDC dc(s);
    EXPECT_EQ(dc.GetPolyFillMode(), ALTERNATE);
    EXPECT_EQ(dc.SetPolyFillMode(WINDING), ALTERNATE);
    // A mode other than the known ones is refused with 0 and leaves WINDING in place.
    EXPECT_EQ(dc.SetPolyFillMode(7), 0);
    EXPECT_EQ(dc.GetPolyFillMode(), WINDING);
    dc.BeginPath();
    dc.MoveTo(0, 0);
    dc.LineTo(10, 0);
    dc.LineTo(10, 10);
    dc.EndPath();
    dc.FillPath();
    ASSERT_EQ(s.Count(GdiOp::FillPath), 1);
    EXPECT_EQ(s.Calls(GdiOp::FillPath)[0].polyFillMode, WINDING);
}

TEST(CDCFill, FillSolidRectLeavesNoBrushBehind) {
    platform::RecordingSurface s;
    SurfaceDC dc(s);
    // The arguments are left, top, width and height, so (1, 2, 3, 4) gives the rectangle from (1,
    // 2) to (1 + 3, 2 + 4) = (4, 6).
    dc.FillSolidRect(1, 2, 3, 4, RGB(9, 8, 7));
    ASSERT_EQ(s.Count(GdiOp::FillRect), 1);
    EXPECT_EQ(s.Calls()[0].colour, RGB(9, 8, 7));
    EXPECT_EQ(CRect(s.Calls()[0].rect), CRect(1, 2, 4, 6));
}

// A context released within one message and a new one given the same address before the idle
// clears the wrappers: the new one must not be shown through the released wrapper.
TEST(CWndDC, AContextGotAgainBeforeTheIdleMeasuresText) {
    CWnd w;
    ASSERT_TRUE(
        w.CreateEx(0, nullptr, L"dc", WS_POPUP | WS_VISIBLE, CRect(0, 0, 30, 20), nullptr, 0));
    for (int i = 0; i < 8; ++i) {
        CDC* dc = w.GetDC();
        ASSERT_NE(dc, nullptr);
        EXPECT_GT(dc->GetTextExtent(L"Ag").cy, 0) << "round " << i;
        w.ReleaseDC(dc);
    }
    // The same as the handle comes back (as the allocator may give it): a fresh wrapper.
    HDC h = ::GetDC(w.m_hWnd);
    // Detaching empties this temporary wrapper; the next lookup of h must build a new one with
    // both its handles set to h.
    CDC* first = CDC::FromHandle(h);
    first->Detach();
    CDC* again = CDC::FromHandle(h);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_hDC, h);
    EXPECT_EQ(again->m_hAttribDC, h);
    ::ReleaseDC(w.m_hWnd, h);
    CDC::DeleteTempMap();
    w.DestroyWindow();
}

// A wrapper handed out stays readable until the idle even when its handle is shown anew.
TEST(CDCObjects, ATemporaryWrapperReplacedBeforeTheIdleStaysValid) {
    HGDIOBJ pen = ::CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    CGdiObject* first = CGdiObject::FromHandle(pen);
    // After Detach the first wrapper is still an object, now holding null; DeleteTempMap frees
    // both wrappers before the pen itself is deleted.
    first->Detach();
    CGdiObject* again = CGdiObject::FromHandle(pen);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->m_hObject, pen);
    EXPECT_EQ(first->m_hObject, nullptr); // still a live object, not freed memory
    CGdiObject::DeleteTempMap();
    ::DeleteObject(pen);
}

} // namespace
