#include "platform/core/vector_state.h"

#include "platform/windowing/message.h"

#include <gtest/gtest.h>

namespace {

#if defined(__x86_64__) || defined(__i386__)
// As drawing code may: a 256-bit register written and left so. Not compiled for AVX, which
// would have the compiler clear the state on the way out.
__attribute__((noinline)) void UseUpperState() {
    __asm__ volatile("vpcmpeqd %%ymm0, %%ymm0, %%ymm0" ::: "xmm0");
}
#else
void UseUpperState() {}
#endif

LRESULT WideProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_USER)
        UseUpperState();
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        UseUpperState();
        EndPaint(h, &ps);
        return 0;
    }
    return DefWindowProcW(h, msg, wp, lp);
}

struct VectorState : ::testing::Test {
    void SetUp() override {
        UseUpperState();
        if (platform::UpperVectorStateInUse() != 1)
            GTEST_SKIP() << "the processor does not report its vector state";
    }
};

TEST_F(VectorState, ClearingLeavesTheUpperStateUnused) {
    platform::ClearUpperVectorState();
    EXPECT_EQ(0, platform::UpperVectorStateInUse());
}

HWND WideWindow() {
    static const bool registered = [] {
        WNDCLASSW cls{};
        cls.lpfnWndProc = WideProc;
        cls.lpszClassName = L"WideWindow";
        return RegisterClassW(&cls) != 0;
    }();
    if (!registered)
        return nullptr;
    return CreateWindowExW(0, L"WideWindow", L"", WS_POPUP, 0, 0, 50, 40, nullptr, nullptr, nullptr,
                           nullptr);
}

TEST_F(VectorState, ADispatchedMessageLeavesItUnusedWhateverTheWindowDid) {
    platform::ResetMessageQueue();
    HWND wnd = WideWindow();
    ASSERT_NE(wnd, nullptr);
    PostMessageW(wnd, WM_USER, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
    platform::ClearUpperVectorState();
    DispatchMessageW(&m);
    EXPECT_EQ(0, platform::UpperVectorStateInUse());
    DestroyWindow(wnd);
    platform::ResetMessageQueue();
}

// A paint forced in the middle of a long command (a progress text, a status line) ends with
// the state unused too, so the command's arithmetic after it runs at full speed.
TEST_F(VectorState, AForcedPaintLeavesItUnused) {
    HWND wnd = WideWindow();
    ASSERT_NE(wnd, nullptr);
    ShowWindow(wnd, SW_SHOWNA);
    InvalidateRect(wnd, nullptr, FALSE);
    platform::ClearUpperVectorState();
    UpdateWindow(wnd);
    EXPECT_EQ(0, platform::UpperVectorStateInUse());
    DestroyWindow(wnd);
}

} // namespace
