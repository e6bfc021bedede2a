// A window's icon reaches its widget, where the window manager shows it: the icon of a frame's
// resource, one set later with WM_SETICON, and for a dialog without one, its owner's.
#include "platform/display/window_icon.h"

#include "display_fixture.h"
#include "platform/framework/frame_wnd.h"
#include "platform/windowing/dialog_template.h"
#include "platform/windowing/icon.h"

#include <QIcon>
#include <QImage>

namespace {

constexpr UINT kFrameResource = 9851, kLaterIcon = 9852;

QRgb Centre(const QWidget* w) {
    const QImage picture = w->windowIcon().pixmap(32, 32).toImage();
    return picture.isNull() ? 0 : picture.pixel(16, 16);
}

using WindowIconTest = DisplayTest;

TEST_F(WindowIconTest, AFrameShowsItsResourcesIconAndALaterOne) {
    platform::RegisterIcon(kFrameResource, 32, 32, std::vector<uint32_t>(32 * 32, 0xFF2040C0u));
    platform::RegisterIcon(kLaterIcon, 32, 32, std::vector<uint32_t>(32 * 32, 0xFFC02020u));
    auto* frame = new CFrameWnd; // deletes itself with its window
    ASSERT_TRUE(frame->LoadFrame(kFrameResource, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    Pump();
    QWidget* shown = Widget(frame->m_hWnd);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Centre(shown), 0xFF2040C0u);

    frame->SendMessage(WM_SETICON, ICON_BIG,
                       reinterpret_cast<LPARAM>(LoadIconW(nullptr, MAKEINTRESOURCEW(kLaterIcon))));
    Pump();
    EXPECT_EQ(Centre(shown), 0xFFC02020u);
    frame->DestroyWindow();
}

// A dialog of the class library's has no icon of its own; one opened from another dialog before
// that one showed (a list that asks which cutter) still shows the program's.
TEST_F(WindowIconTest, ADialogWithoutAnIconShowsTheOneOfTheWindowItBelongsTo) {
    constexpr UINT kProgramIcon = 9853, kBare = 9854;
    platform::RegisterIcon(kProgramIcon, 32, 32, std::vector<uint32_t>(32 * 32, 0xFF20A040u));
    platform::RegisterDialogTemplate(
        {kBare,
         WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
         80,
         40,
         L"Bare",
         nullptr,
         8,
         {{IDOK, WC_BUTTON, L"OK", WS_CHILD | WS_VISIBLE, 10, 10, 40, 14}}});
    HWND frame = MakeWindow(300, 200);
    SendMessageW(frame, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(LoadIconW(nullptr, MAKEINTRESOURCEW(kProgramIcon))));
    HWND first = CreateDialogParamW(nullptr, kBare, frame, nullptr, 0);
    HWND second = CreateDialogParamW(nullptr, kBare, first, nullptr, 0);
    m_windows.insert(m_windows.begin(), {second, first});
    ShowWindow(second, SW_SHOW);
    Pump();
    ASSERT_NE(Widget(second), nullptr);
    EXPECT_EQ(Centre(Widget(second)), 0xFF20A040u);
    ShowWindow(first, SW_SHOW);
    Pump();
    EXPECT_EQ(Centre(Widget(first)), 0xFF20A040u);
}

} // namespace
