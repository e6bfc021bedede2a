// The menus and the output sheet worked by the keyboard alone, and the undo and redo lists of the
// toolbar worked by the mouse, as a person meets them on a desktop: "Output" and "Options" share
// their letter and both are reached, Left and Right walk the bar, the sheet's pages are tabs that
// Ctrl+Tab and Ctrl+PageDown step through, Escape ends the sheet as Cancel, and a row picked in
// the undo list undoes that many actions. Every step leaves a picture in the build tree.
#include "kelvane/tests/desktop/desktop_fixture.h"

#include <cmath>
#include <cstdlib>
#include <thread>

namespace desktop {
namespace {

// How many pixels differ between two pictures of one size: a drawing of thin lines, or a check
// mark, is a small part of a window.
long Differing(const QImage& a, const QImage& b) {
    return std::lround((1.0 - SameFraction(a, b)) * double(a.width()) * double(a.height()));
}

// A picture much nearer to `to` than `other` is.
bool NearerTo(const QImage& picture, const QImage& to, const QImage& other) {
    return Differing(picture, to) * 10 < Differing(other, to);
}

// More than a caret's blink.
constexpr long kChange = 20;

class DesktopMenus : public DesktopTest {
protected:
    // Opens the design and waits until its window has the keyboard.
    void OpenSign(const std::string& name) {
        const std::filesystem::path sign = SampleCopy(name);
        Launch({sign.string()});
        ASSERT_NO_FATAL_FAILURE(InstallFileCutter());
        ASSERT_TRUE(screen.WaitUntilActive(kMainTitle + " - " + QString::fromStdString(name)));
    }

    // The left edge of the program's menu open now (a menu opens under its title on the bar),
    // once it is other than `not`; -1 when none shows within the bound.
    int MenuOpen(int notAt = -2, std::chrono::milliseconds bound = 10s) {
        const int barBottom = MainWindow().rect.top() + 40;
        const auto end = std::chrono::steady_clock::now() + bound;
        do {
            for (const ShownWindow& w : screen.Windows())
                if (w.overlay && w.wmClass == "kelvane" && w.rect.top() < barBottom &&
                    w.rect.x() != notAt) {
                    program->WaitUntilIdle();
                    return w.rect.x();
                }
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < end);
        return -1;
    }
    bool NoMenuOpen(std::chrono::milliseconds bound = 10s) {
        const auto end = std::chrono::steady_clock::now() + bound;
        do {
            bool open = false;
            for (const ShownWindow& w : screen.Windows())
                open = open || (w.overlay && w.wmClass == "kelvane");
            if (!open)
                return true;
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }

    // The window's own picture (or the part of it in `part`) once it stops changing; with
    // `differs`, once it differs from that picture.
    QImage Steady(const ShownWindow& w, const QImage& differs = QImage(), QRect part = QRect()) {
        QImage last;
        for (int i = 0; i < 100; ++i) {
            program->WaitUntilIdle();
            QImage now = screen.Picture(w);
            if (!part.isNull())
                now = now.copy(part);
            // A caret blinking in a field is no change.
            if (!last.isNull() && Differing(now, last) <= kChange &&
                (differs.isNull() || Differing(now, differs) > kChange))
                return now;
            last = now;
            std::this_thread::sleep_for(100ms);
        }
        return last;
    }
};

TEST_F(DesktopMenus, MenusAndTheOutputSheetByTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(OpenSign("menus.kdx"));

    // Alt+O opens "Output"; O again moves on to "Options", and again back round.
    screen.Key("alt+o");
    const int output = MenuOpen();
    ASSERT_GE(output, 0);
    Shot("alt-o-output");
    screen.Key("o");
    const int options = MenuOpen(output);
    ASSERT_GT(options, output) << "the shared letter did not move on";
    Shot("o-options");
    screen.Key("alt+o");
    EXPECT_EQ(MenuOpen(options), output);
    Shot("alt-o-output-again");
    // Left and Right walk the bar with a menu open.
    screen.Key("Right");
    const int edit = MenuOpen(output);
    EXPECT_GT(edit, output);
    EXPECT_LT(edit, options);
    Shot("right-edit");
    screen.Key("Left");
    EXPECT_EQ(MenuOpen(edit), output);
    screen.Key("Left");
    const int design = MenuOpen(output);
    EXPECT_LT(design, output);
    EXPECT_GE(design, 0);
    Shot("left-design");
    screen.Key("Escape");
    screen.Key("Escape");
    ASSERT_TRUE(NoMenuOpen());

    // Alt alone hands the bar to the keyboard: O, O reach "Options", whose third item opens the
    // output settings.
    screen.Key("Alt_L");
    program->WaitUntilIdle();
    screen.Key("o");
    EXPECT_EQ(MenuOpen(), output);
    screen.Key("o");
    EXPECT_EQ(MenuOpen(output), options);
    Shot("alt-then-o-o");
    screen.Key("Down");
    screen.Key("Down");
    screen.Key("Return");
    ShownWindow sheet;
    ASSERT_TRUE(screen.WaitForWindow("Output Setup Details", &sheet));
    ASSERT_TRUE(screen.WaitUntilActive(sheet));
    Shot("sheet-output-page");
    // A dialog of fixed size: no handle of the window manager below its buttons.
    EXPECT_FALSE(screen.Resizable(sheet));
    const QImage first = Steady(sheet);

    // The pages are tabs: Ctrl+Tab and Ctrl+PageDown step on, Ctrl+Shift+Tab and Ctrl+PageUp
    // back, round the row.
    screen.Key("ctrl+Tab");
    const QImage second = Steady(sheet, first);
    EXPECT_LT(SameFraction(second, first), 0.99) << "Ctrl+Tab did not show the next page";
    Shot("sheet-ctrl-tab");
    screen.Key("ctrl+Next");
    const QImage third = Steady(sheet, second);
    EXPECT_LT(SameFraction(third, first), 0.99);
    EXPECT_LT(SameFraction(third, second), 0.99);
    Shot("sheet-ctrl-pagedown");
    screen.Key("ctrl+Next");
    EXPECT_GT(SameFraction(Steady(sheet, third), first), 0.99) << "the row does not go round";
    screen.Key("ctrl+shift+Tab");
    EXPECT_GT(SameFraction(Steady(sheet, first), third), 0.99);
    screen.Key("ctrl+Prior");
    EXPECT_GT(SameFraction(Steady(sheet, third), second), 0.99);
    Shot("sheet-back");
    screen.Key("ctrl+Prior");
    EXPECT_GT(SameFraction(Steady(sheet, second), first), 0.99);

    // "Auto-Rotate" turned on with the mouse, then Escape: the sheet ends as Cancel, and opened
    // again it shows the settings as they were.
    const QRect autoRotate(199, 50, 100, 28);
    const QImage off = first.copy(autoRotate);
    screen.Click(sheet.rect.x() + 219, sheet.rect.y() + 64);
    EXPECT_GT(Differing(Steady(sheet, off, autoRotate), off), kChange)
        << "the click changed nothing";
    Shot("sheet-auto-rotate-on");
    screen.Key("Escape");
    ASSERT_TRUE(screen.WaitUntilGone(sheet));
    ASSERT_TRUE(screen.WaitUntilActive(kMainTitle + " - menus.kdx"));
    Shot("sheet-escaped");
    screen.Key("alt+o");
    ASSERT_EQ(MenuOpen(), output);
    screen.Key("o");
    ASSERT_EQ(MenuOpen(output), options);
    screen.Key("Down");
    screen.Key("Down");
    screen.Key("Return");
    ASSERT_TRUE(screen.WaitForWindow("Output Setup Details", &sheet));
    ASSERT_TRUE(screen.WaitUntilActive(sheet));
    EXPECT_GT(SameFraction(Steady(sheet), first), 0.99) << "Escape kept the change";
    Shot("sheet-again-unchanged");
    screen.Key("Escape");
    ASSERT_TRUE(screen.WaitUntilGone(sheet));

    // The keyboard is the design's again: everything selected and deleted marks it changed.
    ASSERT_TRUE(screen.WaitUntilActive(kMainTitle + " - menus.kdx"));
    screen.Key("ctrl+a");
    screen.Key("Delete");
    ASSERT_TRUE(screen.WaitForWindow(kMainTitle + " - menus.kdx*"));
    Shot("deleted");
    ASSERT_NO_FATAL_FAILURE(ExitAnsweringNo());
}

// The undo list opens from the arrow beside the Undo button, under it on the display; the row
// under the pointer and those above it are picked, and a click undoes that many actions. The
// redo list beside it does the same the other way.
TEST_F(DesktopMenus, TheUndoAndRedoListsUndoAndRedoUpToThePickedRow) {
    ASSERT_NO_FATAL_FAILURE(OpenSign("undo.kdx"));
    const ShownWindow main = MainWindow();
    // The drawing, without the title, the toolbars and the status bar that tell of changes.
    const QRect drawing(0, 120, main.rect.width(), main.rect.height() - 200);
    auto design = [&](const QImage& differs) { return Steady(main, differs, drawing); };
    // Two actions: everything rotated, then deleted. The pictures are taken with nothing
    // selected (Escape clears the selection), as the lists leave it.
    const QImage untouched = Steady(main, QImage(), drawing);
    screen.Key("ctrl+a");
    screen.Key("alt+e");
    screen.Key("r");
    // The angle is typed once the menu has closed and the rotate tool is there.
    program->WaitUntilIdle();
    screen.Type("30");
    screen.Key("Return");
    ASSERT_TRUE(screen.WaitForWindow(kMainTitle + " - undo.kdx*"));
    // The first Escape ends the rotate tool, the second clears the selection.
    screen.Key("Escape");
    program->WaitUntilIdle();
    screen.Key("Escape");
    const QImage once = design(untouched);
    ASSERT_GT(Differing(once, untouched), kChange) << "the rotation changed nothing";
    screen.Key("ctrl+a");
    screen.Key("Delete");
    const QImage twice = design(once);
    ASSERT_GT(Differing(twice, once), kChange) << "the delete changed nothing";
    Shot("rotated-and-deleted");

    // The arrow beside Undo (the toolbar under the menu bar): a list of the two actions.
    const QPoint undoArrow(main.rect.x() + 153, main.rect.y() + 29);
    const QPoint redoArrow(main.rect.x() + 189, main.rect.y() + 29);
    // The list drops from the toolbar's row.
    auto list = [&] {
        const auto end = std::chrono::steady_clock::now() + 10s;
        do {
            for (const ShownWindow& w : screen.Windows())
                if (w.overlay && w.wmClass == "kelvane" && w.rect.top() > main.rect.top() + 20 &&
                    w.rect.top() < main.rect.top() + 60)
                    return w;
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < end);
        return ShownWindow{};
    };
    // Escape closes the list and undoes nothing.
    screen.Click(undoArrow.x(), undoArrow.y());
    const ShownWindow escaped = list();
    ASSERT_NE(escaped.id, 0u) << "no undo list";
    screen.Key("Escape");
    ASSERT_TRUE(screen.WaitUntilGone(escaped));
    EXPECT_TRUE(NearerTo(Steady(main, QImage(), drawing), twice, once)) << "Escape undid";
    screen.Click(undoArrow.x(), undoArrow.y());
    const ShownWindow undo = list();
    ASSERT_NE(undo.id, 0u) << "no undo list";
    EXPECT_LE(std::abs(undo.rect.left() - (undoArrow.x() - 30)), 30) << "not under the button";
    const QImage one = Steady(undo);
    Shot("undo-list");
    // Two rows above the label strip (a little taller than a row): their middles lie at about
    // 15 % and 44 % of the list's height. Pointing at the second picks both (the label says
    // so); a click undoes both.
    auto middleOf = [](const ShownWindow& w, int row) {
        return QPoint(w.rect.x() + w.rect.width() / 2,
                      w.rect.y() + w.rect.height() * (row == 0 ? 15 : 44) / 100);
    };
    // A pointer that came before the list took it is moved again, as a person would.
    QImage picked = one;
    for (int nudge = 0; nudge < 5 && Differing(picked, one) <= kChange; ++nudge) {
        screen.MoveTo(middleOf(undo, 1).x() + nudge % 2, middleOf(undo, 1).y());
        picked = Steady(undo, one);
    }
    EXPECT_GT(Differing(picked, one), kChange) << "the list did not follow the pointer";
    Shot("undo-two-picked");
    screen.Click(middleOf(undo, 1).x(), middleOf(undo, 1).y());
    ASSERT_TRUE(screen.WaitUntilGone(undo));
    EXPECT_TRUE(NearerTo(design(twice), untouched, once)) << "not both actions undone";
    Shot("undone-both");

    // The redo list: its first row redoes one.
    screen.Click(redoArrow.x(), redoArrow.y());
    const ShownWindow redo = list();
    ASSERT_NE(redo.id, 0u) << "no redo list";
    Shot("redo-list");
    screen.Click(middleOf(redo, 0).x(), middleOf(redo, 0).y());
    ASSERT_TRUE(screen.WaitUntilGone(redo));
    const QImage redone = design(untouched);
    EXPECT_TRUE(NearerTo(redone, once, twice) && NearerTo(redone, once, untouched))
        << "not the rotation alone redone";
    Shot("redone-one");
    ASSERT_NO_FATAL_FAILURE(ExitAnsweringNo());
}

} // namespace
} // namespace desktop
