#include "platform/graphics/surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

using platform::GdiOp;
using platform::RasterSurface;
using platform::RecordingSurface;

namespace {

// A surface with a pattern so that XOR mistakes show.
void Pattern(HDC dc, int w, int h) {
    for (int y = 0; y < h; y += 8)
        for (int x = 0; x < w; x += 8) {
            RECT r{x, y, x + 8, y + 8};
            HBRUSH b = CreateSolidBrush(RGB(BYTE(x * 3), BYTE(y * 5), BYTE((x + y) * 7)));
            FillRect(dc, &r, b);
            DeleteObject(b);
        }
}

TEST(RecordingSurface, LogsCallsInDeviceUnitsWithTheirState) {
    RecordingSurface s;
    HDC dc = platform::CreateSurfaceDC(&s);
    SetViewportOrgEx(dc, 100, 200, nullptr);
    HPEN pen = CreatePen(PS_DASH, 1, RGB(10, 20, 30));
    SelectObject(dc, pen);
    SetROP2(dc, R2_XORPEN);
    MoveToEx(dc, 1, 2, nullptr);
    LineTo(dc, 3, 4);
    ASSERT_EQ(s.Calls().size(), 2u) << s.Dump();
    const auto& line = s.Calls()[1];
    EXPECT_EQ(line.op, GdiOp::LineTo);
    EXPECT_EQ(line.pts[0].x, 101);
    EXPECT_EQ(line.pts[1].y, 204);
    EXPECT_EQ(line.rop, R2_XORPEN);
    EXPECT_EQ(line.penStyle, PS_DASH);
    EXPECT_EQ(line.penColour, RGB(10, 20, 30));
    DeleteDC(dc);
    DeleteObject(pen);
}

TEST(RasterSurface, XorDrawnTwiceRestoresEveryPixel) {
    const int w = 120, h = 90;
    RasterSurface s(w, h);
    HDC dc = platform::CreateSurfaceDC(&s);
    Pattern(dc, w, h);
    std::vector<uint32_t> before = s.Pixels();
    for (int style : {PS_SOLID, PS_DOT, PS_DASHDOT, PS_ALTERNATE}) {
        HPEN pen = CreatePen(style, 1, 0xC0C0C0);
        HGDIOBJ old = SelectObject(dc, pen);
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        SetROP2(dc, R2_XORPEN);
        POINT poly[5] = {{5, 5}, {100, 7}, {60, 80}, {5, 5}, {115, 85}};
        POINT bez[4] = {{10, 80}, {30, -20}, {90, 150}, {110, 10}};
        for (int pass = 0; pass < 2; ++pass) {
            MoveToEx(dc, 2, 3, nullptr);
            LineTo(dc, 90, 60);
            LineTo(dc, 30, 70); // joined segments: shared vertex XORed once
            Polyline(dc, poly, 5);
            PolyBezier(dc, bez, 4);
            Rectangle(dc, 20, 20, 70, 50);
            Ellipse(dc, 40, 10, 110, 60);
            MoveToEx(dc, -50000, 40, nullptr);
            LineTo(dc, 50000, 45); // far ends are clipped, not overflowed
        }
        SelectObject(dc, old);
        DeleteObject(pen);
        EXPECT_EQ(s.Pixels(), before) << "pen style " << style;
    }
    DeleteDC(dc);
}

// Thin solid lines written straight into the pixels give exactly what the painter gives,
// line by line: copy and XOR, with and without a clip rectangle, at the image's edges and
// partly outside it.
TEST(RasterSurface, DirectLinesMatchThePainterLineByLine) {
    const int w = 160, h = 120;
    // A surface over pixels of someone else's (a thread's layer) writes its lines at once
    // rather than queueing them.
    struct Case {
        int rop;
        bool clip;
        bool foreign;
    } cases[] = {{R2_COPYPEN, false, false}, {R2_XORPEN, false, false}, {R2_COPYPEN, true, false},
                 {R2_XORPEN, true, false},   {R2_COPYPEN, false, true}, {R2_XORPEN, true, true}};
    for (const Case& c : cases) {
        std::vector<uint32_t> pixels[2];
        for (int direct = 0; direct < 2; ++direct) {
            std::vector<uint32_t> bits(size_t(w) * h);
            auto s = c.foreign
                         ? std::make_unique<RasterSurface>(bits.data(), w, h, 32, w * 4, false)
                         : std::make_unique<RasterSurface>(w, h);
            s->SetDirectLines(direct != 0);
            HDC dc = platform::CreateSurfaceDC(s.get());
            Pattern(dc, w, h);
            if (c.clip)
                IntersectClipRect(dc, 10, 12, 150, 100);
            SetROP2(dc, c.rop);
            HPEN pen = CreatePen(PS_SOLID, 0, RGB(200, 40, 90));
            HGDIOBJ old = SelectObject(dc, pen);
            // A star of joined runs, a fan of every slope, short random runs and edge lines.
            for (int i = 0; i <= 20; ++i) {
                const double a = 6.283185307 * i / 20, r = i % 2 ? 25 : 45;
                const int x = 80 + int(r * std::cos(a)), y = 60 + int(r * std::sin(a));
                if (i == 0)
                    MoveToEx(dc, x, y, nullptr);
                else
                    LineTo(dc, x, y);
            }
            for (int d = -30; d <= 30; d += 3) {
                MoveToEx(dc, 40, 40, nullptr);
                LineTo(dc, 40 + d, 40 + 30);
                LineTo(dc, 40 + 30, 40 - d);
            }
            std::mt19937 rng(7);
            std::uniform_int_distribution<int> x(0, w - 1), y(0, h - 1), step(-5, 5);
            for (int i = 0; i < 300; ++i) {
                int px = x(rng), py = y(rng);
                MoveToEx(dc, px, py, nullptr);
                for (int k = 0; k < 4; ++k)
                    LineTo(dc, px += step(rng), py += step(rng));
            }
            POINT edges[] = {{0, 0},     {w - 1, 0}, {w - 1, h - 1},
                             {0, h - 1}, {0, 0},     {w + 20, h / 2}};
            Polyline(dc, edges, 6);
            POINT bez[4] = {{10, 110}, {30, -20}, {120, 150}, {150, 10}};
            PolyBezier(dc, bez, 4);
            // Lines without length: alone, after a line, and on the edges of the image and clip.
            for (POINT p : {POINT{0, 0}, POINT{w - 1, h - 1}, POINT{10, 12}, POINT{149, 99},
                            POINT{150, 100}, POINT{80, 60}, POINT{w, 5}, POINT{-1, 5}}) {
                MoveToEx(dc, p.x, p.y, nullptr);
                LineTo(dc, p.x, p.y);
                LineTo(dc, p.x + 7, p.y + 3);
                LineTo(dc, p.x + 7, p.y + 3);
            }
            SelectObject(dc, old);
            DeleteObject(pen);
            DeleteDC(dc);
            pixels[direct] = s->Pixels();
            if (direct && c.rop == R2_XORPEN && c.clip && !c.foreign)
                s->SavePng(std::string(TEST_BINARY_DIR) + "/direct_lines_xor_clipped.png");
        }
        EXPECT_EQ(pixels[1], pixels[0])
            << "rop " << c.rop << " clip " << c.clip << " foreign " << c.foreign;
    }
}

// Lines written straight into the pixels are queued, long runs of them written by another
// thread: whatever comes next (a fill over them, a pixel read, more lines in XOR) meets them
// all, as it meets the painter's lines drawn one by one.
TEST(RasterSurface, QueuedLinesAreInThePixelsBeforeAnythingElseMeetsThem) {
    const int w = 200, h = 150;
    struct Case {
        const char* name;
        int rop;
        int fillEvery; // a fill over the lines after this many paths; 0 none
        int readEvery; // a pixel read after this many paths; 0 none
    } cases[] = {{"copy, long runs", R2_COPYPEN, 0, 0},
                 {"xor, long runs", R2_XORPEN, 0, 0},
                 {"copy, fills between", R2_COPYPEN, 997, 0},
                 {"xor, reads between", R2_XORPEN, 0, 1499}};
    for (const Case& c : cases) {
        std::vector<uint32_t> pixels[2];
        std::vector<COLORREF> reads[2];
        for (int direct = 0; direct < 2; ++direct) {
            RasterSurface s(w, h);
            s.SetDirectLines(direct != 0);
            HDC dc = platform::CreateSurfaceDC(&s);
            Pattern(dc, w, h);
            SetROP2(dc, c.rop);
            std::mt19937 rng(11);
            std::uniform_int_distribution<int> x(0, w - 40), y(0, h - 40), d(1, 39), col(0, 255);
            HBRUSH fill = CreateSolidBrush(RGB(30, 160, 60));
            // Enough short paths of a line and a curve for several runs handed to the worker.
            for (int i = 0; i < 8000; ++i) {
                HPEN pen = CreatePen(PS_SOLID, 0, RGB(col(rng), col(rng), col(rng)));
                HGDIOBJ old = SelectObject(dc, pen);
                const int px = x(rng), py = y(rng), pw = d(rng), ph = d(rng);
                const POINT pts[4] = {
                    {px + pw, py}, {px + pw, py + ph / 3}, {px + pw / 2, py + ph}, {px, py + ph}};
                const BYTE types[4] = {PT_LINETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO};
                MoveToEx(dc, px, py, nullptr);
                PolyDraw(dc, pts, types, 4);
                SelectObject(dc, old);
                DeleteObject(pen);
                if (c.fillEvery && i % c.fillEvery == 0) {
                    RECT r{px, py, px + pw, py + ph / 2};
                    FillRect(dc, &r, fill);
                }
                if (c.readEvery && i % c.readEvery == 0)
                    reads[direct].push_back(GetPixel(dc, px + pw, py + 1));
            }
            DeleteObject(fill);
            DeleteDC(dc);
            pixels[direct] = s.Pixels();
        }
        EXPECT_EQ(pixels[1], pixels[0]) << c.name;
        EXPECT_EQ(reads[1], reads[0]) << c.name;
    }
}

TEST(RasterSurface, XorOverWhiteAndFlatCaps) {
    RasterSurface s(20, 10);
    HDC dc = platform::CreateSurfaceDC(&s);
    HPEN pen = CreatePen(PS_SOLID, 0, 0xC0C0C0);
    SelectObject(dc, pen);
    SetROP2(dc, R2_XORPEN);
    MoveToEx(dc, 2, 5, nullptr);
    LineTo(dc, 8, 5);
    EXPECT_EQ(s.Pixel(1, 5), 0xFFFFFFu);
    EXPECT_EQ(s.Pixel(2, 5), 0x3F3F3Fu);
    EXPECT_EQ(s.Pixel(7, 5), 0x3F3F3Fu);
    EXPECT_EQ(s.Pixel(8, 5), 0xFFFFFFu); // the last pixel is not drawn
    LineTo(dc, 8, 9);
    EXPECT_EQ(s.Pixel(8, 5), 0x3F3F3Fu); // the joint belongs to the next segment only
    DeleteDC(dc);
    DeleteObject(pen);
}

TEST(RasterSurface, RectangleCoversLeftToRightMinusOneAndFillRectIgnoresTheRop) {
    RasterSurface s(20, 20);
    HDC dc = platform::CreateSurfaceDC(&s);
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 2, 3, 8, 9);
    EXPECT_EQ(s.Pixel(2, 3), 0u);
    EXPECT_EQ(s.Pixel(7, 8), 0u);
    EXPECT_EQ(s.Pixel(8, 8), 0xFFFFFFu);
    EXPECT_EQ(s.Pixel(7, 9), 0xFFFFFFu);
    SetROP2(dc, R2_XORPEN);
    RECT r{10, 10, 12, 12};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, red);
    FillRect(dc, &r, red);
    EXPECT_EQ(s.Pixel(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(s.Pixel(12, 12), 0xFFFFFFu);
    DeleteDC(dc);
    DeleteObject(red);
}

// A surface takes its pixels only when drawn on or read: what it shows must not depend on
// when that was.
// Pixels readied ahead change nothing of what the surface shows: it stays one colour until drawn.
TEST(RasterSurface, ResizedOrFilledBeforeOrAfterDrawingShowsTheSame) {
    const COLORREF white = 0xFFFFFF, blue = RGB(0, 0, 255), red = RGB(255, 0, 0);
    struct Case {
        bool ready, fillFirst, drawFirst;
    };
    for (const Case k :
         {Case{false, false, false}, Case{false, true, false}, Case{false, false, true},
          Case{false, true, true}, Case{true, false, false}, Case{true, true, false},
          Case{true, false, true}, Case{true, true, true}}) {
        RasterSurface s(10, 8, white);
        if (k.ready) {
            s.ReadyPixels();
            EXPECT_TRUE(s.OneColour(nullptr));
        }
        if (k.fillFirst)
            s.Fill(blue);
        if (k.drawFirst) {
            HDC dc = platform::CreateSurfaceDC(&s);
            RECT r{0, 0, 2, 2};
            HBRUSH b = CreateSolidBrush(red);
            FillRect(dc, &r, b);
            DeleteObject(b);
            DeleteDC(dc);
        }
        s.Resize(14, 6, white);
        SCOPED_TRACE(testing::Message() << k.ready << k.fillFirst << k.drawFirst);
        EXPECT_EQ(s.Width(), 14);
        EXPECT_EQ(s.Height(), 6);
        const COLORREF kept = k.fillFirst ? blue : white;
        EXPECT_EQ(s.Pixel(1, 1), k.drawFirst ? red : kept);
        EXPECT_EQ(s.Pixel(9, 5), kept);
        EXPECT_EQ(s.Pixel(12, 2), white); // the part the resize added
        EXPECT_EQ(s.Pixel(9, 6), CLR_INVALID);
    }
}

// A window's background erased whole before anything else stays one colour without pixels, as
// does a fill of any part in the colour it already is; any other fill gives the surface its
// pixels, and all read back the same.
TEST(RasterSurface, AWholeEraseLeavesOneColourAndOtherFillsGivePixels) {
    const COLORREF white = 0xFFFFFF, blue = RGB(0, 0, 255);
    struct Case {
        const char* name;
        RECT fill;
        RECT clip; // empty: no clip
        int rop;
        COLORREF colour;
        bool oneColour;
        COLORREF inside, corner; // at (1, 1) and (9, 7)
    };
    const Case cases[] = {
        {"whole", {0, 0, 10, 8}, {}, R2_COPYPEN, blue, true, blue, blue},
        {"beyond the edges", {-5, -5, 20, 20}, {}, R2_XORPEN, blue, true, blue, blue},
        {"part", {0, 0, 5, 5}, {}, R2_COPYPEN, blue, false, blue, white},
        {"clipped", {0, 0, 10, 8}, {0, 0, 5, 5}, R2_COPYPEN, blue, false, blue, white},
        {"no-op", {0, 0, 10, 8}, {}, R2_NOP, blue, false, white, white},
        {"part in its own colour", {0, 0, 5, 5}, {}, R2_COPYPEN, white, true, white, white},
        {"clipped in its own colour",
         {0, 0, 10, 8},
         {0, 0, 5, 5},
         R2_XORPEN,
         white,
         true,
         white,
         white},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RasterSurface s(10, 8, white);
        HDC dc = platform::CreateSurfaceDC(&s);
        if (k.clip.right > 0)
            IntersectClipRect(dc, k.clip.left, k.clip.top, k.clip.right, k.clip.bottom);
        SetROP2(dc, k.rop);
        HBRUSH b = CreateSolidBrush(k.colour);
        FillRect(dc, &k.fill, b);
        DeleteObject(b);
        DeleteDC(dc);
        COLORREF one = RGB(1, 2, 3);
        EXPECT_EQ(s.OneColour(&one), k.oneColour);
        EXPECT_EQ(one, k.oneColour ? k.colour : RGB(1, 2, 3)); // told only when one colour
        EXPECT_EQ(s.Pixel(1, 1), k.inside);
        EXPECT_EQ(s.Pixel(9, 7), k.corner);
        EXPECT_FALSE(s.OneColour(&one)); // read: it has its pixels now
    }
}

TEST(RasterSurface, ClipRegionKeepsDrawingInside) {
    RasterSurface s(20, 20);
    HDC dc = platform::CreateSurfaceDC(&s);
    HRGN clip = CreateRectRgn(0, 0, 10, 20);
    SelectClipRgn(dc, clip);
    ExcludeClipRect(dc, 0, 0, 10, 5);
    MoveToEx(dc, 0, 2, nullptr);
    LineTo(dc, 20, 2);
    MoveToEx(dc, 0, 10, nullptr);
    LineTo(dc, 20, 10);
    EXPECT_EQ(s.Pixel(3, 2), 0xFFFFFFu);
    EXPECT_EQ(s.Pixel(3, 10), 0u);
    EXPECT_EQ(s.Pixel(15, 10), 0xFFFFFFu);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.top, 5);
    DeleteDC(dc);
    DeleteObject(clip);
}

TEST(RasterSurface, MemoryContextDrawsIntoADibSectionAndBlitsOut) {
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, 4, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mem, bmp);
    SetPixel(mem, 1, 0, RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(mem, 1, 0), RGB(0, 0, 255));
    // Bottom-up rows: device row 0 is the last row in memory; blue is the first byte.
    EXPECT_EQ(static_cast<uint8_t*>(bits)[3 * 16 + 4], 255);
    RasterSurface screen(10, 10);
    HDC dc = platform::CreateSurfaceDC(&screen);
    BitBlt(dc, 5, 5, 4, 4, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(screen.Pixel(6, 5), RGB(0, 0, 255));
    EXPECT_EQ(screen.Pixel(5, 5), 0u);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteDC(dc);
    DeleteObject(bmp);
}

// A thread's part of a paint is laid over the window through this box: a drawn pixel outside
// it would be lost.
TEST(RasterSurface, DrawnBoxHoldsEveryDrawnPixel) {
    const int w = 200, h = 150;
    struct Case {
        const char* name;
        int penWidth;
        bool whole; // the box is the whole surface
    } cases[] = {{"thin lines and curves", 0, false}, {"wide pen", 5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> layer(size_t(w) * h, 0);
        RasterSurface s(layer.data(), w, h, 32, w * 4, false);
        EXPECT_EQ(s.DrawnBox().right, 0) << "nothing drawn yet";
        HDC dc = platform::CreateSurfaceDC(&s);
        HPEN pen = CreatePen(PS_SOLID, c.penWidth, RGB(10, 200, 30));
        HGDIOBJ old = SelectObject(dc, pen);
        // Steep, flat and bent runs, a curve swinging to its control points, and a run
        // leaving the surface (drawn by the painter, clipped).
        std::mt19937 rng(3);
        std::uniform_int_distribution<int> x(40, 120), y(30, 90), step(-9, 9);
        for (int i = 0; i < 60; ++i) {
            int px = x(rng), py = y(rng);
            MoveToEx(dc, px, py, nullptr);
            for (int k = 0; k < 3; ++k)
                LineTo(dc, px += step(rng), py += step(rng));
        }
        POINT bez[4] = {{60, 100}, {20, 140}, {150, 149}, {130, 95}};
        PolyBezier(dc, bez, 4);
        POINT out[] = {{150, 40}, {260, 20}};
        Polyline(dc, out, 2);
        SelectObject(dc, old);
        DeleteObject(pen);
        DeleteDC(dc);
        s.Flush();
        const RECT box = s.DrawnBox();
        if (c.whole) {
            EXPECT_TRUE(box.left == 0 && box.top == 0 && box.right == w && box.bottom == h);
            continue;
        }
        int drawn = 0, outside = 0;
        for (int py = 0; py < h; ++py)
            for (int px = 0; px < w; ++px)
                if (layer[size_t(py) * w + px]) {
                    ++drawn;
                    outside += px < box.left || px >= box.right || py < box.top || py >= box.bottom;
                }
        EXPECT_GT(drawn, 500);
        EXPECT_EQ(outside, 0);
        // Not the whole surface: nothing was drawn near its top left.
        EXPECT_GT(box.left, 5);
        EXPECT_GT(box.top, 5);
    }
}

// Articles drawn last to first under what is there come out as drawn first to last; the first
// one that cannot be drawn so is refused whole, its pixels taken back.
TEST(RasterSurface, ArticlesDrawnUnderInReverseMatchThemDrawnInOrder) {
    const int w = 160, h = 120, n = 300, refusedAt = 120;
    enum Kind { kFits, kTwoColours, kWidePen, kOutside, kXor };
    struct Case {
        const char* name;
        Kind kind;
    } cases[] = {{"all fit", kFits},
                 {"a second colour", kTwoColours},
                 {"a wide pen", kWidePen},
                 {"a point outside the clip", kOutside},
                 {"XOR", kXor}};
    // Zigzags and curves over one another, each in a colour of its own.
    auto draw = [&](HDC dc, int i, Kind kind) {
        std::mt19937 rng{unsigned(i)};
        std::uniform_int_distribution<int> x(12, 140), y(14, 96), step(-12, 12);
        HPEN pen = CreatePen(PS_SOLID, kind == kWidePen ? 4 : 0,
                             RGB(i % 251, (i * 7) % 253, (i * 13) % 255));
        HGDIOBJ old = SelectObject(dc, pen);
        if (kind == kXor)
            SetROP2(dc, R2_XORPEN);
        int px = x(rng), py = y(rng);
        MoveToEx(dc, px, py, nullptr);
        for (int k = 0; k < 3; ++k)
            LineTo(dc, px = std::clamp(px + step(rng), 10, 149),
                   py = std::clamp(py + step(rng), 12, 99));
        POINT bez[4] = {{px, py}, {x(rng), y(rng)}, {x(rng), y(rng)}, {x(rng), y(rng)}};
        PolyBezier(dc, bez, 4);
        if (kind == kTwoColours || kind == kOutside) {
            HPEN other = CreatePen(
                PS_SOLID, 0,
                kind == kTwoColours ? RGB(1, 2, 3) : RGB(i % 251, (i * 7) % 253, (i * 13) % 255));
            SelectObject(dc, other);
            MoveToEx(dc, 20, 20, nullptr);
            LineTo(dc, kind == kOutside ? 155 : 60, 50);
            SelectObject(dc, pen);
            DeleteObject(other);
        }
        SetROP2(dc, R2_COPYPEN);
        SelectObject(dc, old);
        DeleteObject(pen);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int first = c.kind == kFits ? 0 : refusedAt + 1;
        auto layer = [&](bool under) {
            std::vector<uint32_t> pixels(size_t(w) * h, 0);
            RasterSurface s(pixels.data(), w, h, 32, w * 4, false);
            HDC dc = platform::CreateSurfaceDC(&s);
            IntersectClipRect(dc, 10, 12, 150, 100);
            if (!under) {
                for (int i = first; i < n; ++i)
                    draw(dc, i, kFits);
            } else {
                s.DrawUnder(true);
                for (int i = n - 1; i >= 0; --i) {
                    s.BeginUnderArticle();
                    draw(dc, i, i == refusedAt ? c.kind : kFits);
                    if (!s.EndUnderArticle()) {
                        EXPECT_EQ(i, refusedAt);
                        break;
                    }
                }
            }
            DeleteDC(dc);
            s.Flush();
            return pixels;
        };
        const std::vector<uint32_t> inOrder = layer(false), reversed = layer(true);
        EXPECT_TRUE(inOrder == reversed) << "the pixels differ";
    }
}

} // namespace
