// The main window's bars as a person meets them: the status bar stays through restores,
// maximises and resizes by the window manager and comes back with Options > Status Bar; a
// hidden menu bar comes back through the toolbar menu on the toolbars and beside them, and Alt
// and a letter open its menus at once; F10 and Alt alone hand the bar to the keyboard. Input is
// real X input; every step leaves a picture in the build tree (desktop/<test>/).
#include "kelvane/tests/desktop/desktop_window_fixture.h"

#include <cmath>
#include <thread>

namespace desktop {
namespace {

// The status bar's right end: its key indicators (CAP, NUM, INS), right-aligned along the
// window's bottom edge whatever the window's width.
constexpr int kStatusHeight = 20;
constexpr int kStatusEnd = 200;
// The bar as it was, allowing for a few pixels of a repaint caught midway.
constexpr long kStatusSame = 4;
// The menu bar along the window's top.
constexpr int kMenuBarHeight = 20;
// The menu bar, the toolbars and the tabs: the top rows of the window.
constexpr int kTopRows = 64;
// More than a caret's blink.
constexpr long kChange = 20;

class DesktopBars : public DesktopWindowTest {
protected:
    QImage StatusEnd(const ShownWindow& w) {
        return screen.Picture(w).copy(w.rect.width() - kStatusEnd, w.rect.height() - kStatusHeight,
                                      kStatusEnd, kStatusHeight);
    }

    // Whether the status bar shows along the window's bottom, as `status` showed it, within the
    // bound.
    bool StatusBarShows(const QImage& status, std::chrono::milliseconds bound = 10s) {
        const auto end = std::chrono::steady_clock::now() + bound;
        do {
            program->WaitUntilIdle();
            const ShownWindow w = MainWindow();
            if (Differing(StatusEnd(w), status) <= kStatusSame)
                return true;
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }

    // Whether a menu of the program shows (past the window manager, taller than a tooltip).
    bool MenuShown() {
        for (const ShownWindow& w : screen.Windows())
            if (w.overlay && w.wmClass == "kelvane" && w.rect.height() >= 40)
                return true;
        return false;
    }

    // Waits until a menu shows, or none does, within the bound.
    bool MenuComes(bool shows, std::chrono::milliseconds bound = 10s) {
        const auto end = std::chrono::steady_clock::now() + bound;
        while (MenuShown() != shows && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(50ms);
        program->WaitUntilIdle();
        return MenuShown() == shows;
    }
};

TEST_F(DesktopBars, TheStatusBarStaysThroughRestoresMaximisesAndResizes) {
    ASSERT_NO_FATAL_FAILURE(OpenSign("bars.kdx"));
    ShownWindow main;
    ASSERT_TRUE(MainWindowBecomes([&](const ShownWindow& w) { return hand->Maximised(w); }, &main));
    program->WaitUntilIdle();
    const QImage status = StatusEnd(MainWindow());
    Shot("maximised");
    int lost = 0;
    for (int cycle = 0; cycle < 30; ++cycle) {
        SCOPED_TRACE("cycle " + std::to_string(cycle));
        const std::string at = std::to_string(cycle);
        // Restored by a double click on the title bar.
        hand->DoubleClick(main.rect.center().x(), main.rect.top() - 10);
        ASSERT_TRUE(
            MainWindowBecomes([&](const ShownWindow& w) { return !hand->Maximised(w); }, &main));
        if (!StatusBarShows(status)) {
            ++lost;
            Shot(at + "-restored-without-status-bar");
        }
        // Sized by the manager.
        const QRect placed(40 + cycle * 7, 60 + cycle * 5, 760 + cycle * 13, 560 + cycle * 9);
        hand->MoveResize(main, placed);
        ASSERT_TRUE(MainWindowBecomes(
            [&](const ShownWindow& w) { return w.rect.size() == placed.size(); }, &main));
        if (!StatusBarShows(status)) {
            ++lost;
            Shot(at + "-resized-without-status-bar");
        }
        // Maximised by a double click on the title bar.
        hand->DoubleClick(main.rect.center().x(), main.rect.top() - 10);
        ASSERT_TRUE(
            MainWindowBecomes([&](const ShownWindow& w) { return hand->Maximised(w); }, &main));
        if (!StatusBarShows(status)) {
            ++lost;
            Shot(at + "-maximised-without-status-bar");
        }
    }
    EXPECT_EQ(lost, 0);
    Shot("after-cycles");

    // Options > Status Bar takes it away and brings it back.
    for (const char* step : {"hidden", "shown"}) {
        SCOPED_TRACE(step);
        screen.Key("alt+o");
        ASSERT_TRUE(MenuComes(true));
        screen.Key("o");
        program->WaitUntilIdle();
        screen.Key("s");
        const bool shown = std::string(step) == "shown";
        const auto end = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < end && !shown &&
               Differing(StatusEnd(MainWindow()), status) <= kStatusSame)
            std::this_thread::sleep_for(100ms);
        if (shown)
            EXPECT_TRUE(StatusBarShows(status));
        else
            EXPECT_GT(Differing(StatusEnd(MainWindow()), status), kStatusSame);
        Shot(std::string("status-bar-") + step);
    }
}

// The menu bar hidden by the toolbar menu leaves no strip: the toolbars, the tabs and the drawing
// move up as a whole. A right click on a toolbar, or on the strip beside the toolbars, offers the
// toolbar menu whose first item brings the bar back; Alt and a letter open that menu at once
// on a hidden bar, and Alt alone takes the bar away again.
TEST_F(DesktopBars, AHiddenMenuBarComesBackWhereAPersonLooks) {
    ASSERT_NO_FATAL_FAILURE(OpenSign("menus.kdx"));
    const ShownWindow main = MainWindow();
    // The left end of the top rows: the toolbar's first buttons and the design's tab (the
    // buttons further right tell of the commands' states, which may change meanwhile).
    const QRect left(0, 0, 48, kTopRows);
    const QImage withBar = Steady(main, QRect(0, 0, left.width(), kTopRows + 40));
    const QImage bar = Steady(main, QRect(0, 0, 400, kMenuBarHeight));
    // The toolbar menu's first item, "Menu Bar", by the keyboard once the menu shows.
    auto toolbarMenuAt = [&](int x, int y, bool pickFirst) {
        screen.Click(main.rect.x() + x, main.rect.y() + y, 3);
        if (!MenuComes(true))
            return false;
        Shot("toolbar-menu-" + std::to_string(x) + "-" + std::to_string(y));
        if (pickFirst) {
            screen.Key("Down");
            screen.Key("Return");
        } else {
            screen.Key("Escape");
        }
        return MenuComes(false);
    };
    // The rows below the bar moved up by its height as a whole, nothing left in their place.
    auto movedUp = [&](const QImage& now) {
        for (int by = 10; by <= 40; ++by)
            if (Differing(now.copy(0, 0, left.width(), kTopRows),
                          withBar.copy(0, by, left.width(), kTopRows)) == 0)
                return true;
        return false;
    };

    // On the menu bar past its titles.
    ASSERT_TRUE(toolbarMenuAt(700, 10, true)) << "no toolbar menu on the menu bar";
    const QImage hidden = Steady(main, left, withBar.copy(left));
    EXPECT_TRUE(movedUp(hidden)) << "the toolbars and tabs did not move up as a whole";
    Shot("menu-bar-hidden");
    // On a toolbar, and on the strip beside the toolbars, where the bar was.
    EXPECT_TRUE(toolbarMenuAt(300, 10, false)) << "no toolbar menu on a toolbar";
    EXPECT_TRUE(toolbarMenuAt(1000, 10, false)) << "no toolbar menu beside the toolbars";
    EXPECT_EQ(Differing(Steady(main, left), hidden), 0);

    // Alt and a letter: the bar for the moment, with the menu open at once.
    screen.Key("alt+d");
    EXPECT_TRUE(MenuComes(true)) << "Alt+D opened no menu";
    Shot("alt-d");
    screen.Key("Escape");
    screen.Key("Escape");
    EXPECT_TRUE(MenuComes(false));
    EXPECT_EQ(Differing(Steady(main, QRect(0, 0, 400, kMenuBarHeight)), bar), 0)
        << "the bar did not show for the moment";
    // Alt alone takes the bar shown for the moment away again.
    screen.Key("Alt_L");
    EXPECT_EQ(Differing(Steady(main, left, withBar.copy(left)), hidden), 0) << "Alt left the bar";
    Shot("alt-hides-again");

    // The toolbar menu on a toolbar brings the bar back for good.
    ASSERT_TRUE(toolbarMenuAt(300, 10, true));
    EXPECT_EQ(Differing(Steady(main, left, hidden), withBar.copy(left)), 0)
        << "the bar did not come back as it was";
    Shot("menu-bar-back");
    // The keyboard is the design's.
    screen.Key("ctrl+a");
    screen.Key("Delete");
    EXPECT_TRUE(screen.WaitForWindow(kMainTitle + " - menus.kdx*"));
}

// F10, and Alt alone, hand the menu bar to the keyboard with its first menu highlighted; Left
// and Right walk the titles, and Escape leaves the bar as it was. No menu opens on the way.
TEST_F(DesktopBars, F10AndAltHighlightTheFirstMenuAndTheArrowsWalkTheBar) {
    ASSERT_NO_FATAL_FAILURE(OpenSign("keys.kdx"));
    const ShownWindow main = MainWindow();
    const QRect bar(0, 0, 400, kMenuBarHeight);
    const QImage plain = Steady(main, bar);
    for (const char* key : {"F10", "Alt_L"}) {
        SCOPED_TRACE(key);
        screen.Key(key);
        const QImage first = Steady(main, bar, plain);
        EXPECT_GT(Differing(first, plain), kChange) << "nothing is highlighted";
        Shot(std::string(key) + "-first");
        screen.Key("Right");
        const QImage second = Steady(main, bar, first);
        EXPECT_GT(Differing(second, first), kChange) << "Right did not walk";
        Shot(std::string(key) + "-right");
        screen.Key("Left");
        EXPECT_EQ(Differing(Steady(main, bar, second), first), 0) << "Left did not walk back";
        EXPECT_FALSE(MenuShown()) << "a menu opened";
        screen.Key("Escape");
        EXPECT_EQ(Differing(Steady(main, bar, first), plain), 0) << "Escape did not leave";
        Shot(std::string(key) + "-escape");
    }
    // The keyboard is the design's again.
    screen.Key("ctrl+a");
    screen.Key("Delete");
    EXPECT_TRUE(screen.WaitForWindow(kMainTitle + " - keys.kdx*"));
}

} // namespace
} // namespace desktop
