/*
 * Checks that DoEvents dispatches every message already posted to a window but leaves a pending
 * quit in the queue, so the main loop's next GetMessageW still sees it with its exit code.
 */
#include "pivora/do_events.h"

#include "platform/framework/wnd.h"

#include <gtest/gtest.h>

namespace {

struct Counter : CWnd {
    int seen = 0;
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* r) override {
        if (msg == WM_USER + 1) {
            ++seen;
            return TRUE;
        }
        return CWnd::OnWndMsg(msg, wp, lp, r);
    }
};

TEST(DoEvents, DispatchesWhatIsQueuedAndKeepsAQuitForTheMainLoop) {
    // The queue is emptied first so that messages left by earlier tests can't change the count.
    platform::ResetMessageQueue();
    Counter w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 5, 5), nullptr, 0));
    w.PostMessage(WM_USER + 1);
    w.PostMessage(WM_USER + 1);
    PostQuitMessage(9);
    // Both user messages reach Counter::OnWndMsg, which counts them. Any other message falls
    // through to CWnd.
    DoEvents();
    EXPECT_EQ(w.seen, 2);
    // Without keeping it the program would run on after being asked to quit.
    MSG m;
    // GetMessageW returns 0 for WM_QUIT, and its wParam carries the 9 given to PostQuitMessage.
    EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), 0);
    EXPECT_EQ(m.wParam, 9u);
}

} // namespace
