// Pictures as a person meets them: the colour list shows each cut colour as a swatch, opens
// below its field from its arrow, and gives the keyboard back to the program; menu items show
// their pictures.
#include "kelvane/tests/desktop/desktop_fixture.h"

#include <fstream>
#include <set>
#include <thread>

namespace desktop {
namespace {

using DesktopPictures = DesktopTest;

// The longest run of white pixels in the band of rows no longer than a list's field: the closed
// colour list's empty field, the only wide white thing on the toolbars (the dock beside them is
// wider). Its row, first and last column.
struct WhiteRun {
    int y = -1, left = 0, right = -1;
    int Length() const { return right - left + 1; }
};

constexpr int kMaxField = 200;

WhiteRun WidestWhiteRun(const QImage& image, int top, int bottom) {
    WhiteRun best;
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = 0; x < image.width();) {
            int end = x;
            while (end < image.width() && (image.pixel(end, y) & 0xFFFFFFu) == 0xFFFFFFu)
                ++end;
            if (end - x > best.Length() && end - x <= kMaxField)
                best = WhiteRun{y, x, end - 1};
            x = end + 1;
        }
    return best;
}

// Colours that fill a run of at least `length` pixels on some row: the swatches, not the texts.
std::set<QRgb> SolidColours(const QImage& image, int length) {
    std::set<QRgb> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x + length <= image.width();) {
            const QRgb c = image.pixel(x, y) & 0xFFFFFFu;
            int end = x + 1;
            while (end < image.width() && (image.pixel(end, y) & 0xFFFFFFu) == c)
                ++end;
            if (end - x >= length)
                found.insert(c);
            x = end;
        }
    return found;
}

bool Grey(QRgb c) {
    return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c) && qRed(c) > 0x40;
}

TEST_F(DesktopPictures, TheColourListShowsSwatchesOpensFromItsArrowAndGivesTheKeysBack) {
    // Three pens, three cut colours.
    const std::filesystem::path plot = Profile() / "pens.plt";
    std::ofstream(plot) << "IN;SP1;PU0,0;PD4000,0,4000,4000,0,4000,0,0;"
                           "SP2;PU6000,0;PD10000,0,10000,4000,6000,4000,6000,0;"
                           "SP3;PU12000,0;PD16000,0,16000,4000,12000,4000,12000,0;SP0;";
    Launch({plot.string()});
    ASSERT_NO_FATAL_FAILURE(InstallFileCutter());
    ASSERT_TRUE(screen.WaitForWindow(kMainTitle + " - pens"));
    ASSERT_TRUE(screen.WaitUntilActive(kMainTitle + " - pens"));
    const ShownWindow main = MainWindow();
    Shot("imported");

    // The field sits among the toolbars, between the menu bar and the tabs.
    const QImage before = screen.Screen();
    const WhiteRun field = WidestWhiteRun(before, main.rect.y() + 20, main.rect.y() + 45);
    ASSERT_GE(field.Length(), 60) << "no colour list among the toolbars";
    // A click on the arrow, just right of the field.
    screen.Click(field.right + 9, field.y);
    ShownWindow list;
    bool open = false;
    for (int i = 0; i < 100 && !open; ++i) {
        for (const ShownWindow& w : screen.Windows())
            if (w.overlay && w.wmClass == "kelvane" && w.rect.height() > 30) {
                list = w;
                open = true;
            }
        if (!open)
            std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(open) << "the list did not open from its arrow";
    program->WaitUntilIdle();
    Shot("colour-list-open");
    // Below its field, not over it.
    EXPECT_GT(list.rect.top(), field.y);
    EXPECT_LE(std::abs(list.rect.left() - field.left), 6);
    // One swatch per cut colour, in the rows' own colours.
    const QImage rows = screen.Screen().copy(list.rect);
    std::set<QRgb> swatches;
    for (QRgb c : SolidColours(rows, 20))
        if (!Grey(c))
            swatches.insert(c);
    EXPECT_GE(swatches.size(), 3u) << "swatches seen: " << swatches.size();

    // The second row chosen by the keyboard: the field shows its swatch.
    screen.Key("Down");
    screen.Key("Down");
    screen.Key("Return");
    ASSERT_TRUE(screen.WaitUntilActive(kMainTitle + " - pens"));
    program->WaitUntilIdle();
    Shot("colour-chosen");
    const QImage chosen = screen.Screen().copy(QRect(field.left, field.y - 6, field.Length(), 12));
    bool swatch = false;
    for (QRgb c : SolidColours(chosen, 15))
        swatch = swatch || swatches.count(c) > 0;
    EXPECT_TRUE(swatch) << "the field shows no swatch";

    // The program's keys work from the list: Escape hands the keyboard back, Ctrl+O opens.
    screen.Key("ctrl+o");
    EXPECT_TRUE(screen.WaitForWindow("Open", nullptr, 20s)) << "Ctrl+O did not reach the program";
    Shot("open-from-the-list");
    screen.Key("Escape");
    EXPECT_TRUE(screen.WaitUntilGone("Open"));
}

TEST_F(DesktopPictures, MenuItemsShowTheirPictures) {
    const std::filesystem::path sign = SampleCopy("menus.kdx");
    Launch({sign.string()});
    ASSERT_NO_FATAL_FAILURE(InstallFileCutter());
    ASSERT_TRUE(screen.WaitUntilActive(kMainTitle + " - menus.kdx"));
    // Edit: undo and redo, cut, copy, paste and delete come with pictures.
    screen.Key("alt+e");
    ShownWindow menu;
    bool open = false;
    for (int i = 0; i < 100 && !open; ++i) {
        for (const ShownWindow& w : screen.Windows())
            if (w.overlay && w.wmClass == "kelvane" && w.rect.height() > 100) {
                menu = w;
                open = true;
            }
        if (!open)
            std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(open) << "no Edit menu";
    program->WaitUntilIdle();
    Shot("edit-menu");
    // The pictures' column, left of the texts: rows where something is drawn on the row's own
    // background (a separator is one row, a picture a dozen).
    const QImage shown = screen.Screen().copy(menu.rect);
    int pictured = 0;
    for (int y = 0; y < shown.height(); ++y) {
        const QRgb background = shown.pixel(1, y);
        bool drawn = false;
        for (int x = 3; x < std::min(22, shown.width()); ++x)
            drawn = drawn || shown.pixel(x, y) != background;
        pictured += drawn ? 1 : 0;
    }
    EXPECT_GE(pictured, 60) << "rows with a picture: " << pictured;
    screen.Key("Escape");
    screen.Key("Escape");
}

} // namespace
} // namespace desktop
