// A window's icon reaches its widget, where the window manager shows it: the icon of a frame's
// resource, and one set later with WM_SETICON.
#include "platform/display/window_icon.h"

#include "display_fixture.h"
#include "platform/framework/frame_wnd.h"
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

} // namespace
