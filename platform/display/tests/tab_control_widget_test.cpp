#include "platform/display/tab_control_widget.h"

#include "display_fixture.h"
#include "platform/windowing/edit_control.h"
#include "platform/windowing/notify.h"
#include "platform/windowing/tab_control.h"

#include <QApplication>
#include <QTabBar>
#include <QTest>

#include <string>

namespace {

constexpr int kTabsId = 12320;

class TabControlWidgetTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        window = MakeWindow(360, 240);
        tabs =
            CreateWindowExW(0, WC_TABCONTROL, L"", WS_CHILD | WS_VISIBLE, 10, 10, 330, 190, window,
                            reinterpret_cast<HMENU>(intptr_t(kTabsId)), nullptr, nullptr);
        for (const wchar_t* text : {L"Output", L"Selection", L"Sorting"}) {
            std::wstring copy = text;
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = copy.data();
            SendMessageW(tabs, TCM_INSERTITEMW, 9, reinterpret_cast<LPARAM>(&item));
        }
        // A field lying on the tabs' panel, as a page's are.
        field = CreateWindowExW(0, WC_EDIT, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 30, 60, 120,
                                22, window, nullptr, nullptr, nullptr);
        Pump();
        widget = dynamic_cast<platform::display::TabControlWidget*>(Widget(tabs));
        ASSERT_NE(widget, nullptr);
    }
    int Current() { return int(SendMessageW(tabs, TCM_GETCURSEL, 0, 0)); }
    // The tab changes the parent was told of.
    int Told() {
        int n = 0;
        for (const Seen& s : Received({WM_NOTIFY}))
            n += reinterpret_cast<const NMHDR*>(s.lp) && s.wp == WPARAM(kTabsId) ? 1 : 0;
        return n;
    }

    HWND window = nullptr, tabs = nullptr, field = nullptr;
    platform::display::TabControlWidget* widget = nullptr;
};

TEST_F(TabControlWidgetTest, TheRowShowsTheModelsTabsAndItsCurrentOne) {
    QTabBar* bar = widget->Bar();
    ASSERT_EQ(bar->count(), 3);
    EXPECT_EQ(bar->tabText(1), QStringLiteral("Selection"));
    EXPECT_EQ(bar->currentIndex(), 0);
    SendMessageW(tabs, TCM_SETCURSEL, 2, 0);
    Pump();
    EXPECT_EQ(bar->currentIndex(), 2);
    EXPECT_EQ(Told(), 0); // the model's own change tells nobody
    EXPECT_TRUE(Widget(window)->grab().save(TEST_BINARY_DIR "/tab_control.png"));
}

TEST_F(TabControlWidgetTest, AClickedTabIsPickedInTheModel) {
    QTabBar* bar = widget->Bar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    Pump();
    EXPECT_EQ(Current(), 1);
    EXPECT_EQ(Told(), 2); // asked, then told
}

// The keys step through the tabs wherever the keyboard is in the window.
TEST_F(TabControlWidgetTest, CtrlTabAndCtrlPageKeysStepThroughTheTabs) {
    Widget(window)->activateWindow();
    Widget(field)->setFocus();
    Pump();
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int current;
    } steps[] = {
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_PageDown, Qt::ControlModifier, 2},
        {Qt::Key_Tab, Qt::ControlModifier, 0},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2},
        {Qt::Key_PageUp, Qt::ControlModifier, 1},
    };
    for (const auto& step : steps) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(step.key), step.modifiers);
        Pump();
        EXPECT_EQ(Current(), step.current) << step.key;
    }
    // A disabled row does not step.
    EnableWindow(tabs, FALSE);
    Pump();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    Pump();
    EXPECT_EQ(Current(), 1);
}

} // namespace
