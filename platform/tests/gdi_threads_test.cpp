// Drawing on several threads at once, each on contexts and objects of its own, and laying what
// one drew over what another draws.
#include "platform/graphics/gdi.h"

#include "platform/graphics/surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr int kSide = 96;

// A memory context over 32-bit top-down pixels of its own, cleared to nothing (alpha 0).
struct Layer {
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;

    Layer() {
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = kSide;
        bi.bmiHeader.biHeight = -kSide;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 32;
        bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bitmap);
    }
    ~Layer() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    std::vector<uint32_t> Pixels() const {
        if (auto* s = dynamic_cast<platform::RasterSurface*>(platform::GetDCSurface(dc)))
            s->Flush();
        std::vector<uint32_t> out(size_t(kSide) * kSide);
        std::memcpy(out.data(), bits, out.size() * 4);
        return out;
    }
};

// Lines, a filled shape and stock objects, with pens and brushes made and freed on the way.
void DrawPattern(HDC dc, int seed) {
    for (int i = 0; i < 40; ++i) {
        HPEN pen = CreatePen(i % 3 ? PS_SOLID : PS_DASH, i % 4 == 0 ? 3 : 0,
                             RGB(40 + i * 5, seed * 30, 200 - i * 4));
        HGDIOBJ oldPen = SelectObject(dc, pen);
        MoveToEx(dc, (i * 7 + seed) % kSide, 2, nullptr);
        LineTo(dc, (i * 13) % kSide, kSide - 3);
        SelectObject(dc, oldPen);
        DeleteObject(pen);
    }
    HBRUSH brush = CreateSolidBrush(RGB(seed * 50, 120, 30));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, 10 + seed, 20, 70, 80 - seed);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

TEST(GdiThreads, ThreadsDrawingAtOnceGetThePixelsOneThreadWouldDraw) {
    constexpr int kThreads = 4;
    std::vector<std::vector<uint32_t>> alone(kThreads), together(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        Layer layer;
        DrawPattern(layer.dc, t);
        alone[size_t(t)] = layer.Pixels();
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &together] {
            for (int round = 0; round < 20; ++round) {
                Layer layer;
                DrawPattern(layer.dc, t);
                together[size_t(t)] = layer.Pixels();
            }
        });
    for (std::thread& th : threads)
        th.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(together[size_t(t)], alone[size_t(t)]) << "thread " << t;
}

TEST(GdiThreads, AHandleIsKnownOnlyToTheThreadThatMadeIt) {
    HPEN pen = CreatePen(PS_SOLID, 0, RGB(1, 2, 3));
    HDC dc = CreateCompatibleDC(nullptr);
    DWORD typeThere = 1;
    BOOL selectedThere = TRUE;
    std::thread([&] {
        typeThere = GetObjectType(pen);
        selectedThere = SelectObject(dc, GetStockObject(BLACK_PEN)) != nullptr;
    }).join();
    EXPECT_EQ(typeThere, 0u);
    EXPECT_FALSE(selectedThere);
    EXPECT_EQ(GetObjectType(pen), DWORD(OBJ_PEN));
    DeleteDC(dc);
    DeleteObject(pen);
}

TEST(GdiThreads, OverlaidPixelsReplaceWhereDrawnAndInsideTheClipOnly) {
    platform::RasterSurface under(8, 4, RGB(10, 20, 30));
    HDC dc = platform::CreateSurfaceDC(&under);
    // Opaque blue in column 1 and 5 of every row; nothing elsewhere.
    std::vector<uint32_t> layer(8 * 4, 0);
    for (int y = 0; y < 4; ++y)
        layer[size_t(y) * 8 + 1] = layer[size_t(y) * 8 + 5] = 0xFF0000FFu;
    HRGN clip = CreateRectRgn(0, 0, 4, 4); // the left half
    SelectClipRgn(dc, clip);
    ASSERT_TRUE(platform::OverlayPixels(dc, 0, 0, 8, 4, layer.data(), 8 * 4));
    EXPECT_FALSE(platform::OverlayPixels(dc, 0, 0, 8, 4, layer.data(), 8)); // rows too short
    under.Flush();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(under.Pixel(x, y), x == 1 ? RGB(0, 0, 255) : RGB(10, 20, 30))
                << x << "," << y;
    DeleteObject(clip);
    DeleteDC(dc);
}

// A part of a layer laid through its box, and a pixel neither clear nor opaque blended.
TEST(GdiThreads, OverlaidBoxKeepsItsPlaceAndHalfClearPixelsBlend) {
    platform::RasterSurface under(8, 4, RGB(10, 20, 30));
    HDC dc = platform::CreateSurfaceDC(&under);
    std::vector<uint32_t> layer(8 * 4, 0xFF00FF00u); // opaque green, in the box and out
    layer[1 * 8 + 2] = 0xFFFF0000u;                  // opaque red at (2, 1)
    layer[2 * 8 + 5] = 0x80000080u;                  // half blue, premultiplied, at (5, 2)
    // The box (2, 1) to (6, 3) only, from its first pixel, with the layer's rows.
    ASSERT_TRUE(platform::OverlayPixels(dc, 2, 1, 4, 2, layer.data() + 1 * 8 + 2, 8 * 4));
    under.Flush();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            const COLORREF got = under.Pixel(x, y);
            if (x == 2 && y == 1) {
                EXPECT_EQ(got, RGB(255, 0, 0));
            } else if (x == 5 && y == 2) {
                // Half of the background under half of blue.
                EXPECT_NEAR(GetRValue(got), 5, 1);
                EXPECT_NEAR(GetGValue(got), 10, 1);
                EXPECT_NEAR(GetBValue(got), 128 + 15, 1);
            } else {
                const bool inBox = x >= 2 && x < 6 && y >= 1 && y < 3;
                EXPECT_EQ(got, inBox ? RGB(0, 255, 0) : RGB(10, 20, 30)) << x << "," << y;
            }
        }
    DeleteDC(dc);
}

} // namespace
