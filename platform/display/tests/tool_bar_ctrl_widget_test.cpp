/*
 * Drives a window-model toolbar control through its Qt widget. The test registers a strip of two
 * pictures and adds five buttons: a plain one, a separator, a check button, a hidden one and a
 * disabled one. It then checks each Qt button's visibility, state, icon, tip and left edge. Next
 * it clicks through the widget, hides a button in the model, and checks that further syncs which
 * change nothing cause no paints. TipOwner answers the tip requests and records the WM_COMMANDs
 * that presses send to the parent.
 */
#include "platform/display/tool_bar_ctrl_widget.h"

#include "display_fixture.h"
#include "platform/framework/tool_bar_images.h"
#include "platform/windowing/tool_bar_control.h"

#include <QTest>
#include <QToolButton>

#include <cwchar>

namespace {

using ToolBarCtrlWidgetTest = DisplayTest;

// The id the image strip is registered under, which TB_ADDBITMAP names as its nID with a null
// instance.
constexpr UINT kStrip = 28990;

// A parent that names each button's tip after its command, and records presses.
std::vector<WPARAM> g_pressed;
// Answers TTN_GETDISPINFOW by writing "Tip <command id>" into the fixed text buffer, so button
// 41's tip is "Tip 41"; every WM_COMMAND's wParam is recorded before default handling.
LRESULT TipOwner(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lp)->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lp);
        swprintf(info->szText, kTipTextLength, L"Tip %d", int(info->hdr.idFrom));
        return 0;
    }
    if (msg == WM_COMMAND)
        g_pressed.push_back(wp);
    return DefWindowProcW(h, msg, wp, lp);
}

// Counts the paints of the widgets it watches.
class PaintCount : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        // Adds one for each paint event and lets every event through, since it always returns
        // false.
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

std::vector<QToolButton*> Buttons(QWidget* bar) {
    // Only direct children, which are the toolbar widget's buttons in creation order; the widget
    // creates them in the model's index order.
    const auto found = bar->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly);
    return std::vector<QToolButton*>(found.begin(), found.end());
}

TEST_F(ToolBarCtrlWidgetTest, ButtonsShowTheirImagesTipsAndStatesAndPressesReachTheParent) {
    WNDCLASSW cls{};
    cls.lpfnWndProc = TipOwner;
    cls.lpszClassName = L"TipOwner";
    RegisterClassW(&cls);
    HWND owner = CreateWindowExW(0, L"TipOwner", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                                 60, nullptr, nullptr, nullptr, nullptr);
    m_windows.push_back(owner);
    // Two 16 x 15 images: red and blue.
    std::vector<uint32_t> strip(size_t(32 * 15));
    // Each row is 32 pixels: columns 0 to 15 are red and form image 0, columns 16 to 31 are blue
    // and form image 1.
    for (size_t i = 0; i < strip.size(); ++i)
        strip[i] = (i % 32) < 16 ? 0xFFFF0000u : 0xFF0000FFu;
    ASSERT_TRUE(platform::RegisterToolBarImages(kStrip, 16, 15, strip));
    HWND bar = CreateWindowExW(0, TOOLBARCLASSNAME, L"",
                               WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS | TBSTYLE_FLAT, 0, 0, 0, 0,
                               owner, reinterpret_cast<HMENU>(intptr_t(28225)), nullptr, nullptr);
    TBADDBITMAP add{nullptr, kStrip};
    // wParam 2 is the number of images the strip adds, so indexes 0 and 1 exist and the index 5 of
    // the last two buttons does not.
    SendMessageW(bar, TB_ADDBITMAP, 2, reinterpret_cast<LPARAM>(&add));
    // Fields are iBitmap, idCommand, fsState, fsStyle; the fourth button is enabled but hidden,
    // and the fifth lacks TBSTATE_ENABLED.
    const TBBUTTON row[] = {{0, 41, TBSTATE_ENABLED, TBSTYLE_BUTTON, 0, 0},
                            {0, 0, 0, TBSTYLE_SEP, 0, 0},
                            {1, 42, TBSTATE_ENABLED, TBSTYLE_CHECK, 0, 0},
                            {5, 43, TBSTATE_ENABLED | TBSTATE_HIDDEN, TBSTYLE_BUTTON, 0, 0},
                            {5, 44, 0, TBSTYLE_BUTTON, 0, 0}};
    SendMessageW(bar, TB_ADDBUTTONSW, 5, reinterpret_cast<LPARAM>(row));
    SendMessageW(bar, TB_AUTOSIZE, 0, 0);
    Pump();
    QWidget* w = Widget(bar);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->width(), 200);
    const auto buttons = Buttons(w);
    ASSERT_EQ(buttons.size(), 5u);
    // The lefts follow from the layout: the first button spans 0 to 23, the separator takes 8 more
    // to 31, the check button 23 more to 54, and the hidden button takes no room.
    struct Case {
        bool visible, enabled, checkable, pictured;
        const char* tip;
        int left;
    } cases[] = {{true, true, false, true, "Tip 41", 0},
                 {false, true, false, false, "", 0},
                 {true, true, true, true, "Tip 42", 31},
                 {false, true, false, false, "", 0},
                 {true, false, false, false, "Tip 44", 54}};
    for (size_t i = 0; i < buttons.size(); ++i) {
        const Case& c = cases[i];
        QToolButton* b = buttons[i];
        EXPECT_EQ(b->isVisibleTo(w), c.visible) << i;
        // Hidden buttons carry no other expectation.
        if (!c.visible)
            continue;
        EXPECT_EQ(b->isEnabled(), c.enabled) << i;
        EXPECT_EQ(b->isCheckable(), c.checkable) << i;
        EXPECT_EQ(b->icon().isNull(), !c.pictured) << i;
        EXPECT_EQ(b->toolTip(), QString::fromLatin1(c.tip)) << i;
        EXPECT_EQ(b->x(), c.left) << i;
    }
    // A button without a picture shows the start of its name, whole within its place.
    auto labelFits = [](QToolButton* b) {
        // The label must be a prefix of "Tip 44" and narrower than the button, which the widget
        // trims it to be.
        return b->text().startsWith(QLatin1Char('T')) &&
               b->fontMetrics().horizontalAdvance(b->text()) < b->width();
    };
    EXPECT_TRUE(labelFits(buttons[4])) << buttons[4]->text().toStdString();
    g_pressed.clear();
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    QTest::mouseClick(buttons[4], Qt::LeftButton); // disabled: nothing
    Pump();
    // Only the check button's press arrives, as a WM_COMMAND with id 42 in the low word and
    // BN_CLICKED in the high word.
    EXPECT_EQ(g_pressed, (std::vector<WPARAM>{MAKEWPARAM(42, BN_CLICKED)}));
    // The model toggled the check on the press, and the pump's sync carried it back to the Qt
    // button.
    EXPECT_EQ(SendMessageW(bar, TB_ISBUTTONCHECKED, 42, 0), TRUE);
    EXPECT_TRUE(buttons[2]->isChecked());
    // Hiding a button in the model hides it on the screen.
    SendMessageW(bar, TB_HIDEBUTTON, 41, MAKELPARAM(1, 0));
    Pump();
    EXPECT_FALSE(buttons[0]->isVisibleTo(w));
    // With button 41 hidden, the separator starts the row at 0 and the check button follows its 8
    // pixels.
    EXPECT_EQ(buttons[2]->x(), 8);
    EXPECT_TRUE(labelFits(buttons[4])) << buttons[4]->text().toStdString();
    // Saves a picture of the owner to look at; the test requires only that the save succeeds.
    EXPECT_TRUE(Widget(owner)->grab().save(TEST_BINARY_DIR "/tool_bar_ctrl.png"));
    // Syncs that change nothing repaint nothing: the buttons do not keep the display busy.
    Pump();
    // The filter goes on after a pump, so only paints during the five pumps below are counted.
    PaintCount count;
    for (QToolButton* b : buttons)
        b->installEventFilter(&count);
    for (int i = 0; i < 5; ++i)
        Pump();
    EXPECT_EQ(count.paints, 0);
}

} // namespace
