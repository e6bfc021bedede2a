// The keyboard in the program's dialogs as a person uses it on a desktop: Tab goes from field to
// field (a spin's arrows take no stop, a radio group one, at its checked button, and the arrows
// move inside the group), and wherever the keyboard is, the colour picker's fields included,
// Escape ends a dialog as its Cancel does and Return as its default button does. Keys are real X
// input; every step leaves a picture in the build tree (desktop/<test>/).
#include "kelvane/tests/desktop/desktop_fixture.h"

#include <QRect>

#include <algorithm>
#include <string>
#include <vector>

namespace desktop {
namespace {

// The box around the pixels that differ between two pictures of one size, or an empty one.
QRect Changed(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return QRect(QPoint(0, 0), a.size());
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                box |= QRect(x, y, 1, 1);
    return box;
}

// The window that follows a dialog when it ends (none when the title is empty), ended in turn
// with Escape; some follow only its default button.
struct NextWindow {
    QString title;
    bool onlyAfterDefault = false;
};

// A dialog reached by keys, with how many Tab stops each of its pages has (a dialog without
// pages has one entry).
struct DialogRow {
    std::string name;
    std::vector<std::string> open; // the keys that open it, each once the program caught up
    QString title;
    std::vector<int> stops;
    NextWindow next;
    bool escapeOnly = false; // its default button would change what later rows meet
};

class DesktopDialogKeys : public DesktopTest {
protected:
    void Keys(const std::vector<std::string>& keys) {
        for (const std::string& k : keys) {
            program->WaitUntilIdle();
            screen.Key(k);
        }
    }
    // The output settings sheet without a design (Options, its last item).
    ShownWindow OpenOutputSettings() {
        Keys({"alt+o", "Up", "Return"});
        ShownWindow sheet;
        EXPECT_TRUE(screen.WaitForWindow("Output Setup Details", &sheet));
        EXPECT_TRUE(screen.WaitUntilActive(sheet));
        program->WaitUntilIdle();
        for (const ShownWindow& w : screen.Windows())
            if (w.id == sheet.id)
                sheet = w;
        return sheet;
    }
    QImage PictureOf(const ShownWindow& w) {
        program->WaitUntilIdle();
        return screen.Picture(w);
    }
    // The window a default button opens after its dialog (a cutter's set-up after the list
    // that picks it) ends with Escape.
    void EndTheNextWindow(const QString& title) {
        ShownWindow next;
        ASSERT_TRUE(screen.WaitForWindow(title, &next));
        ASSERT_TRUE(screen.WaitUntilActive(next));
        screen.Key("Escape");
        ASSERT_TRUE(screen.WaitUntilGone(next, 10s)) << title.toStdString();
    }
    // Opens the dialog again for every stop of every page and every key: the keyboard there,
    // the key ends the dialog.
    void EndFromEveryStop(const DialogRow& row) {
        for (const char* key : {"Escape", "Return"}) {
            if (std::string(key) == "Return" && row.escapeOnly)
                continue;
            for (size_t page = 0; page < row.stops.size(); ++page)
                for (int tabs = 0; tabs < row.stops[page]; ++tabs) {
                    const std::string step = row.name + "-page" + std::to_string(page) + "-tab" +
                                             std::to_string(tabs) + "-" + key;
                    SCOPED_TRACE(step);
                    Keys(row.open);
                    ShownWindow dialog;
                    ASSERT_TRUE(screen.WaitForWindow(row.title, &dialog));
                    ASSERT_TRUE(screen.WaitUntilActive(dialog));
                    // Keys reach the program in order: only what they open is waited for.
                    for (size_t p = 0; p < page; ++p)
                        screen.Key("ctrl+Tab");
                    for (int t = 0; t < tabs; ++t)
                        screen.Key("Tab");
                    if (tabs + 1 == row.stops[page])
                        Shot(step);
                    screen.Key(key);
                    if (!screen.WaitUntilGone(dialog, 5s)) {
                        Shot(step + "-still-there");
                        ADD_FAILURE() << key << " does not end \"" << row.title.toStdString()
                                      << "\" with the keyboard at stop " << tabs;
                        screen.CloseWithManager(dialog);
                        ASSERT_TRUE(screen.WaitUntilGone(dialog, 10s));
                    }
                    if (!row.next.title.isEmpty() &&
                        (std::string(key) == "Return" || !row.next.onlyAfterDefault)) {
                        ASSERT_NO_FATAL_FAILURE(EndTheNextWindow(row.next.title));
                    }
                    ASSERT_TRUE(screen.WaitUntilActive(kMainTitle));
                }
        }
    }
};

TEST_F(DesktopDialogKeys, TabGoesFieldToFieldAndArrowsMoveInsideARadioGroup) {
    Launch();
    ASSERT_NO_FATAL_FAILURE(InstallFileCutter());
    ShownWindow sheet = OpenOutputSettings();
    Shot("output-settings");
    const QImage opened = PictureOf(sheet);
    // "Weed Box" clicked where it shows (the sheet is 270 by 226 dialog units): its size field
    // opens, and Tab takes the keyboard there; what is typed reads back in the field.
    screen.Click(sheet.rect.x() + sheet.rect.width() * 19 / 270,
                 sheet.rect.y() + sheet.rect.height() * 59 / 226);
    program->WaitUntilIdle();
    Keys({"Tab"});
    const QImage beforeTyping = PictureOf(sheet);
    Keys({"7"});
    const QRect typed = Changed(beforeTyping, PictureOf(sheet));
    Shot("weed-size-typed");
    ASSERT_FALSE(typed.isEmpty()) << "the typed digit shows nowhere";
    ASSERT_LT(typed.bottom(), sheet.rect.height() / 3) << "the digit did not land in the weed size";
    // The next Tab passes the spin's arrows: the feed choices are the next stop, and an arrow
    // checks the choice above the checked one. Only the left of the sheet's lower half changes.
    Keys({"Tab"});
    const QImage onTheGroup = PictureOf(sheet);
    Keys({"Up"});
    const QImage arrowed = PictureOf(sheet);
    Shot("feed-after-job");
    const QRect moved = Changed(onTheGroup, arrowed);
    ASSERT_FALSE(moved.isEmpty()) << "the arrow key changed nothing";
    EXPECT_GT(moved.top(), sheet.rect.height() / 2)
        << "the arrow key acted above the feed choices: the Tab stopped at the spin's arrows";
    EXPECT_LT(moved.right(), sheet.rect.width() / 2);
    // Return is OK: the choice is kept and shows when the sheet opens again.
    Keys({"Return"});
    ASSERT_TRUE(screen.WaitUntilGone(sheet));
    sheet = OpenOutputSettings();
    Shot("opened-again");
    const QImage again = PictureOf(sheet);
    const QRect feeds(0, sheet.rect.height() / 2, sheet.rect.width() * 38 / 100,
                      sheet.rect.height() / 3);
    EXPECT_TRUE(again.copy(feeds) != opened.copy(feeds)) << "the feed choice was not kept";
    Keys({"Escape"});
    EXPECT_TRUE(screen.WaitUntilGone(sheet));
}

// Stops are counted as a person tabs: the sheet's tabs, each enabled field, a radio group once,
// then OK and Cancel. The walk of every command opens these dialogs without a design.
TEST_F(DesktopDialogKeys, EscapeAndReturnEndTheOutputSheetFromEveryStopOfEveryPage) {
    Launch();
    ASSERT_NO_FATAL_FAILURE(InstallFileCutter());
    ASSERT_NO_FATAL_FAILURE(EndFromEveryStop(
        {"output-settings", {"alt+o", "Up", "Return"}, "Output Setup Details", {11, 6, 6}, {}}));
}

TEST_F(DesktopDialogKeys, EscapeAndReturnEndTheCutterAndHelpDialogsFromEveryStop) {
    Launch();
    ASSERT_NO_FATAL_FAILURE(InstallFileCutter());
    const DialogRow rows[] = {
        // The list that picks the cutter to set up; its OK goes on to the set-up.
        {"cutter-selection",
         {"alt+d", "Down", "Down", "Right", "Down", "Return"},
         "Cutter Selection",
         {3},
         {"Plotter-Cutter Setup", true}},
        // A new cutter's set-up, and its port's over it: the set-up's OK would install one more.
        {"cutter-setup",
         {"alt+d", "Down", "Down", "Right", "Return"},
         "Plotter-Cutter Setup",
         {5},
         {},
         true},
        {"communications-setup",
         {"alt+d", "Down", "Down", "Right", "Return", "Tab", "space"},
         "Communications Setup",
         {4},
         {"Plotter-Cutter Setup", false}},
        {"about", {"alt+h", "Up", "Return"}, "About", {1}, {}},
    };
    for (const DialogRow& row : rows)
        ASSERT_NO_FATAL_FAILURE(EndFromEveryStop(row));
}

// The colour dialog of the design window's background: its picker's fields come after OK and
// Cancel, and the keys end the dialog from there too.
TEST_F(DesktopDialogKeys, EscapeAndReturnEndTheColourDialogFromItsPicker) {
    const std::filesystem::path sign = SampleCopy("colour.kdx");
    Launch({sign.string()});
    ASSERT_NO_FATAL_FAILURE(InstallFileCutter());
    ASSERT_TRUE(screen.WaitUntilActive(kMainTitle + " - colour.kdx"));
    ASSERT_NO_FATAL_FAILURE(EndFromEveryStop(
        {"colour", {"alt+w", "Down", "Down", "Right", "Down", "Return"}, "Colour", {6}, {}}));
}

} // namespace
} // namespace desktop
