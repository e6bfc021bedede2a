/*
 * Tests the show bar toolbar and the shared show dialog, each built inside a throwaway 300 by 100
 * popup owner that the fixture makes. The first test checks the bar's buttons, image strip, style
 * and width under both flat settings. The second checks the tooltip texts and how they are cut for
 * narrow and wide requests. The third opens the dialog template through OpenDialog and checks the
 * slider, what is hidden and the layout.
 */
#include "design/show_bar.h"

#include "pivora/app_params.h"
#include "platform/framework/dialog.h"
#include "platform/framework/slider_ctrl.h"
#include "platform/tests/settings_sandbox.h"
#include "platform/windowing/message.h"
#include "platform/windowing/resources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using B = CShowBar;

// The message queue is reset before each test so nothing left by an earlier test is delivered. The
// popup is the parent that every bar and dialog here is made in.
struct ShowBarTest : ::testing::Test {
    SettingsSandbox box;
    CWnd owner;
    void SetUp() override {
        platform::ResetMessageQueue();
        ASSERT_TRUE(owner.CreateEx(0, nullptr, L"o", WS_POPUP, CRect(0, 0, 300, 100), nullptr, 0));
    }
    // Destroying the owner after each test means no window outlives the test that made it.
    void TearDown() override { owner.DestroyWindow(); }
};

TEST_F(ShowBarTest, SixButtonsWithASeparatorAfterTheSecondFlatUnlessTurnedOff) {
    // Flat buttons on, then off. The setting is written before each bar is created, and the bar's
    // style must follow it.
    for (int flat : {1, 0}) {
        QvSetAppParam(L"Flat Toolbar Buttons", flat);
        B bar;
        ASSERT_TRUE(bar.CreateIn(&owner));
        EXPECT_EQ(bar.GetDlgCtrlID(), int(B::IDC_SHOW_BAR));
        EXPECT_EQ((bar.GetStyle() & TBSTYLE_FLAT) != 0, flat != 0);
        EXPECT_NE(bar.GetStyle() & TBSTYLE_TOOLTIPS, 0u);
        std::vector<int> row;
        for (int i = 0; i < bar.GetButtonCount(); ++i) {
            TBBUTTON b{};
            bar.GetButton(i, &b);
            // Separators go into row as 0, so the expected row shows where the separator sits
            // among the command ids.
            row.push_back((b.fsStyle & TBSTYLE_SEP) ? 0 : b.idCommand);
            if (!(b.fsStyle & TBSTYLE_SEP)) {
                UINT strip = 0;
                int image = -1;
                EXPECT_TRUE(platform::ToolBarButtonImage(bar.m_hWnd, i, &strip, &image));
                EXPECT_EQ(strip, B::IDB_SHOW_BAR);
                // A button's image index is its command id less ID_SHOW_AUTO_PAN, so the images in
                // the strip follow command order.
                EXPECT_EQ(image, int(b.idCommand - B::ID_SHOW_AUTO_PAN));
            }
        }
        // Six commands, with one separator after the second.
        EXPECT_EQ(row, (std::vector<int>{43215, 43216, 0, 43217, 43218, 43219, 43220}));
        CRect r;
        bar.GetWindowRect(&r);
        // The bar takes the full 300-pixel width of its owner.
        EXPECT_EQ(r.Width(), 300);
        bar.DestroyWindow();
    }
}

TEST_F(ShowBarTest, TipsAreTheCommandsStringsCutForBothRequests) {
    B bar;
    ASSERT_TRUE(bar.CreateIn(&owner));
    // Button index 4 counts the separator, so it is the fourth command.
    EXPECT_EQ(platform::ToolBarButtonTip(bar.m_hWnd, 4), L"Previous");
    // A language library's longer texts are cut: 79 characters, or 79 bytes for the narrow
    // request without splitting a character.
    const std::wstring longTip(100, L'\u00e9');
    // Each of the 100 characters takes two bytes in the narrow text, so the character limit and
    // the byte limit give different cuts.
    platform::RegisterStrings({{B::ID_SHOW_NEXT, longTip.c_str()}});
    EXPECT_EQ(std::wstring(B::TipText(B::ID_SHOW_NEXT).GetString()), longTip.substr(0, 79));
    NMTTDISPINFOA narrow{};
    narrow.hdr = NMHDR{bar.m_hWnd, B::ID_SHOW_NEXT, TTN_GETDISPINFOA};
    bar.SendMessage(WM_NOTIFY, B::ID_SHOW_NEXT, reinterpret_cast<LPARAM>(&narrow));
    // Taking 79 bytes would split the fortieth character, so only 39 whole characters fit, in 78
    // bytes.
    EXPECT_EQ(std::string(narrow.szText).size(), 78u); // 39 two-byte characters
    NMTTDISPINFOW wide{};
    wide.hdr = NMHDR{bar.m_hWnd, B::ID_SHOW_NEXT, TTN_GETDISPINFOW};
    bar.SendMessage(WM_NOTIFY, B::ID_SHOW_NEXT, reinterpret_cast<LPARAM>(&wide));
    EXPECT_EQ(std::wstring(wide.szText), longTip.substr(0, 79));
    // The short text is put back for later tests. A command id with no string gives an empty tip.
    platform::RegisterStrings({{B::ID_SHOW_NEXT, L"Next"}});
    EXPECT_EQ(B::TipText(1), CString());
}

// A dialog of the shared template opened as both viewers open it.
struct Opened : CDialog {
    // Bound to the template's slider control in OnInitDialog, before OpenDialog uses it.
    CSliderCtrl slider;
    B bar;
    Opened() : CDialog(B::IDD_SHOW) {}
    BOOL OnInitDialog() override {
        slider.SubclassWindow(::GetDlgItem(m_hWnd, B::IDC_SHOW_SLIDER));
        // OpenDialog gets the bar and slider, the toolbar buttons to hide, and the dialog controls
        // to hide.
        B::OpenDialog(this, bar, slider, {B::ID_SHOW_AUTO_PAN}, {B::IDC_SHOW_ALL, B::IDC_SHOW_DEL});
        return TRUE;
    }
};

TEST_F(ShowBarTest, OpeningSetsTheSliderHidesWhatItIsToldAndIsAHundredPixelsHigh) {
    Opened dlg;
    ASSERT_TRUE(dlg.Create(B::IDD_SHOW, &owner));
    dlg.ShowWindow(SW_SHOW);
    // OpenDialog sets the slider to a line step of 1, a page step of 10 and a range up to 100.
    EXPECT_EQ(dlg.slider.GetLineSize(), 1);
    EXPECT_EQ(dlg.slider.GetPageSize(), 10);
    EXPECT_EQ(dlg.slider.GetRangeMax(), 100);
    EXPECT_TRUE(dlg.bar.IsButtonHidden(B::ID_SHOW_AUTO_PAN));
    // Only the buttons and controls listed in OpenDialog are hidden. The others stay visible.
    EXPECT_FALSE(dlg.bar.IsButtonHidden(B::ID_SHOW_LEAVE_ON));
    EXPECT_FALSE(dlg.GetDlgItem(B::IDC_SHOW_ALL)->IsWindowVisible());
    EXPECT_TRUE(dlg.GetDlgItem(B::IDC_SHOW_CLEAR)->IsWindowVisible());
    CRect r;
    dlg.GetWindowRect(&r);
    EXPECT_EQ(r.Height(), 100);
    // The bar lies above the slider.
    CRect bar, slider;
    dlg.bar.GetWindowRect(&bar);
    dlg.slider.GetWindowRect(&slider);
    EXPECT_LE(bar.bottom, slider.top);
    dlg.DestroyWindow();
}

} // namespace
