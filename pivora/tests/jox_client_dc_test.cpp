/*
 * Checks that CJoxClientDC draws into the window's own buffer through the context's map mode 1 and
 * marks that window dirty. It also throws CResourceException for a destroyed window and opens a
 * screen context for a null window.
 */
#include "pivora/jox_client_dc.h"

#include "platform/framework/wnd.h"
#include "platform/graphics/surface.h"

#include <gtest/gtest.h>

namespace {

TEST(JoxClientDC, DrawsIntoTheWindowBufferThroughTheOwnMapping) {
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 100, 80), nullptr, 0));
    {
        // At 100 pixels per 1000 units, with y flipped and origin 80, the line from x 100 to 600
        // at y 100 covers pixels 10 to 59 on row 70. The end pixel, 60, stays white.
        CJoxClientDC dc(&w, eClientAll);
        dc.SetMapMode(1);
        dc.SetWindowExt(1000, 1000);
        dc.SetViewportExt(100, -100);
        dc.SetViewportOrg(0, 80);
        dc.MoveTo(100, 100);
        dc.LineTo(600, 100);
        EXPECT_EQ(WindowFromDC(dc.m_hDC), w.m_hWnd);
    }
    // Read after the context's scope has ended, so its drawing has reached the buffer.
    auto* s = platform::GetWindowSurface(w.m_hWnd);
    EXPECT_EQ(s->Pixel(10, 70), 0u);
    EXPECT_EQ(s->Pixel(59, 70), 0u);
    EXPECT_EQ(s->Pixel(60, 70), 0xFFFFFFu);
    RECT dirty;
    EXPECT_TRUE(platform::TakeDirtyRect(w.m_hWnd, &dirty));
}

TEST(JoxClientDC, NoContextThrowsTheResourceException) {
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    CWnd* stale = CWnd::FromHandle(w.m_hWnd);
    (void)stale;
    HWND gone = w.m_hWnd;
    w.DestroyWindow();
    CWnd ghost;
    // ghost wraps the destroyed handle, so no context can be got for it.
    ghost.m_hWnd = gone;
    EXPECT_THROW(CJoxClientDC dc(&ghost), CResourceException);
    ghost.m_hWnd = nullptr;
    CJoxClientDC screen(nullptr); // a null window is the screen
    EXPECT_NE(screen.m_hDC, nullptr);
}

} // namespace
