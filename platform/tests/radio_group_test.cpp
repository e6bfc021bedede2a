#include "platform/windowing/radio_group.h"

#include "platform/windowing/dialog_template.h"
#include "platform/windowing/message.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr DWORD kRadio = BS_AUTORADIOBUTTON;

// Two groups of radio buttons with a group box and a push button between them.
HWND MakeDialog(DLGPROC proc = nullptr) {
    static const DialogTemplate tmpl{
        9300,
        WS_POPUP,
        120,
        80,
        L"Groups",
        L"MS Sans Serif",
        8,
        {{10, WC_BUTTON, L"Parity", BS_GROUPBOX, 0, 0, 50, 40},
         {11, WC_BUTTON, L"None", kRadio | WS_GROUP, 0, 0, 40, 10},
         {12, WC_BUTTON, L"Odd", kRadio, 0, 0, 40, 10},
         {13, WC_BUTTON, L"Even", kRadio, 0, 0, 40, 10},
         {20, WC_BUTTON, L"Stop Bits", BS_GROUPBOX | WS_GROUP, 0, 0, 50, 40},
         {21, WC_BUTTON, L"One", kRadio | WS_GROUP, 0, 0, 40, 10},
         {22, WC_BUTTON, L"Two", kRadio, 0, 0, 40, 10},
         {IDOK, WC_BUTTON, L"OK", BS_DEFPUSHBUTTON | WS_GROUP, 0, 0, 40, 10}}};
    platform::RegisterDialogTemplate(tmpl);
    return CreateDialogParamW(nullptr, 9300, nullptr, proc, 0);
}

TEST(RadioGroup, AClickUnchecksOnlyItsOwnGroup) {
    HWND d = MakeDialog();
    ASSERT_TRUE(d);
    CheckDlgButton(d, 11, BST_CHECKED);
    CheckDlgButton(d, 22, BST_CHECKED);
    SendDlgItemMessageW(d, 12, BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(d, 11), UINT(BST_UNCHECKED));
    EXPECT_EQ(IsDlgButtonChecked(d, 12), UINT(BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(d, 22), UINT(BST_CHECKED)); // the other group kept its choice
    EXPECT_EQ(platform::GetCheckedRadioButton(d, 11, 13), 12);
    EXPECT_EQ(platform::GetCheckedRadioButton(d, 21, 22), 22);

    EXPECT_EQ(platform::RadioGroupOf(GetDlgItem(d, 13)).size(), 3u);
    EXPECT_EQ(platform::RadioGroupOf(GetDlgItem(d, 21)).size(), 2u);
    EXPECT_TRUE(platform::RadioGroupOf(GetDlgItem(d, IDOK)).empty());

    CheckRadioButton(d, 21, 22, 21);
    EXPECT_EQ(platform::GetCheckedRadioButton(d, 21, 22), 21);
    EXPECT_EQ(platform::GetCheckedRadioButton(d, 11, 13), 12);
    // A group box takes no clicks.
    SendDlgItemMessageW(d, 10, BM_CLICK, 0, 0);
    EXPECT_EQ(IsDlgButtonChecked(d, 10), UINT(BST_UNCHECKED));
    DestroyWindow(d);
}

std::vector<int> clicked;

INT_PTR Recording(HWND, UINT msg, WPARAM wp, LPARAM) {
    if (msg == WM_COMMAND && HIWORD(wp) == BN_CLICKED)
        clicked.push_back(LOWORD(wp));
    return msg == WM_INITDIALOG;
}

// The arrow keys step through a group as the platform's dialogs do: the button moved to takes
// the focus and, being automatic, is checked and tells the dialog as a click would.
TEST(RadioGroup, ArrowKeysCheckTheButtonTheyMoveToWithinItsGroup) {
    HWND d = MakeDialog(Recording);
    ASSERT_TRUE(d);
    clicked.clear();
    CheckDlgButton(d, 11, BST_CHECKED);
    CheckDlgButton(d, 21, BST_CHECKED);
    SetFocus(GetDlgItem(d, 11));
    SendDlgItemMessageW(d, 11, WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 12));
    EXPECT_EQ(platform::GetCheckedRadioButton(d, 11, 13), 12);
    EXPECT_EQ(clicked, std::vector<int>{12});
    // Up from the first goes round to the last; the other group keeps its choice.
    SendDlgItemMessageW(d, 12, WM_KEYDOWN, VK_LEFT, 1);
    SendDlgItemMessageW(d, 11, WM_KEYDOWN, VK_UP, 1);
    EXPECT_EQ(GetFocus(), GetDlgItem(d, 13));
    EXPECT_EQ(platform::GetCheckedRadioButton(d, 11, 13), 13);
    EXPECT_EQ(platform::GetCheckedRadioButton(d, 21, 22), 21);
    // A disabled button is passed over.
    EnableWindow(GetDlgItem(d, 11), FALSE);
    SendDlgItemMessageW(d, 13, WM_KEYDOWN, VK_RIGHT, 1);
    EXPECT_EQ(platform::GetCheckedRadioButton(d, 11, 13), 12);
    EXPECT_EQ(clicked, (std::vector<int>{12, 11, 13, 12}));
    // Other keys and other buttons check nothing.
    SendDlgItemMessageW(d, 12, WM_KEYDOWN, 'A', 1);
    SendDlgItemMessageW(d, IDOK, WM_KEYDOWN, VK_DOWN, 1);
    EXPECT_EQ(clicked.size(), 4u);
    DestroyWindow(d);
}

} // namespace
