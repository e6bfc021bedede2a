// The roll's tab and the ways to it as a person meets them: the roll shown whole in its view,
// zoomed with the wheel and scrolled, and drawn after a zoom as a redraw draws it; a failed
// import that leaves the window the person was in; guides dragged out of the ruler, flicked,
// overshooting the view or let go outside it; and a cutter choice ended with Escape, which ends
// the send.
#include "kelvane/tests/desktop/desktop_fixture.h"

#include <algorithm>
#include <fstream>
#include <thread>

namespace desktop {
namespace {

// The pointer moved from from to to in even steps over the time given, the buttons as they are.
void MoveAlong(XDesktop& screen, QPoint from, QPoint to, std::chrono::milliseconds over,
               int steps = 25) {
    for (int i = 1; i <= steps; ++i) {
        std::this_thread::sleep_for(over / steps);
        const QPoint at = from + (to - from) * i / steps;
        screen.MoveNow(at.x(), at.y());
    }
}

// The left button pressed at from, moved to to in steps over the time given, released there.
void Drag(XDesktop& screen, QPoint from, QPoint to, std::chrono::milliseconds over) {
    screen.MoveNow(from.x(), from.y());
    std::this_thread::sleep_for(50ms);
    screen.Button(1, true);
    MoveAlong(screen, from, to, over);
    screen.Button(1, false);
}

// A notch of the wheel at the pointer: up, or down.
void Wheel(XDesktop& screen, bool up) {
    screen.Button(up ? 4 : 5, true);
    screen.Button(up ? 4 : 5, false);
}

// Pixels of the picture's row in the span that are near the colour.
int CountInRow(const QImage& image, int y, int x1, int x2, QRgb colour) {
    int n = 0;
    for (int x = std::max(x1, 0); x < std::min(x2, image.width()); ++x) {
        const QRgb p = image.pixel(x, y);
        if (std::abs(qRed(p) - qRed(colour)) < 40 && std::abs(qGreen(p) - qGreen(colour)) < 40 &&
            std::abs(qBlue(p) - qBlue(colour)) < 40)
            ++n;
    }
    return n;
}

// Of the ink (the drawing's dark pixels) in one picture, the fraction still there in the other:
// near 1 when the drawing stayed where it was, far less once it moved.
double InkKept(const QImage& before, const QImage& after) {
    long ink = 0, kept = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (qGray(before.pixel(x, y)) < 128) {
                ++ink;
                kept += qGray(after.pixel(x, y)) < 128 ? 1 : 0;
            }
    return ink ? double(kept) / double(ink) : 1.0;
}

class DesktopRoll : public DesktopTest {
protected:
    // The sample sign opened from the command line, with the file cutter installed.
    void OpenSign() {
        const std::filesystem::path sign = SampleCopy("sign.kdx");
        Launch({sign.string()});
        ASSERT_NO_FATAL_FAILURE(InstallFileCutter());
        ASSERT_TRUE(screen.WaitUntilActive(kMainTitle + " - sign.kdx"));
    }

    // What the main window shows of its screen area, once the program is idle.
    QImage Shown(const QRect& area) {
        program->WaitUntilIdle();
        return screen.Screen().copy(area);
    }
};

// The roll's sheet, found in a picture of its view: the box of what is not the grey round it.
QRect SheetIn(const QImage& view) {
    constexpr QRgb kSurround = qRgb(0xA0, 0xA0, 0xA0);
    int x1 = view.width(), y1 = view.height(), x2 = -1, y2 = -1;
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x)
            if (view.pixel(x, y) != kSurround && qGray(view.pixel(x, y)) > 250) {
                x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x);
                y2 = std::max(y2, y);
            }
    return x2 < 0 ? QRect() : QRect(QPoint(x1, y1), QPoint(x2, y2));
}

TEST_F(DesktopRoll, TheRollIsShownWholeZoomsWithTheWheelAndDrawsAsItsRedraw) {
    ASSERT_NO_FATAL_FAILURE(OpenSign());
    ASSERT_NO_FATAL_FAILURE(SendToTheFirstRoll());
    Shot("the-roll");
    const ShownWindow main = MainWindow();
    // The view: under the tab strip, above the status bar, less the scroll bars' room.
    const QRect view(main.rect.x() + 4, main.rect.y() + 72, main.rect.width() - 30,
                     main.rect.height() - 112);
    const QImage whole = Shown(view);
    const QRect sheet = SheetIn(whole);
    ASSERT_FALSE(sheet.isEmpty()) << "no sheet in the roll's view";
    // Whole: the grey surround shows on every side of it.
    EXPECT_GT(sheet.top(), 0);
    EXPECT_GT(sheet.left(), 0);
    EXPECT_LT(sheet.bottom(), view.height() - 1);
    EXPECT_LT(sheet.right(), view.width() - 1);

    // The wheel zooms in about the pointer: the sheet grows past the view.
    const QPoint middle = view.topLeft() + sheet.center();
    screen.MoveNow(middle.x(), middle.y());
    for (int i = 0; i < 4; ++i) {
        Wheel(screen, true);
        program->WaitUntilIdle();
    }
    Shot("zoomed-in");
    const QImage zoomed = Shown(view);
    const QRect closer = SheetIn(zoomed);
    EXPECT_GT(closer.width(), sheet.width() * 3) << "the wheel does not zoom the roll";

    // What the view shows after the zoom is what a redraw draws: the design's tab and back.
    ASSERT_NO_FATAL_FAILURE(ClickTab(37, kMainTitle + " - sign.kdx"));
    ASSERT_NO_FATAL_FAILURE(ClickTab(150, "on FILE"));
    Shot("redrawn");
    EXPECT_GT(SameFraction(Shown(view), zoomed), 0.999) << "the zoomed view is not its redraw";

    // Back out with the wheel to the whole roll.
    screen.MoveNow(middle.x(), middle.y());
    for (int i = 0; i < 4; ++i) {
        Wheel(screen, false);
        program->WaitUntilIdle();
    }
    Shot("zoomed-out");
    const QRect out = SheetIn(Shown(view));
    EXPECT_LE(out.width(), sheet.width() + 2);

    // The keyboard zooms too: "z" in, about the pointer.
    screen.Key("z");
    screen.Key("z");
    Shot("zoomed-by-keys");
    EXPECT_GT(SheetIn(Shown(view)).width(), out.width() * 2) << "z does not zoom the roll";

    // The toolbar's Zoom to Fit, the fourth of its zoom buttons, shows the roll whole again.
    screen.Click(main.rect.x() + 326, main.rect.y() + 28);
    Shot("zoomed-to-fit");
    EXPECT_EQ(SheetIn(Shown(view)), sheet) << "Zoom to Fit does not show the roll whole";
}

TEST_F(DesktopRoll, AFailedImportLeavesTheWindowThePersonWasIn) {
    ASSERT_NO_FATAL_FAILURE(OpenSign());
    ASSERT_NO_FATAL_FAILURE(SendToTheFirstRoll());
    ASSERT_NO_FATAL_FAILURE(ClickTab(37, kMainTitle + " - sign.kdx"));
    const ShownWindow main = MainWindow();
    const QRect tabs(main.rect.x(), main.rect.y() + 50, main.rect.width() / 2, 24);
    const QImage before = Shown(tabs);
    Shot("before-the-import");

    // A cutter file that holds no drawing cannot be imported.
    const std::filesystem::path bad = Profile() / "nothing.plt";
    std::ofstream(bad) << "this is no drawing\n";
    screen.Key("ctrl+o");
    ASSERT_TRUE(screen.WaitForWindow("Open"));
    ASSERT_TRUE(screen.WaitUntilActive("Open"));
    screen.Type(bad.string());
    screen.Key("Return");
    ShownWindow box;
    ASSERT_TRUE(WaitForSecondWindow(&box, 20s, {"Open"}));
    ASSERT_TRUE(screen.WaitUntilActive(box));
    Shot("import-failed");
    screen.Key("Return");
    ASSERT_TRUE(screen.WaitUntilGone(box));
    ASSERT_TRUE(screen.WaitUntilActive(kMainTitle));
    Shot("after-the-import");
    EXPECT_EQ(MainWindow().title.toStdString(), (kMainTitle + " - sign.kdx").toStdString());
    EXPECT_GT(SameFraction(Shown(tabs), before), 0.999) << "the tabs changed";
}

TEST_F(DesktopRoll, AGuideFlickedOutOfTheRulerStaysWhereItWasLet) {
    ASSERT_NO_FATAL_FAILURE(OpenSign());
    const ShownWindow main = MainWindow();
    // The view's top ruler runs under the tab strip; the drawing below it.
    const QRect view(main.rect.x() + 30, main.rect.y() + 100, main.rect.width() - 60,
                     main.rect.height() - 160);
    const QImage before = Shown(view);
    const QPoint from(main.rect.x() + 600, main.rect.y() + 85);
    const QPoint to(from.x(), main.rect.y() + 500);
    // As a person flicks it: half a second from the ruler into the drawing.
    Drag(screen, from, to, 500ms);
    Shot("flicked");
    const QImage after = Shown(view);
    // A guide is a blue line across the drawing near where it was let go (the grid may
    // snap it a little).
    const int at = to.y() - view.y();
    int best = 0;
    for (int y = at - 6; y <= at + 6; ++y)
        best = std::max(best, CountInRow(after, y, 0, after.width(), qRgb(0, 0, 255)));
    EXPECT_GT(best, after.width() / 3) << "no guide where the drag ended";
    // The drawing stayed where it was: only the guide's rows differ.
    QImage a = before, b = after;
    for (QImage* image : {&a, &b})
        for (int y = std::max(at - 8, 0); y <= std::min(at + 8, image->height() - 1); ++y)
            for (int x = 0; x < image->width(); ++x)
                image->setPixel(x, y, qRgb(255, 0, 255));
    EXPECT_GT(SameFraction(a, b), 0.99) << "the drawing moved";
}

// Where a guide dragged out of the top ruler goes on its way, in the main window.
enum class Spot {
    Drawing,   // well inside the view
    StatusBar, // below the view
    ScrollBar, // the vertical scroll bar, right of the view
    TabStrip,  // just above the ruler, outside the view
};

struct Leg {
    Spot to;
    std::chrono::milliseconds over;
    // Held there until the view pans under the pointer.
    bool untilPanned = false;
};

struct GuideDrag {
    const char* name;
    std::vector<Leg> path;
    bool makesGuide; // where it was let go, in the drawing
    bool pans;       // the drawing stays moved
};

void PrintTo(const GuideDrag& row, std::ostream* out) {
    *out << row.name;
}

class DesktopRollGuide : public DesktopRoll, public ::testing::WithParamInterface<GuideDrag> {};

// A guide is made where a drag let go of it inside the view, however the pointer got there;
// let go outside the view it is dropped, and the view is where the drag found it. Only holding
// it outside pans the drawing, and a guide brought back in after that stays where it was let go.
TEST_P(DesktopRollGuide, IsMadeWhereItIsLetGoAndNoFlickPansTheDrawing) {
    const GuideDrag& row = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenSign());
    const ShownWindow main = MainWindow();
    const QRect view(main.rect.x() + 30, main.rect.y() + 100, main.rect.width() - 60,
                     main.rect.height() - 160);
    const QImage before = Shown(view);
    const int x = main.rect.x() + 600;
    auto spot = [&](Spot s) {
        switch (s) {
        case Spot::Drawing:
            return QPoint(x, main.rect.y() + 500);
        case Spot::StatusBar:
            return QPoint(x, main.rect.bottom() - 10);
        case Spot::ScrollBar:
            return QPoint(main.rect.right() - 8, main.rect.y() + 500);
        case Spot::TabStrip:
            break;
        }
        return QPoint(x, main.rect.y() + 62);
    };
    QPoint at(x, main.rect.y() + 85);
    screen.MoveNow(at.x(), at.y());
    std::this_thread::sleep_for(50ms);
    screen.Button(1, true);
    for (const Leg& leg : row.path) {
        const QPoint to = spot(leg.to);
        MoveAlong(screen, at, to, leg.over, std::max(1, int(leg.over / 20ms)));
        at = to;
        if (!leg.untilPanned)
            continue;
        bool panned = false;
        for (auto end = std::chrono::steady_clock::now() + 10s;
             !panned && std::chrono::steady_clock::now() < end;)
            panned = InkKept(before, screen.Screen().copy(view)) < 0.8;
        if (!panned)
            screen.Button(1, false);
        ASSERT_TRUE(panned) << "a guide held outside the view does not pan it";
    }
    screen.Button(1, false);
    Shot("let-go");
    // What stays is what a redraw draws.
    screen.MoveNow(x, main.rect.y() + 300);
    screen.Key("ctrl+r");
    const QImage after = Shown(view);
    Shot("redrawn");

    auto guideNear = [&](const QImage& image, int row0, int row1) {
        int best = 0;
        for (int y = std::max(row0, 0); y <= std::min(row1, image.height() - 1); ++y)
            best = std::max(best, CountInRow(image, y, 0, image.width(), qRgb(0, 0, 255)));
        return best > image.width() / 3;
    };
    const int let = spot(Spot::Drawing).y() - view.y();
    QImage a = before, b = after;
    if (row.makesGuide) {
        EXPECT_TRUE(guideNear(after, let - 6, let + 6)) << "no guide where the drag let go";
        for (QImage* image : {&a, &b})
            for (int y = std::max(let - 8, 0); y <= std::min(let + 8, image->height() - 1); ++y)
                for (int xx = 0; xx < image->width(); ++xx)
                    image->setPixel(xx, y, qRgb(255, 0, 255));
    } else {
        EXPECT_FALSE(guideNear(after, 0, after.height())) << "a guide let go outside was made";
    }
    if (row.pans)
        EXPECT_LT(InkKept(a, b), 0.8) << "the drawing did not stay panned";
    else
        EXPECT_GT(InkKept(a, b), 0.97) << "the drawing moved";

    if (!row.makesGuide) {
        // Nor is one made out of sight: zoomed out, the view shows none.
        screen.Type("ZZ");
        const QImage out = Shown(view);
        Shot("zoomed-out");
        EXPECT_FALSE(guideNear(out, 0, out.height())) << "a guide let go outside was made";
    }
}

const GuideDrag kGuideDrags[] = {
    {"OvershootingTheViewAndComingBack",
     {{Spot::StatusBar, 250ms}, {Spot::Drawing, 150ms}},
     true,
     false},
    {"WaveringAboveTheRulerFirst", {{Spot::TabStrip, 40ms}, {Spot::Drawing, 400ms}}, true, false},
    {"LetGoBelowTheView", {{Spot::StatusBar, 400ms}}, false, false},
    {"LetGoOverTheScrollBar", {{Spot::ScrollBar, 400ms}}, false, false},
    {"HeldBelowTheViewUntilItPansThenLetGoThere", {{Spot::StatusBar, 300ms, true}}, false, false},
    {"HeldBelowTheViewUntilItPansThenBroughtBack",
     {{Spot::StatusBar, 300ms, true}, {Spot::Drawing, 200ms}},
     true,
     true},
};

INSTANTIATE_TEST_SUITE_P(Paths, DesktopRollGuide, ::testing::ValuesIn(kGuideDrags),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DesktopRoll, EscapeOnTheCutterChoiceEndsTheSend) {
    Launch();
    ASSERT_NO_FATAL_FAILURE(InstallFileCutter());
    // A second cutter, on the file port too, from the menu the frame shows without a design.
    ASSERT_NO_FATAL_FAILURE(InstallCutter("Second Cutter", [this] { screen.Key("f"); }));

    ASSERT_NO_FATAL_FAILURE(OpenByDialog(SampleCopy("sign.kdx")));
    program->WaitUntilIdle();
    screen.Key("alt+o");
    screen.Key("Down");
    screen.Key("Return");
    ASSERT_TRUE(screen.WaitForWindow("Select Cutter"));
    ASSERT_TRUE(screen.WaitUntilActive("Select Cutter"));
    Shot("select-cutter");
    screen.Key("Escape");
    ASSERT_TRUE(screen.WaitUntilGone("Select Cutter"));
    ASSERT_TRUE(screen.WaitUntilActive(kMainTitle + " - sign.kdx"))
        << "active: " << screen.ActiveTitle().toStdString();
    Shot("after-escape");
    EXPECT_FALSE(screen.HasWindow("Vinyl Manager")) << "the send goes on";
    EXPECT_FALSE(screen.HasWindow("Output Setup Details")) << "the send goes on";
    EXPECT_FALSE(std::filesystem::exists(program->DataFolder() / "output.spl"));
}

} // namespace
} // namespace desktop
