// The main window and its design window as a person handles them on a desktop: restored,
// resized and maximised again by the window manager's title bar, border and commands; scrolled by
// bar, arrow, wheel and auto-pan with the rulers read after each; the toolbars' tool buttons; the
// selection's handles after a rotation, a drag and a restore; the title's mark of a change after
// a send and a failed import; the status bar once every design is closed; and dialogs opened
// over dialogs and keys pressed while one closes. Input is real X input; every step leaves a
// picture in the build tree (desktop/<test>/).
#include "kelvane/tests/desktop/desktop_fixture.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

namespace desktop {
namespace {

// What a person does with the window manager's own controls, and what the manager tells of a
// window: through a connection of its own to the test's display.
class ManagerHand {
public:
    explicit ManagerHand(const std::string& display) : m_d(XOpenDisplay(display.c_str())) {}
    ~ManagerHand() {
        if (m_d)
            XCloseDisplay(m_d);
    }
    ManagerHand(const ManagerHand&) = delete;
    ManagerHand& operator=(const ManagerHand&) = delete;

    bool Maximised(const ShownWindow& w) const {
        const ::Atom state = Named("_NET_WM_STATE");
        Atom type;
        int format;
        unsigned long n = 0, after;
        unsigned char* data = nullptr;
        int found = 0;
        if (XGetWindowProperty(m_d, w.id, state, 0, 64, False, XA_ATOM, &type, &format, &n, &after,
                               &data) == Success &&
            data) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            for (unsigned long i = 0; i < n; ++i)
                found += atoms[i] == Named("_NET_WM_STATE_MAXIMIZED_VERT") ||
                         atoms[i] == Named("_NET_WM_STATE_MAXIMIZED_HORZ");
        }
        if (data)
            XFree(data);
        return found == 2;
    }

    // The manager's Maximise and Restore, as a pager or its window menu asks for them.
    void Maximise(const ShownWindow& w, bool on) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w.id;
        e.xclient.message_type = Named("_NET_WM_STATE");
        e.xclient.format = 32;
        e.xclient.data.l[0] = on ? 1 : 0; // add, remove
        e.xclient.data.l[1] = long(Named("_NET_WM_STATE_MAXIMIZED_VERT"));
        e.xclient.data.l[2] = long(Named("_NET_WM_STATE_MAXIMIZED_HORZ"));
        e.xclient.data.l[3] = 2; // a pager or the person, not the application
        Send(e);
    }

    // The manager moves and sizes the window (its client area) on its own.
    void MoveResize(const ShownWindow& w, const QRect& to) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w.id;
        e.xclient.message_type = Named("_NET_MOVERESIZE_WINDOW");
        e.xclient.format = 32;
        // North-west gravity, x, y, width and height given, from a pager.
        e.xclient.data.l[0] = 1 | 0xF00 | (2 << 12);
        e.xclient.data.l[1] = to.x();
        e.xclient.data.l[2] = to.y();
        e.xclient.data.l[3] = to.width();
        e.xclient.data.l[4] = to.height();
        Send(e);
    }

    // The mouse's buttons held and let go, and the wheel turned (4 up, 5 down).
    void Press(int x, int y, int button = 1) {
        Move(x, y);
        XTestFakeButtonEvent(m_d, unsigned(button), True, CurrentTime);
        Flush();
    }
    void Release(int button = 1) {
        XTestFakeButtonEvent(m_d, unsigned(button), False, CurrentTime);
        Flush();
    }
    void Move(int x, int y) {
        XTestFakeMotionEvent(m_d, -1, x, y, CurrentTime);
        Flush();
    }
    // A drag in steps, as a hand moves; settle (the program catching up) after the press and
    // before the release.
    void Drag(QPoint from, QPoint to, const std::function<void()>& settle = {}, int steps = 12) {
        Press(from.x(), from.y());
        if (settle)
            settle();
        for (int i = 1; i <= steps; ++i)
            Move(from.x() + (to.x() - from.x()) * i / steps,
                 from.y() + (to.y() - from.y()) * i / steps);
        if (settle)
            settle();
        Release();
    }
    void DoubleClick(int x, int y) {
        for (int i = 0; i < 2; ++i) {
            Press(x, y);
            Release();
        }
    }
    void Wheel(int x, int y, int button) {
        Press(x, y, button);
        Release(button);
    }

private:
    ::Atom Named(const char* name) const { return XInternAtom(m_d, name, False); }
    void Send(XEvent& e) {
        XSendEvent(m_d, DefaultRootWindow(m_d), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &e);
        Flush();
    }
    void Flush() {
        XSync(m_d, False);
        std::this_thread::sleep_for(20ms);
    }

    _XDisplay* m_d;
};

class DesktopWindow : public DesktopTest {
protected:
    void TearDown() override {
        // Its connection goes before the display does.
        hand.reset();
        DesktopTest::TearDown();
    }

    // The sample sign opened at the start, its window with the keyboard.
    void OpenSign(const std::string& name) {
        const std::filesystem::path sign = SampleCopy(name);
        Launch({sign.string()});
        ASSERT_NO_FATAL_FAILURE(InstallFileCutter());
        ASSERT_TRUE(screen.WaitUntilActive(kMainTitle + " - " + QString::fromStdString(name)));
        hand = std::make_unique<ManagerHand>(screen.Name());
    }

    // The main window once it is as wanted and stays so while the program catches up.
    bool MainWindowBecomes(const std::function<bool(const ShownWindow&)>& wanted,
                           ShownWindow* shown = nullptr, std::chrono::milliseconds bound = 20s) {
        const auto end = std::chrono::steady_clock::now() + bound;
        ShownWindow w;
        do {
            w = MainWindow();
            if (wanted(w)) {
                // The program had its say (a window snapping back does so at once).
                program->WaitUntilIdle();
                w = MainWindow();
                if (wanted(w)) {
                    if (shown)
                        *shown = w;
                    return true;
                }
            }
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < end);
        if (shown)
            *shown = w;
        return false;
    }

    std::unique_ptr<ManagerHand> hand;
};

// How many pixels differ between two pictures of one size.
long Differing(const QImage& a, const QImage& b) {
    return std::lround((1.0 - SameFraction(a, b)) * double(a.width()) * double(a.height()));
}

std::string Describe(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

// The record of the window's place in the program's settings, as text: "flags,show,...".
std::string StoredWindowPos(const std::filesystem::path& profile) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(profile / "config")) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            const size_t at = line.find("WindowPos");
            if (at == std::string::npos)
                continue;
            const size_t quote = line.find('"', at + 10);
            if (quote == std::string::npos)
                continue;
            return line.substr(quote + 1, line.find('"', quote + 1) - quote - 1);
        }
    }
    return std::string();
}

TEST_F(DesktopWindow, RestoredResizedAndMaximisedTheMainWindowStaysSoAndItsPlaceIsKept) {
    ASSERT_NO_FATAL_FAILURE(OpenSign("place.kdx"));
    ShownWindow main = MainWindow();
    ASSERT_TRUE(MainWindowBecomes([&](const ShownWindow& w) { return hand->Maximised(w); }))
        << "the program does not start maximised";
    const QRect maximised = main.rect;
    Shot("maximised");

    // A double click on the title bar restores the window.
    hand->DoubleClick(main.rect.center().x(), main.rect.top() - 10);
    ShownWindow restored;
    EXPECT_TRUE(MainWindowBecomes(
        [&](const ShownWindow& w) { return !hand->Maximised(w) && w.rect != maximised; },
        &restored))
        << "snapped back to " << Describe(restored.rect);
    Shot("restored-by-title");

    // The grip at the right of the manager's handle below the window dragged up and left: the
    // window is smaller, and stays so.
    const QPoint corner = restored.rect.bottomRight() + QPoint(-4, 3);
    hand->Drag(corner, corner - QPoint(150, 100));
    ShownWindow resized;
    EXPECT_TRUE(MainWindowBecomes(
        [&](const ShownWindow& w) {
            return !hand->Maximised(w) && w.rect.width() < restored.rect.width() - 100 &&
                   w.rect.height() < restored.rect.height() - 60;
        },
        &resized))
        << "the resized window came back as " << Describe(resized.rect);
    Shot("resized-by-border");

    // The manager maximises it, behind the program's back, and restores it again.
    hand->Maximise(resized, true);
    EXPECT_TRUE(MainWindowBecomes(
        [&](const ShownWindow& w) { return hand->Maximised(w) && w.rect == maximised; }));
    Shot("maximised-by-manager");
    hand->Maximise(resized, false);
    ShownWindow again;
    EXPECT_TRUE(MainWindowBecomes(
        [&](const ShownWindow& w) { return !hand->Maximised(w) && w.rect == resized.rect; },
        &again))
        << "restored to " << Describe(again.rect) << ", not " << Describe(resized.rect);
    Shot("restored-by-manager");

    // The manager moves and sizes it on its own.
    const QRect placed(60, 90, 900, 640);
    hand->MoveResize(again, placed);
    ShownWindow moved;
    EXPECT_TRUE(MainWindowBecomes(
        [&](const ShownWindow& w) { return !hand->Maximised(w) && w.rect.size() == placed.size(); },
        &moved))
        << "placed at " << Describe(moved.rect);
    Shot("placed-by-manager");

    // The design window follows the main window: it has the keyboard, and a change marks it.
    screen.Key("ctrl+a");
    screen.Key("Delete");
    ASSERT_TRUE(screen.WaitForWindow(kMainTitle + " - place.kdx*"));
    Shot("changed");
    ASSERT_NO_FATAL_FAILURE(ExitAnsweringNo());

    // The stored place is where the person left the window: restored, at its place and size
    // (the frame's outer rectangle as the program knows it, the menu bar in it).
    const std::string stored = StoredWindowPos(Profile());
    ASSERT_FALSE(stored.empty()) << "no WindowPos stored";
    int flags = 0, show = 0, minX = 0, minY = 0, maxX = 0, maxY = 0, l = 0, t = 0, r = 0, b = 0;
    ASSERT_EQ(std::sscanf(stored.c_str(), "%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &flags, &show, &minX,
                          &minY, &maxX, &maxY, &l, &t, &r, &b),
              10)
        << stored;
    EXPECT_EQ(show, 1) << stored; // shown normally
    EXPECT_EQ(l, moved.rect.left()) << stored;
    EXPECT_EQ(r, moved.rect.right() + 1) << stored;
    EXPECT_EQ(b, moved.rect.bottom() + 1) << stored;
    EXPECT_GT(t, moved.rect.top()) << stored; // below the menu bar
    EXPECT_LT(t, moved.rect.top() + 60) << stored;
}

// After every way of scrolling the view (an arrow of a scroll bar, its trough, its thumb, the
// wheel and the automatic panning of a drag past the view's edge) the view, rulers included,
// shows what View > Redraw draws there.
TEST_F(DesktopWindow, TheRulersFollowEveryScroll) {
    ASSERT_NO_FATAL_FAILURE(OpenSign("scroll.kdx"));
    const ShownWindow main = MainWindow();
    ASSERT_TRUE(hand->Maximised(main));
    // The design window fills the main window below its tabs (the rulers along its top and
    // left), above the status bar; its scroll bars are 17 pixels wide.
    const QRect client(0, 0, main.rect.width(), main.rect.height());
    const QRect view(0, 72, client.width() - 17, client.height() - 72 - 38);
    const QPoint downArrow = main.rect.bottomRight() - QPoint(8, 44);
    const QPoint rightArrow = main.rect.bottomRight() - QPoint(24, 28);
    const QPoint horizontalTrough = main.rect.bottomRight() - QPoint(60, 28);
    const QPoint verticalThumb(main.rect.right() - 8, main.rect.top() + view.center().y());
    const QPoint middle = main.rect.topLeft() + view.center();
    const QPoint pastRight(main.rect.right() - 8, middle.y());

    QImage before = Steady(main, view);
    struct Way {
        const char* name;
        std::function<void()> scroll;
    };
    const Way ways[] = {
        {"down-arrow",
         [&] {
             for (int i = 0; i < 3; ++i)
                 screen.Click(downArrow.x(), downArrow.y());
         }},
        {"right-arrow",
         [&] {
             for (int i = 0; i < 3; ++i)
                 screen.Click(rightArrow.x(), rightArrow.y());
         }},
        {"trough", [&] { screen.Click(horizontalTrough.x(), horizontalTrough.y()); }},
        {"thumb", [&] { hand->Drag(verticalThumb, verticalThumb - QPoint(0, 90)); }},
        {"wheel",
         [&] {
             for (int i = 0; i < 3; ++i)
                 hand->Wheel(middle.x(), middle.y(), 5);
         }},
        // The sign dragged from the middle to past the view's right edge, held there while the
        // view pans.
        {"auto-pan",
         [&] {
             hand->Press(middle.x(), middle.y());
             for (int i = 1; i <= 10; ++i)
                 hand->Move(middle.x() + (pastRight.x() - middle.x()) * i / 10, middle.y());
             for (int i = 0; i < 100 && Differing(screen.Picture(main).copy(view), before) < 100;
                  ++i)
                 std::this_thread::sleep_for(100ms);
             hand->Release();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.scroll();
        const QImage scrolled = Steady(main, view, before);
        EXPECT_GT(Differing(scrolled, before), 100) << "the view did not scroll";
        Shot(std::string("scrolled-by-") + way.name);
        screen.Key("ctrl+r");
        const QImage redrawn = Steady(main, view);
        EXPECT_EQ(Differing(scrolled, redrawn), 0) << "the redraw changed the view";
        if (Differing(scrolled, redrawn) != 0) {
            Shot(std::string("redrawn-after-") + way.name);
        }
        before = redrawn;
    }
    // The drag moved the sign: the question about it is answered No.
    ASSERT_TRUE(screen.WaitForWindow(kMainTitle + " - scroll.kdx*"));
    ASSERT_NO_FATAL_FAILURE(ExitAnsweringNo());
}

// The main window's title marks a changed design with "*" as its tab does, whatever happened
// since: a design that failed to open, a send to the cutter and the sheet's tab it opens.
TEST_F(DesktopWindow, TheTitleKeepsTheDesignsChangeMark) {
    ASSERT_NO_FATAL_FAILURE(OpenSign("mark.kdx"));
    const QString changed = kMainTitle + " - mark.kdx*";
    // Everything turned through the rotate dialog, each key given once its window has it.
    screen.Key("ctrl+a");
    screen.Key("ctrl+e");
    program->WaitUntilIdle();
    screen.Key("n");
    ShownWindow rotate;
    ASSERT_TRUE(screen.WaitForWindow("Rotate", &rotate));
    ASSERT_TRUE(screen.WaitUntilActive(rotate));
    screen.Key("Down");
    screen.Key("Return");
    ASSERT_TRUE(screen.WaitUntilGone(rotate));
    ASSERT_TRUE(screen.WaitForWindow(changed));
    Shot("changed");

    // A damaged design asked for: the message about it, then the changed design again.
    const std::filesystem::path damaged = Profile() / "damaged.kdx";
    std::ofstream(damaged) << "not a design at all";
    screen.Key("ctrl+o");
    ShownWindow open;
    ASSERT_TRUE(screen.WaitForWindow("Open", &open));
    ASSERT_TRUE(screen.WaitUntilActive(open));
    screen.Type(damaged.string());
    screen.Key("Return");
    ShownWindow box;
    ASSERT_TRUE(WaitForSecondWindow(&box, 20s, {"Open"}));
    ASSERT_TRUE(screen.WaitUntilActive(box));
    screen.Key("Return");
    ASSERT_TRUE(screen.WaitUntilGone(box));
    ASSERT_TRUE(screen.WaitUntilActive(kMainTitle));
    EXPECT_EQ(MainWindow().title.toStdString(), changed.toStdString()) << "after the failed open";
    Shot("after-failed-open");

    // Output > Send to Cutter, the roll's first: its sheet's tab comes up, then the design's
    // tab is clicked again.
    screen.Key("alt+o");
    screen.Key("Down");
    screen.Key("Return");
    for (const char* step : {"Cutter/Plotter Vinyl Manager", "Output Setup Details"}) {
        ASSERT_TRUE(screen.WaitForWindow(step));
        ASSERT_TRUE(screen.WaitUntilActive(step));
        screen.Key("Return");
        ASSERT_TRUE(screen.WaitUntilGone(step));
    }
    ASSERT_TRUE(screen.WaitUntilActive("Tiles"))
        << "active: " << screen.ActiveTitle().toStdString();
    Shot("sent");
    const ShownWindow main = MainWindow();
    for (int i = 0; i < 3 && !screen.ActiveTitle().startsWith(kMainTitle + " - mark.kdx"); ++i) {
        screen.Click(main.rect.x() + 37, main.rect.y() + 62);
        screen.WaitUntilActive(kMainTitle + " - mark.kdx", 3s);
    }
    ASSERT_TRUE(screen.WaitUntilActive(kMainTitle + " - mark.kdx"));
    EXPECT_EQ(MainWindow().title.toStdString(), changed.toStdString()) << "after the send";
    Shot("back-to-the-design");
    ASSERT_NO_FATAL_FAILURE(ExitAnsweringNo());
}

// With every design closed the status bar tells nothing of the last one's selection: its design
// panes look as they did before any design was open.
TEST_F(DesktopWindow, TheStatusBarForgetsTheSelectionWhenTheLastDesignCloses) {
    Launch();
    ASSERT_NO_FATAL_FAILURE(InstallFileCutter());
    const ShownWindow main = MainWindow();
    // The design's panes of the status bar, right of the message pane ("Ready" once idle).
    const QRect status(main.rect.width() / 2, main.rect.height() - 20, main.rect.width() / 2, 20);
    const QImage empty = Steady(main, status);
    const std::filesystem::path sign = SampleCopy("status.kdx");
    screen.Key("ctrl+o");
    ShownWindow open;
    ASSERT_TRUE(screen.WaitForWindow("Open", &open));
    ASSERT_TRUE(screen.WaitUntilActive(open));
    screen.Type(sign.string());
    screen.Key("Return");
    ASSERT_TRUE(screen.WaitUntilActive(kMainTitle + " - status.kdx"));
    screen.Key("ctrl+a");
    const QImage selected = Steady(main, status, empty);
    ASSERT_GT(Differing(selected, empty), 100) << "the selection's size is not shown";
    Shot("selected");
    screen.Key("alt+d");
    screen.Key("c");
    ASSERT_TRUE(screen.WaitUntilGone("status.kdx"));
    ASSERT_TRUE(screen.WaitUntilActive(kMainTitle));
    EXPECT_EQ(Differing(Steady(main, status), empty), 0) << "the status bar kept the selection";
    Shot("closed");
}

// The drawing area of the design window that fills the main window: below its tabs, left of
// its vertical scroll bar and above its horizontal one and the status bar.
QRect ViewOf(const ShownWindow& main) {
    return QRect(0, 72, main.rect.width() - 17, main.rect.height() - 72 - 38);
}

// The selection's handles frame the selection as it is after the rotate dialog (key N of the
// rotate tool) and a restore and maximise of the window: the view shows what selecting
// everything afresh shows.
TEST_F(DesktopWindow, TheHandlesFrameTheSelectionAsItIs) {
    ASSERT_NO_FATAL_FAILURE(OpenSign("handles.kdx"));
    ShownWindow main = MainWindow();

    struct Step {
        const char* name;
        std::function<void()> act;
    };
    const Step steps[] = {
        // Everything selected, the rotate tool (Ctrl+E); N opens its dialog, Down and Space pick 45
        // degrees, Return
        // rotates.
        {"rotate-dialog",
         [&] {
             screen.Key("ctrl+a");
             screen.Key("ctrl+e");
             Steady(main, ViewOf(main));
             screen.Key("n");
             ShownWindow dialog;
             ASSERT_TRUE(screen.WaitForWindow("Rotate", &dialog));
             ASSERT_TRUE(screen.WaitUntilActive(dialog));
             screen.Key("Down");
             screen.Key("space");
             Shot("rotate-45");
             screen.Key("Return");
             ASSERT_TRUE(screen.WaitUntilGone(dialog));
         }},
        {"restore",
         [&] {
             hand->DoubleClick(main.rect.center().x(), main.rect.top() - 10);
             ASSERT_TRUE(MainWindowBecomes(
                 [&](const ShownWindow& w) { return !hand->Maximised(w); }, &main));
         }},
        {"maximise",
         [&] {
             hand->DoubleClick(main.rect.center().x(), main.rect.top() - 10);
             ASSERT_TRUE(MainWindowBecomes([&](const ShownWindow& w) { return hand->Maximised(w); },
                                           &main));
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_NO_FATAL_FAILURE(step.act());
        const QImage after = Steady(main, ViewOf(main));
        Shot(step.name);
        screen.Key("ctrl+a");
        const QImage afresh = Steady(main, ViewOf(main));
        EXPECT_EQ(Differing(after, afresh), 0) << "the handles do not frame the selection";
        if (Differing(after, afresh) != 0)
            Shot(std::string(step.name) + "-selected-afresh");
    }
    ASSERT_NO_FATAL_FAILURE(ExitAnsweringNo());
}

// Only the current tool's button is pressed: the selector's again once the rotate tool (Ctrl+E or
// F5) is left.
TEST_F(DesktopWindow, OnlyTheCurrentToolsButtonIsPressed) {
    ASSERT_NO_FATAL_FAILURE(OpenSign("tools.kdx"));
    const ShownWindow main = MainWindow();
    // The buttons of the toolbar under the menu bar, up to its colour list.
    const QRect buttons(0, 20, 520, 24);
    const QImage selector = Steady(main, buttons);
    Shot("selector");
    for (const char* key : {"ctrl+e", "F5"}) {
        SCOPED_TRACE(key);
        screen.Key(key);
        EXPECT_GT(Differing(Steady(main, buttons, selector), selector), 20)
            << "the tool's button is not pressed";
        Shot(std::string("tool-") + key);
        screen.Key("Escape");
        EXPECT_EQ(Differing(Steady(main, buttons), selector), 0)
            << "not the selector's button alone is pressed";
        Shot(std::string("left-") + key);
    }
}

// Keys for another dialog while one is up go to the one that is up; keys pressed while a dialog
// closes reach the window under it. No window is lost or left black, and the keyboard is the
// design's again.
TEST_F(DesktopWindow, DialogsOverDialogsAndKeysWhileOneCloses) {
    ASSERT_NO_FATAL_FAILURE(OpenSign("keys.kdx"));
    const QString design = kMainTitle + " - keys.kdx";
    auto count = [&](const QString& title) {
        int n = 0;
        for (const ShownWindow& w : screen.Windows())
            n += w.wmClass == "kelvane" && w.title == title;
        return n;
    };

    // The open dialog, then the keys of the open dialog, a new design and the rotate dialog.
    screen.Key("ctrl+o");
    ShownWindow open;
    ASSERT_TRUE(screen.WaitForWindow("Open", &open));
    ASSERT_TRUE(screen.WaitUntilActive(open));
    for (const char* key : {"ctrl+o", "ctrl+n", "ctrl+e", "F5"})
        screen.Key(key);
    program->WaitUntilIdle();
    Shot("keys-over-the-open-dialog");
    EXPECT_EQ(count(open.title), 1) << "a second open dialog";
    EXPECT_FALSE(screen.HasWindow("Untitled")) << "a new design behind the dialog";
    EXPECT_TRUE(screen.WaitUntilActive(open));
    screen.Key("Escape");
    ASSERT_TRUE(screen.WaitUntilGone(open));
    ASSERT_TRUE(screen.WaitUntilActive(design));

    // The rotate dialog over the rotate tool, and its own key again.
    screen.Key("ctrl+a");
    screen.Key("ctrl+e");
    program->WaitUntilIdle();
    screen.Key("n");
    ShownWindow rotate;
    ASSERT_TRUE(screen.WaitForWindow("Rotate", &rotate));
    ASSERT_TRUE(screen.WaitUntilActive(rotate));
    screen.Key("n");
    screen.Key("ctrl+o");
    program->WaitUntilIdle();
    Shot("keys-over-the-rotate-dialog");
    EXPECT_EQ(count(rotate.title), 1) << "a second rotate dialog";
    EXPECT_FALSE(screen.HasWindow("Open")) << "the open dialog over the rotate dialog";
    screen.Key("Escape");
    ASSERT_TRUE(screen.WaitUntilGone(rotate));
    ASSERT_TRUE(screen.WaitUntilActive(design));

    // Escape and the next keys at once, as fast as a hand: each dialog that comes is ended by
    // the next Escape, and the last leaves the design window with the keyboard.
    for (int i = 0; i < 5; ++i) {
        screen.Key("ctrl+o", 3ms);
        screen.Key("Escape", 3ms);
    }
    const auto end = std::chrono::steady_clock::now() + 30s;
    // The keys may still be on their way to a busy program: only a program that is idle with
    // no open dialog is done with them.
    for (;;) {
        program->WaitUntilIdle();
        if (!screen.HasWindow("Open") || std::chrono::steady_clock::now() >= end)
            break;
        if (screen.WaitUntilActive("Open", 5s))
            screen.Key("Escape");
    }
    EXPECT_FALSE(screen.HasWindow("Open")) << "an open dialog is left";
    ASSERT_TRUE(screen.WaitUntilActive(design)) << "active: " << screen.ActiveTitle().toStdString();
    Shot("after-fast-keys");
    screen.Key("Escape");
    screen.Key("ctrl+a");
    screen.Key("Delete");
    EXPECT_TRUE(screen.WaitForWindow(design + "*")) << "the keyboard does not reach the design";
    Shot("keyboard-back");
    ASSERT_NO_FATAL_FAILURE(ExitAnsweringNo());
}

// The zoom list opens from the arrow beside the zoom button, under it on the display, and the
// item picked there zooms the view.
TEST_F(DesktopWindow, TheZoomListOpensFromItsArrowAndZooms) {
    ASSERT_NO_FATAL_FAILURE(OpenSign("zoom.kdx"));
    const ShownWindow main = MainWindow();
    const QImage before = Steady(main, ViewOf(main));
    // The arrow just right of the zoom button on the toolbar under the menu bar.
    const QPoint zoomArrow(main.rect.x() + 262, main.rect.y() + 29);
    screen.Click(zoomArrow.x(), zoomArrow.y());
    ShownWindow list;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (list.id == 0 && std::chrono::steady_clock::now() < end) {
        for (const ShownWindow& w : screen.Windows())
            if (w.overlay && w.wmClass == "kelvane" && w.rect.top() > main.rect.top() + 20 &&
                w.rect.top() < main.rect.top() + 60 && w.rect.height() > 100)
                list = w;
        if (list.id == 0)
            std::this_thread::sleep_for(50ms);
    }
    ASSERT_NE(list.id, 0u) << "no zoom list";
    EXPECT_LE(std::abs(list.rect.left() - (zoomArrow.x() - 20)), 30) << "not under the button";
    Shot("zoom-list");
    // The first item, 400%, by the keyboard.
    screen.Key("Down");
    screen.Key("Return");
    ASSERT_TRUE(screen.WaitUntilGone(list));
    EXPECT_GT(Differing(Steady(main, ViewOf(main), before), before), 1000) << "the zoom stayed";
    Shot("zoomed");
    // A zoom changes no design: the program ends without a question.
    screen.Key("alt+d");
    screen.Key("x");
    EXPECT_EQ(program->WaitForExit(60s), 0);
}

} // namespace
} // namespace desktop
