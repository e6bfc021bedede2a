/*
 * Exercises the windowing layer's scroll bar calls, client-area sizing, window scrolling with the
 * update region it leaves, and the queue status query, each on a fresh popup that is destroyed at
 * the end. Expected values are worked out from the popup's 200 by 100 size and the 17-pixel bars
 * these tests assume. The scrolling tests read results back through the update rectangle or region
 * and, once, through the window's pixel surface. The queue test empties the shared message queue
 * before and after, so its posted messages reach no other test.
 */
#include "platform/windowing/scroll_bar.h"

#include "platform/core/crect.h"
#include "platform/graphics/surface.h"
#include "platform/windowing/queue_status.h"

#include <gtest/gtest.h>

namespace {

// The popup is 200 by 100 with no border, so its client area starts as the whole window; style
// adds bits such as WS_HSCROLL.
HWND Popup(DWORD style = 0) {
    return CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE | style, 0, 0, 200, 100,
                           nullptr, nullptr, nullptr, nullptr);
}

TEST(ScrollBar, PageAndPositionStayWithinTheRange) {
    HWND w = Popup(WS_HSCROLL);
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 100, 30, 500, 0};
    // With range 0..100 and a page of 30, the last position that still shows a full page is 100 -
    // 30 + 1 = 71, so the requested 500 is clamped there and returned.
    EXPECT_EQ(SetScrollInfo(w, SB_HORZ, &info, TRUE), 71); // the last position showing a page
    info.fMask = SIF_PAGE;
    // A page of 1000 exceeds the 101 positions in the range, so it is cut to 101, and 0 becomes
    // the only position that shows a whole page.
    info.nPage = 1000;
    SetScrollInfo(w, SB_HORZ, &info, TRUE);
    SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(w, SB_HORZ, &got);
    EXPECT_EQ(got.nPage, 101u);
    EXPECT_EQ(got.nPos, 0);
    // A negative position is raised to the range's minimum; the call returns the previous
    // position, which is 0 after the page change.
    EXPECT_EQ(SetScrollPos(w, SB_HORZ, -5, TRUE), 0);
    EXPECT_EQ(GetScrollPos(w, SB_HORZ), 0);
    DestroyWindow(w);
}

TEST(ScrollBar, ShowingABarTakesItsWidthOffTheClientArea) {
    HWND w = Popup();
    RECT c;
    GetClientRect(w, &c);
    EXPECT_EQ(CRect(c), CRect(0, 0, 200, 100));
    ShowScrollBar(w, SB_BOTH, TRUE);
    GetClientRect(w, &c);
    // Each bar takes 17 pixels: 200 - 17 = 183 wide and 100 - 17 = 83 high.
    EXPECT_EQ(CRect(c), CRect(0, 0, 183, 83));
    EXPECT_TRUE(GetWindowLongPtrW(w, GWL_STYLE) & WS_VSCROLL);
    ShowScrollBar(w, SB_VERT, FALSE);
    GetClientRect(w, &c);
    // Hiding the vertical bar gives back only its width; the horizontal bar still holds the bottom
    // 17 rows.
    EXPECT_EQ(CRect(c), CRect(0, 0, 200, 83));
    DestroyWindow(w);
}

TEST(ScrollBar, ScrollingMovesTheContentAndInvalidatesWhatItUncovered) {
    HWND w = Popup();
    // Validating first leaves only what the scroll uncovers in the update rectangle.
    ValidateRect(w, nullptr);
    HDC dc = GetDC(w);
    RECT mark{10, 10, 20, 20};
    FillRect(dc, &mark, HBRUSH(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(w, dc);
    ScrollWindow(w, 30, 0, nullptr, nullptr);
    auto* s = platform::GetWindowSurface(w);
    // The black mark at x 10..20 moved 30 to the right, so (45, 15) now holds black.
    EXPECT_EQ(s->Pixel(45, 15), 0u);
    RECT update;
    GetUpdateRect(w, &update, FALSE);
    EXPECT_EQ(CRect(update), CRect(0, 0, 30, 100));
    DestroyWindow(w);
}

// A view with rulers scrolls its ruler band and then its drawing area: the strip the first
// scroll uncovered lies outside the second's area and stays where it is.
TEST(ScrollBar, OnlyTheUpdateInsideTheScrolledAreaMovesWithIt) {
    HWND w = Popup();
    ValidateRect(w, nullptr);
    const RECT band{20, 0, 200, 20}, drawing{20, 20, 200, 100};
    ScrollWindow(w, -30, 0, &band, &band);
    RECT update;
    GetUpdateRect(w, &update, FALSE);
    ASSERT_EQ(CRect(update), CRect(170, 0, 200, 20));
    // Moving the drawing area 30 left and 10 up uncovers a right strip at x 170..200 and a bottom
    // strip at y 90..100; the band's strip lies above the area and stays.
    ScrollWindow(w, -30, -10, &drawing, &drawing);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(w, region, FALSE);
    HRGN expected = CreateRectRgn(170, 0, 200, 20); // the band's strip, where it was
    HRGN right = CreateRectRgn(170, 20, 200, 100), bottom = CreateRectRgn(20, 90, 170, 100);
    CombineRgn(expected, expected, right, RGN_OR);
    CombineRgn(expected, expected, bottom, RGN_OR);
    EXPECT_TRUE(EqualRgn(region, expected));
    // An update inside the area moves with the content; what leaves the area is dropped.
    ValidateRect(w, nullptr);
    RECT inside{50, 50, 60, 60}, leaving{20, 20, 40, 40};
    InvalidateRect(w, &inside, FALSE);
    InvalidateRect(w, &leaving, FALSE);
    // With no SW_INVALIDATE flag the uncovered strips are not added; inside moves to 40..50, and
    // leaving moves to 10..30, which the area cuts to 20..30.
    ScrollWindowEx(w, -10, -10, &drawing, &drawing, nullptr, nullptr, 0);
    SetRectRgn(expected, 40, 40, 50, 50);
    HRGN rest = CreateRectRgn(20, 20, 30, 30);
    CombineRgn(expected, expected, rest, RGN_OR);
    GetUpdateRgn(w, region, FALSE);
    EXPECT_TRUE(EqualRgn(region, expected));
    for (HRGN r : {region, expected, right, bottom, rest})
        DeleteObject(r);
    DestroyWindow(w);
}

TEST(QueueStatus, ReportsWaitingInputWithoutTakingIt) {
    // The queue is shared across tests, so it is emptied first to keep earlier messages out of the
    // count.
    platform::ResetMessageQueue();
    HWND w = Popup();
    ValidateRect(w, nullptr);
    EXPECT_EQ(GetQueueStatus(QS_INPUT), 0u);
    PostMessageW(w, WM_KEYDOWN, 'A', 0);
    PostMessageW(w, WM_MOUSEMOVE, 0, 0);
    // The high word lists the kinds of input now waiting: one key and one mouse move.
    EXPECT_EQ(HIWORD(GetQueueStatus(QS_INPUT)), QS_KEY | QS_MOUSEMOVE);
    EXPECT_EQ(HIWORD(GetQueueStatus(QS_MOUSEBUTTON)), 0u);
    // Both posted messages are still there: asking for the status takes nothing from the queue.
    EXPECT_EQ(platform::PostedMessageCount(), 2);
    platform::ResetMessageQueue();
    DestroyWindow(w);
}

} // namespace
