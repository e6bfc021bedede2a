/*
 * Tests drive a progress dialog through its real window: each test creates one, then reads its
 * percent and readout controls by id, sends or posts cancel clicks, and steps its bar directly, by
 * a manual clock or by its timer. The fixture empties the message queue before every test, so a
 * posted click or quit message from one test cannot reach the next. The timing tests install their
 * manual clock before creating the dialog, so that the dialog's time source is the clock the test
 * advances. Cancel is read two ways: a one-shot press report, and a latch that stays set once the
 * button itself is clicked.
 */
#include "pivora/percentage_dlg.h"

#include "platform/system/clock.h"

#include <gtest/gtest.h>

namespace {

// Fetches a child control's text by its id; the tests compare the percent line and the readout
// lines through this.
CString Text(CWnd& dlg, int id) {
    CString s;
    dlg.GetDlgItemText(id, s);
    return s;
}

struct Progress : ::testing::Test {
    // Clears any message left queued by an earlier test, so a stale cancel or quit cannot show up
    // here.
    void SetUp() override { platform::ResetMessageQueue(); }
};

TEST_F(Progress, PercentTexts) {
    CPercentageDlg dlg;
    ASSERT_EQ(dlg.Create(nullptr), 1);
    EXPECT_TRUE(dlg.IsWindowVisible());
    CString caption;
    dlg.GetWindowText(caption);
    EXPECT_EQ(caption, L"Percent Complete");
    for (int i = 0; i < 3; ++i)
        dlg.StepIt();
    // Three steps read 30%, so a freshly created dialog steps by a tenth of its range.
    EXPECT_EQ(Text(dlg, CPercentageDlg::IDC_PERCENT_TEXT), L"30%");
    dlg.SetRange(0, 200);
    const struct {
        int pos;
        const wchar_t* text;
    } cases[] = {{100, L"50%"}, {200, L"100%"}, {250, L"25%"}, {0, L"0%"}};
    for (const auto& c : cases) {
        dlg.SetPos(c.pos);
        EXPECT_EQ(Text(dlg, CPercentageDlg::IDC_PERCENT_TEXT), c.text) << c.pos;
    }
    // OffsetPos returns the position before the move, 0 from the last case; 20 of a range of 200
    // then reads 10%.
    EXPECT_EQ(dlg.OffsetPos(20), 0);
    EXPECT_EQ(Text(dlg, CPercentageDlg::IDC_PERCENT_TEXT), L"10%");
}

TEST_F(Progress, EmptyRangeShowsAPercentInsteadOfDividingByZero) {
    CPercentageDlg dlg;
    ASSERT_EQ(dlg.Create(nullptr), 1);
    // An empty range of 5 to 5: a position below it reads 0% and one at it reads 100%, with no
    // division by the zero width.
    dlg.SetRange(5, 5);
    dlg.SetPos(4);
    EXPECT_EQ(Text(dlg, CPercentageDlg::IDC_PERCENT_TEXT), L"0%");
    dlg.SetPos(5);
    EXPECT_EQ(Text(dlg, CPercentageDlg::IDC_PERCENT_TEXT), L"100%");
}

TEST_F(Progress, CancelPressIsReportedOnceAndLatchedByHasCancelled) {
    CPercentageDlg dlg;
    ASSERT_EQ(dlg.Create(nullptr), 1);
    // A WM_COMMAND for cancel is reported once by CheckCancelButton (1, then 0) but does not set
    // the latch; only a click on the button itself makes HasCancelled answer 1.
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_TRUE(dlg.IsWindowVisible()); // close-on-cancel is off: the window stays
    EXPECT_EQ(dlg.CheckCancelButton(), 1);
    EXPECT_EQ(dlg.CheckCancelButton(), 0);
    EXPECT_EQ(dlg.HasCancelled(), 0);
    SendDlgItemMessageW(dlg.m_hWnd, IDCANCEL, BM_CLICK, 0, 0);
    EXPECT_EQ(dlg.HasCancelled(), 1);
    // Once cancelled, the first readout line reads "!" even after SetReadout writes other text to
    // it.
    dlg.SetReadout(L"working", 0);
    EXPECT_EQ(dlg.HasCancelled(), 1);
    CString line;
    dlg.GetReadout(line);
    EXPECT_EQ(line, L"!");
}

TEST_F(Progress, APressTakenInBySettingTheBarIsSeenWithoutAnotherPump) {
    CPercentageDlg dlg;
    ASSERT_EQ(dlg.Create(nullptr), 1);
    dlg.SetPos(10);
    EXPECT_EQ(dlg.HasCancelledSincePump(), 0);
    // A posted click waits in the queue until something pumps it; HasCancelledSincePump does not
    // pump, but SetPos does.
    dlg.PostMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_EQ(dlg.HasCancelledSincePump(), 0); // still in the queue
    dlg.SetPos(20);
    EXPECT_EQ(dlg.HasCancelledSincePump(), 1);
    EXPECT_EQ(dlg.HasCancelled(), 1);
    CString line;
    dlg.GetReadout(line);
    EXPECT_EQ(line, L"!");
}

TEST_F(Progress, CloseOnCancelEndsTheDialog) {
    CPercentageDlg dlg;
    // Close-on-cancel is set before Create; a click on the button then hides the dialog and leaves
    // no press for CheckCancelButton to report.
    dlg.SetCloseOnCancelON(true);
    ASSERT_EQ(dlg.Create(nullptr), 1);
    SendDlgItemMessageW(dlg.m_hWnd, IDCANCEL, BM_CLICK, 0, 0);
    EXPECT_FALSE(dlg.IsWindowVisible());
    EXPECT_EQ(dlg.CheckCancelButton(), 0);
}

TEST_F(Progress, StepItByTimeStepsEveryFifthCallAtAHundredMilliseconds) {
    platform::ManualClock clock;
    // The scoped clock makes the dialog read the manual clock; each call moves it 100 ms, so with
    // a 500 ms interval only calls 5, 10, 15 and 20 step the bar, four steps in all.
    platform::ScopedClock scoped(clock);
    CPercentageDlg dlg;
    ASSERT_EQ(dlg.Create(nullptr), 1);
    dlg.SetStep(1);
    int steps = 0;
    for (int call = 1; call <= 20; ++call) {
        clock.Advance(100);
        int before =
            int(SendDlgItemMessageW(dlg.m_hWnd, CPercentageDlg::IDC_PROGRESS, PBM_GETPOS, 0, 0));
        dlg.StepItByTime(500);
        int after =
            int(SendDlgItemMessageW(dlg.m_hWnd, CPercentageDlg::IDC_PROGRESS, PBM_GETPOS, 0, 0));
        if (after != before) {
            ++steps;
            EXPECT_EQ(call % 5, 0) << call;
        }
    }
    EXPECT_EQ(steps, 4);
}

TEST_F(Progress, AutoProgressStepsOnItsTimer) {
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    CPercentageDlg dlg;
    ASSERT_EQ(dlg.Create(nullptr), 1);
    dlg.SetAutoProgressON(true);
    // 100 ms later the pump inside CheckCancelButton lets the timer step the bar once, to 10%;
    // with auto progress off, a further second adds no step.
    clock.Advance(100);
    EXPECT_EQ(dlg.CheckCancelButton(), 0); // pumps: the timer steps the bar
    EXPECT_EQ(Text(dlg, CPercentageDlg::IDC_PERCENT_TEXT), L"10%");
    dlg.SetAutoProgressON(false);
    clock.Advance(1000);
    dlg.CheckCancelButton();
    EXPECT_EQ(Text(dlg, CPercentageDlg::IDC_PERCENT_TEXT), L"10%");
}

TEST_F(Progress, OwnerIsDisabledWhileShownAndTheQuitSurvivesThePump) {
    CWnd owner;
    // The owner must be disabled while the dialog exists and enabled again once the dialog is
    // destroyed at the end of the inner block.
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    {
        CPercentageDlg dlg;
        dlg.SetNoCancelButton(1);
        ASSERT_EQ(dlg.Create(&owner), 1);
        EXPECT_FALSE(owner.IsWindowEnabled());
        EXPECT_FALSE(dlg.GetDlgItem(IDCANCEL)->IsWindowEnabled());
        // The quit posted before SetPos must still be in the queue after SetPos pumps messages, so
        // the caller's message loop can still see it.
        PostQuitMessage(2);
        dlg.SetPos(10);
        MSG m;
        ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(m.message, WM_QUIT);
    }
    EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(Progress, SecondReadoutLineExistsOnlyInTheTwoLineTemplate) {
    CPercentageDlg one(0, CPercentageDlg::IDD_PERCENTAGE);
    ASSERT_EQ(one.Create(nullptr), 1);
    one.SetReadout(L"x", 1);
    EXPECT_EQ(one.GetDlgItem(CPercentageDlg::IDC_READOUT_1), nullptr);
    CPercentageDlg two(0, CPercentageDlg::IDD_PERCENTAGE_TWO_LINES);
    ASSERT_EQ(two.Create(nullptr), 1);
    EXPECT_TRUE(two.GetDlgItem(CPercentageDlg::IDC_READOUT_1)->IsWindowVisible());
    two.SetReadout(L"second", 1);
    EXPECT_EQ(Text(two, CPercentageDlg::IDC_READOUT_1), L"second");
    CString first;
    two.GetReadout(first);
    // GetReadout reads the first line, which stays empty when only the second was written.
    EXPECT_EQ(first, L"");
}

TEST_F(Progress, UnknownTemplateFailsAndLeavesTheOwnerEnabled) {
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
    // The template id 999 names no template: Create returns 0 and must not leave the owner
    // disabled.
    CPercentageDlg dlg(0, 999);
    EXPECT_EQ(dlg.Create(&owner), 0);
    EXPECT_TRUE(owner.IsWindowEnabled());
}

} // namespace
