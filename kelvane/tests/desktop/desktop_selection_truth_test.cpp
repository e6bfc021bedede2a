// The design view tells the truth about the selection: after every click, command, undo and
// redo the view shows what View > Redraw draws there, handles included; the status bar tells
// of the selection as soon as it changes; and the output simulation leaves no mark behind.
// The program runs as a person meets it on most days, its cutter installed on an earlier start,
// and on the first start.
#include "kelvane/tests/desktop/desktop_fixture.h"

#include <functional>

namespace desktop {
namespace {

class DesktopSelectionTruth : public DesktopTest {
protected:
    // The first start installs the cutter and ends; the sign is a copy of the sample.
    void InstallOnAnEarlierStart() {
        Launch();
        ASSERT_NO_FATAL_FAILURE(InstallFileCutter());
        screen.Key("alt+d");
        screen.Key("x");
        ASSERT_EQ(program->WaitForExit(60s), 0);
        sign = SampleCopy("truth.kdx");
    }

    // A start on the sign, its window with the keyboard; with install, the first start, whose
    // cutter installation comes first.
    void StartOnTheSign(bool install = false) {
        if (install)
            sign = SampleCopy("truth.kdx");
        Launch({sign.string()});
        if (install) {
            ASSERT_NO_FATAL_FAILURE(InstallFileCutter());
        }
        ASSERT_TRUE(screen.WaitUntilActive(kMainTitle + " - truth.kdx"));
        main = MainWindow();
        // Below the tabs and rulers, left of the vertical scroll bar, above the horizontal one
        // and the status bar; the status bar's panes right of the message pane.
        view = QRect(0, 72, main.rect.width() - 17, main.rect.height() - 72 - 38);
        status = QRect(main.rect.width() / 2, main.rect.height() - 20, main.rect.width() / 2, 20);
    }

    // Ends the program, answering No when a change is unsaved.
    void Exit() {
        screen.Key("alt+d");
        screen.Key("x");
        ShownWindow question;
        if (WaitForSecondWindow(&question, 5s)) {
            ASSERT_TRUE(screen.WaitUntilActive(question));
            screen.Key("alt+n");
        }
        ASSERT_EQ(program->WaitForExit(60s), 0);
    }

    // What the view shows equals what a redraw (Ctrl+R) draws; the picture is left as step.
    QImage ExpectTheRedrawsPicture(const std::string& step) {
        const QImage shown = Steady(main, view);
        Shot(step);
        screen.Key("ctrl+r");
        const QImage redrawn = Steady(main, view);
        const long lie = DifferingPixels(shown, redrawn);
        EXPECT_EQ(lie, 0) << step << ": the view is not what a redraw draws";
        if (lie != 0)
            Shot(step + "-redrawn");
        return redrawn;
    }

    // A point of the view's picture on the screen.
    QPoint OnScreen(QPoint p) const { return main.rect.topLeft() + view.topLeft() + p; }
    void ClickAt(QPoint p) { screen.Click(p.x(), p.y()); }

    // The left stroke of the sign's "E" in the view's picture, found by way of the sign's
    // border; a null point when the border is not in the view.
    static QPoint WordStroke(const QImage& picture) {
        auto dark = [&](int x, int y) { return qGray(picture.pixel(x, y)) < 100; };
        const int middle = picture.height() / 2;
        int left = 30, right = picture.width() - 5, top = 5, bottom = picture.height() - 5;
        // Right of the vertical ruler, left of the view's edge.
        while (left < right && !dark(left, middle))
            ++left;
        while (right > left && !dark(right, middle))
            --right;
        while (top < middle && !dark(left + 5, top))
            ++top;
        while (bottom > middle && !dark(left + 5, bottom))
            --bottom;
        if (right - left < 200 || bottom - top < 100)
            return QPoint();
        // Where the sample design puts the stroke in its border.
        const int y = top + (bottom - top) * 505 / 1000;
        const int x = left + (right - left) * 661 / 1000;
        for (int d = 0; d < 8; ++d)
            for (int at : {x - d, x + d})
                if (dark(at, y))
                    return QPoint(at, y);
        return QPoint();
    }

    std::filesystem::path sign;
    ShownWindow main;
    QRect view, status;
};

// Rounds of a walk with the sign's word: selected by a click, turned by the rotate tool (its
// dialog, a typed angle, or the dialog's preview taken back), the turn undone and redone, an empty
// place clicked, everything selected, the tool left, the turn undone and the selection cleared.
// After each step the view is what a redraw draws: no handles lost, none left over, none where
// nothing is selected.
TEST_F(DesktopSelectionTruth, AfterEveryStepTheViewIsWhatARedrawDraws) {
    ASSERT_NO_FATAL_FAILURE(InstallOnAnEarlierStart());
    ASSERT_NO_FATAL_FAILURE(StartOnTheSign());
    const QImage unselected = Steady(main, view);
    const QPoint stroke = WordStroke(unselected);
    ASSERT_FALSE(stroke.isNull()) << "the sign is not in the view";
    const QPoint word = OnScreen(stroke);
    // Above the sign's border.
    const QPoint empty = OnScreen(QPoint(stroke.x(), 40));

    struct Step {
        const char* name;
        std::function<void(int round)> act;
    };
    const Step steps[] = {
        {"click-word", [&](int) { ClickAt(word); }},
        {"rotate-tool", [&](int) { screen.Key("ctrl+e"); }},
        {"rotate",
         [&](int round) {
             if (round % 3 == 1) {
                 // The typed angle turns the word once no digit has come for a while.
                 const QImage before = Steady(main, view);
                 screen.Type("30");
                 screen.Key("Return");
                 Steady(main, view, before);
                 return;
             }
             const QImage before = Steady(main, view);
             ShownWindow dialog;
             ASSERT_TRUE(OpenByKey("n", "Rotate", &dialog));
             // Down and Space pick 45 degrees.
             screen.Key("Down");
             screen.Key("space");
             if (round % 3 == 0) {
                 screen.Key("Return");
                 ASSERT_TRUE(screen.WaitUntilGone(dialog));
                 return;
             }
             // Preview (7 by 14 pixels to 4 by 8 dialog units) turns the word at once;
             // Escape takes the turn back, and the word is shown as it was.
             screen.Click(dialog.rect.x() + 47, dialog.rect.y() + 140);
             Steady(main, view, before);
             screen.Key("Escape");
             ASSERT_TRUE(screen.WaitUntilGone(dialog));
             EXPECT_EQ(DifferingPixels(Steady(main, view), before), 0)
                 << "the preview's turn is still shown";
         }},
        {"undo", [&](int) { screen.Key("ctrl+z"); }},
        {"redo", [&](int) { screen.Key("ctrl+y"); }},
        {"click-empty", [&](int) { ClickAt(empty); }},
        {"select-all", [&](int) { screen.Key("ctrl+a"); }},
        {"leave-tool", [&](int) { screen.Key("Escape"); }},
        {"undo-again", [&](int) { screen.Key("ctrl+z"); }},
        {"clear", [&](int) { screen.Key("Escape"); }},
    };
    for (int round = 0; round < 3; ++round) {
        for (const Step& step : steps) {
            const std::string name = "round" + std::to_string(round) + "-" + step.name;
            SCOPED_TRACE(name);
            ASSERT_NO_FATAL_FAILURE(step.act(round));
            const QImage after = ExpectTheRedrawsPicture(name);
            if (std::string(step.name) == "click-word") {
                EXPECT_GT(DifferingPixels(after, unselected), 100) << "the word shows no selection";
            }
        }
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
}

// Starts on the sign, each clicked on its word at once: the word shows its selection.
TEST_F(DesktopSelectionTruth, EveryStartShowsTheSelectionOfTheFirstClick) {
    ASSERT_NO_FATAL_FAILURE(InstallOnAnEarlierStart());
    for (int start = 0; start < 3; ++start) {
        const std::string name = "start" + std::to_string(start);
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(StartOnTheSign());
        const QImage before = Steady(main, view);
        const QPoint stroke = WordStroke(before);
        ASSERT_FALSE(stroke.isNull()) << "the sign is not in the view";
        ClickAt(OnScreen(stroke));
        const QImage after = ExpectTheRedrawsPicture(name);
        EXPECT_GT(DifferingPixels(after, before), 100) << "the word shows no selection";
        ASSERT_NO_FATAL_FAILURE(Exit());
    }
}

// The status bar tells of the selection as soon as it changes, the pointer kept still: a click
// on the word, Select All, and Escape that clears it.
TEST_F(DesktopSelectionTruth, TheStatusBarFollowsTheSelectionAtOnce) {
    ASSERT_NO_FATAL_FAILURE(InstallOnAnEarlierStart());
    ASSERT_NO_FATAL_FAILURE(StartOnTheSign());
    const QImage nothing = Steady(main, status);
    const QPoint stroke = WordStroke(Steady(main, view));
    ASSERT_FALSE(stroke.isNull()) << "the sign is not in the view";
    // The pointer goes to the word first; the click then moves it no more.
    screen.MoveTo(OnScreen(stroke).x(), OnScreen(stroke).y());
    program->WaitUntilIdle();
    ClickAt(OnScreen(stroke));
    const QImage word = Steady(main, status, nothing, 30);
    EXPECT_GT(DifferingPixels(word, nothing), 50) << "the click's selection is not told";
    Shot("word");
    screen.Key("ctrl+a");
    const QImage all = Steady(main, status, word, 30);
    EXPECT_GT(DifferingPixels(all, word), 50) << "Select All is not told";
    Shot("all");
    screen.Key("Escape");
    EXPECT_EQ(DifferingPixels(Steady(main, status, all, 30), nothing), 0)
        << "the cleared selection is not told";
    Shot("cleared");
}

// The output simulation (Tools > Simulate output) marks the current path's start with a red
// dot; the player closed by Cancel or OK leaves the view as a redraw draws it, with no dot.
TEST_F(DesktopSelectionTruth, TheSimulationLeavesNoDotBehind) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheSign(true));
    auto redPixels = [](const QImage& picture) {
        long n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                n += (picture.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
        return n;
    };
    for (const char* ending : {"alt+c", "alt+o"}) {
        SCOPED_TRACE(ending);
        // The menu opens on its first item.
        screen.Key("alt+t");
        screen.Key("Return");
        ShownWindow options, player;
        ASSERT_TRUE(screen.WaitForWindow("Simulate output", &options));
        ASSERT_TRUE(screen.WaitUntilActive(options));
        screen.Key("Return");
        ASSERT_TRUE(screen.WaitUntilGone(options));
        ASSERT_TRUE(screen.WaitForWindow("Output simulation", &player));
        ASSERT_TRUE(screen.WaitUntilActive(player));
        EXPECT_GT(redPixels(Steady(main, view)), 10) << "no dot while the simulation plays";
        Shot(std::string("playing-") + ending);
        screen.Key(ending);
        ASSERT_TRUE(screen.WaitUntilGone(player));
        ASSERT_TRUE(screen.WaitUntilActive(kMainTitle + " - truth.kdx"));
        EXPECT_EQ(redPixels(Steady(main, view)), 0) << "the dot stayed";
        ExpectTheRedrawsPicture(std::string("closed-") + ending);
    }
    ASSERT_NO_FATAL_FAILURE(Exit());
}

} // namespace
} // namespace desktop
