/*
 * Walks the program's commands one at a time through its real menus and toolbars and checks that
 * each leaves the design, the view and the keyboard as they were. BarSteps, PopupSteps and
 * ToolbarSteps turn the menu and toolbar resources read in SetUp into Steps, each with a reach
 * closure that finds its path by clicks placed from pictures of the screen. Walk runs one Step,
 * ends each window it opens, checks what its WalkRow says the command does, puts it back and
 * compares the drawing with a redraw. A start (StartWithoutDesign or StartWithDesign) must come
 * first, since it sets title, main and withDesign, which the later steps read. The tallies kept
 * along the way are printed in TearDown.
 */
#include "kelvane/tests/desktop/desktop_walk.h"

#include "kelvane/tests/desktop/walk_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sys/stat.h>
#include <thread>

namespace desktop {

namespace {

// The design's commands are the design window's menu; without a design, the frame's.
constexpr unsigned kDesignMenu = 23011;
constexpr unsigned kFrameMenu = 23012;
constexpr unsigned kZoomFit = 43004;
constexpr unsigned kCloseWindow = 49508;

// Pixels that differ between two pictures of one size; more than a caret's blink is a change.
long Differing(const QImage& a, const QImage& b) {
    // A picture that changed size counts every pixel as differing, so it always reads as a change.
    if (a.size() != b.size())
        return long(a.width()) * a.height();
    // The share of pixels that are not the same, turned into a count: 0.999 the same in a 100 by
    // 100 picture gives 10.
    return std::lround((1.0 - SameFraction(a, b)) * double(a.width()) * double(a.height()));
}
// Each comparison in Walk and CheckRedraw passes differences of up to this many pixels as no
// change.
constexpr long kChange = 20;

// Every byte that is not a letter or digit becomes a dash, so "menu-Design-Save As..." gives
// "menu-Design-Save-As---"; the cast keeps isalnum away from negative chars.
std::string FileName(const std::string& text) {
    std::string out;
    for (char c : text)
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    return out;
}

} // namespace

void DesktopWalk::SetUp() {
    DesktopTest::SetUp();
    // A skipped test must not go on to read resources; every Step list is built from what this
    // reads.
    if (IsSkipped())
        return;
    std::string why;
    ASSERT_TRUE(ReadProgramResources(&resources, &why)) << why;
}

void DesktopWalk::TearDown() {
    // Printed before the fixture's own teardown, so the tally shows also when the walk failed.
    std::printf("walked %d commands\n", walked);
    for (const std::string& g : greyed)
        std::printf("  greyed here: %s\n", g.c_str());
    for (const std::string& u : unreached)
        std::printf("  not walked: %s\n", u.c_str());
    for (const std::string& k : known)
        std::printf("  known fault: %s\n", k.c_str());
    DesktopTest::TearDown();
}

void DesktopWalk::StartWithoutDesign() {
    // Help Topics hands its file to the desktop's opener: here one that keeps it on the machine.
    const std::filesystem::path bin = Profile() / "bin";
    std::filesystem::create_directories(bin);
    // The script does nothing and exits 0, so the help file is opened nowhere.
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 0\n";
    ::chmod((bin / "xdg-open").c_str(), 0755);
    const char* path = std::getenv("PATH");
    // The script's folder comes first on PATH, so it is found before any other opener; an unset
    // PATH leaves the folder alone.
    Prepare().AddEnvironment("PATH=" + bin.string() + ":" + (path ? path : ""));
    std::vector<std::string> args;
    if (withDesign) {
        design = SampleCopy("walk.kdx");
        args.push_back(design.string());
    }
    // The design's path, when there is one, is the program's only argument.
    ASSERT_TRUE(program->Start(args));
    ASSERT_NO_FATAL_FAILURE(InstallFileCutter());
    title = withDesign ? kMainTitle + " - walk.kdx" : kMainTitle;
    ASSERT_TRUE(screen.WaitUntilActive(title));
    // Read once the window has the keyboard; OpenBarMenu reads it again before it measures.
    main = MainWindow();
}

void DesktopWalk::StartWithDesign() {
    // Set before the shared start, which then starts on a copy of the sample and waits for its
    // title.
    withDesign = true;
    ASSERT_NO_FATAL_FAILURE(StartWithoutDesign());
    // The walk's view: the whole design, which every zoom is put back to.
    ASSERT_TRUE(Give(kDesignMenu, kZoomFit));
    ASSERT_TRUE(BackToDesign());
    Shot("start");
}

std::vector<ShownWindow> DesktopWalk::Overlays() {
    // A tooltip is no menu: it is one line high.
    constexpr int kTooltipHeight = 40;
    std::vector<ShownWindow> out;
    for (const ShownWindow& w : screen.Windows())
        if (w.overlay && w.wmClass == "kelvane" && w.rect.height() >= kTooltipHeight)
            out.push_back(w);
    return out;
}

bool DesktopWalk::NewOverlay(const std::vector<ShownWindow>& before, ShownWindow* found,
                             std::chrono::milliseconds bound) {
    // A do-while, so even a zero bound looks once; otherwise it looks every 50 ms until the bound.
    const auto end = std::chrono::steady_clock::now() + bound;
    do {
        for (const ShownWindow& w : Overlays()) {
            bool old = false;
            for (const ShownWindow& b : before)
                old = old || b.id == w.id;
            if (!old) {
                // The first sighting may carry a place from before the menu was laid out, so the
                // windows are read again after the program is idle.
                program->WaitUntilIdle();
                // Its final place and size, once the menu has laid itself out.
                for (const ShownWindow& again : Overlays())
                    if (again.id == w.id)
                        *found = again;
                return true;
            }
        }
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

bool DesktopWalk::CloseMenus() {
    // At most six Escapes, one menu level each, waiting idle after each; true only when no menu is
    // left.
    for (int i = 0; i < 6 && !Overlays().empty(); ++i) {
        screen.Key("Escape");
        program->WaitUntilIdle();
    }
    return Overlays().empty();
}

bool DesktopWalk::OpenBarMenu(int index, int titles, ShownWindow* menu, const std::string& what) {
    main = MainWindow();
    // Title middles are measured once for each count of titles and kept, so later calls click at
    // once.
    std::vector<int>& shown = m_titles[titles];
    if (shown.empty()) {
        // The bar is the strip above the first menu's top: Alt+D opens the first, "Design".
        screen.Key("alt+d");
        ShownWindow first;
        if (!NewOverlay({}, &first)) {
            ADD_FAILURE() << what << ": Alt+D opened no menu";
            return false;
        }
        // The bar's height is the distance from the window's top to the first menu's top; heights
        // outside 10 to 60 mean no bar was found.
        m_barHeight = first.rect.top() - main.rect.top();
        if (!CloseMenus() || m_barHeight < 10 || m_barHeight > 60) {
            ADD_FAILURE() << what << ": no menu bar found (" << m_barHeight << " pixels)";
            return false;
        }
        const QImage bar = screen.Picture(main).copy(0, 0, main.rect.width(), m_barHeight);
        for (const InkBand& b : InkBands(bar, false, 3, 6))
            shown.push_back(b.Middle());
        // Fewer bands than titles clears the list, so the next call measures again; more bands are
        // kept, and the index picks by position.
        if (int(shown.size()) < titles) {
            Shot("menu-bar");
            ADD_FAILURE() << what << ": the menu bar shows " << shown.size()
                          << " titles, the menu has " << titles;
            shown.clear();
            return false;
        }
    }
    // Half way down the bar, at the middle of the title's band of ink.
    screen.Click(main.rect.x() + shown[size_t(index)], main.rect.y() + m_barHeight / 2);
    if (!NewOverlay({}, menu)) {
        ADD_FAILURE() << what << ": a click on its title opened no menu";
        return false;
    }
    return true;
}

bool DesktopWalk::ClickItem(const ShownWindow& menu, const std::vector<MenuNode>& items,
                            size_t index, const std::string& what) {
    // The rows' texts, right of the pictures column (a picture may come near a rule) and left
    // of the key texts.
    const QImage picture = screen.Picture(menu);
    const std::vector<InkBand> rows =
        InkBands(picture.copy(24, 0, picture.width() / 2, picture.height()), true, 3, 2);
    size_t row = 0;
    int y = -1;
    // Rows must match items one for one: a row is a rule exactly where the item is a separator;
    // the first mismatch stops the loop.
    bool matches = rows.size() == items.size();
    for (size_t i = 0; matches && i < items.size(); ++i, ++row) {
        matches = rows[row].line == (items[i].kind == MenuNode::kSeparator);
        if (i == index)
            y = rows[row].Middle();
    }
    if (!matches || y < 0) {
        Shot(FileName(what) + "-rows");
        ADD_FAILURE() << what << ": the menu shows " << rows.size() << " rows, the resources have "
                      << items.size() << " items";
        return false;
    }
    // A third of the way across, on the middle of the row found for index.
    screen.Click(menu.rect.x() + menu.rect.width() / 3, menu.rect.y() + y);
    return true;
}

std::vector<DesktopWalk::Step> DesktopWalk::BarSteps(unsigned resource, int first, int last) {
    std::vector<Step> steps;
    const std::vector<MenuNode>* bar = resources.Menu(resource);
    if (!bar) {
        ADD_FAILURE() << "no menu " << resource;
        return steps;
    }
    const int titles = int(bar->size());
    // A negative or too large last means through the last title.
    if (last < 0 || last > titles)
        last = titles;
    // Depth first through the popups: the path of positions from the bar down.
    std::function<void(const std::vector<MenuNode>&, std::vector<size_t>, std::string)> visit;
    visit = [&](const std::vector<MenuNode>& items, std::vector<size_t> path, std::string name) {
        for (size_t i = 0; i < items.size(); ++i) {
            const MenuNode& n = items[i];
            if (n.kind == MenuNode::kSeparator)
                continue;
            std::vector<size_t> at = path;
            at.push_back(i);
            // The step's name joins the shown texts of the path with dashes, from the bar title
            // down.
            const std::string here = name + "-" + n.Shown().toStdString();
            if (n.kind == MenuNode::kPopup) {
                visit(n.items, at, here);
                continue;
            }
            Step s;
            s.name = here;
            s.id = n.id;
            // The path and name are captured by value, so each Step can replay its own path later,
            // always from the bar.
            s.reach = [this, resource, titles, at, here] {
                const std::vector<MenuNode>* level = resources.Menu(resource);
                ShownWindow menu;
                if (!OpenBarMenu(int(at[0]), titles, &menu, here))
                    return false;
                level = &(*level)[at[0]].items;
                for (size_t d = 1; d < at.size(); ++d) {
                    // The windows are noted before each click, so the sub-menu is the overlay that
                    // is new; after the last position none is awaited, as that click is the
                    // command.
                    const std::vector<ShownWindow> before = Overlays();
                    if (!ClickItem(menu, *level, at[d], here))
                        return false;
                    if (d + 1 == at.size())
                        break;
                    if (!NewOverlay(before, &menu)) {
                        ADD_FAILURE() << here << ": the sub-menu did not open";
                        return false;
                    }
                    level = &(*level)[at[d]].items;
                }
                return true;
            };
            steps.push_back(s);
        }
    };
    for (int t = first; t < last; ++t) {
        const MenuNode& top = (*bar)[size_t(t)];
        visit(top.items, {size_t(t)}, "menu-" + top.Shown().toStdString());
    }
    return steps;
}

// Only the first popup of the resource is walked, and only its own commands; ClickItem still gets
// every item, so separator rows line up.
std::vector<DesktopWalk::Step>
DesktopWalk::PopupSteps(unsigned resource, const std::string& prefix,
                        const std::function<bool(ShownWindow*)>& open) {
    std::vector<Step> steps;
    const std::vector<MenuNode>* menu = resources.Menu(resource);
    if (!menu || menu->empty()) {
        ADD_FAILURE() << "no menu " << resource;
        return steps;
    }
    const std::vector<MenuNode>& items = (*menu)[0].items;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].kind != MenuNode::kCommand)
            continue;
        Step s;
        s.name = prefix + "-" + items[i].Shown().toStdString();
        s.id = items[i].id;
        s.reach = [this, items, i, open, name = s.name] {
            ShownWindow shown;
            if (!open(&shown)) {
                ADD_FAILURE() << name << ": the menu did not open";
                return false;
            }
            return ClickItem(shown, items, i, name);
        };
        steps.push_back(s);
    }
    return steps;
}

std::vector<DesktopWalk::Step> DesktopWalk::ToolbarSteps(unsigned toolbar, int first) {
    // The toolbars' measures on this display: a button's pitch, a separator's, and the arrow
    // beside the buttons that drop a list (undo, redo, zoom).
    constexpr double kPitch = 23, kSeparator = 7.7, kArrow = 12;
    constexpr int kRow = 29;
    const std::vector<unsigned> arrowed = {57643, 57644, 43001};
    std::vector<Step> steps;
    // Positions add up from first: with first 5, a button, a separator and a button, the buttons
    // sit at 5 and lround(35.7) = 36.
    double x = first;
    for (const ToolBarItem& item : resources.ToolBar(toolbar)) {
        if (item.id == 0) {
            x += kSeparator;
            continue;
        }
        Step s;
        s.name = "button-" + std::to_string(toolbar) + "-" + std::to_string(item.position) + "-" +
                 std::to_string(item.id);
        s.id = item.id;
        // Not from a menu: an overlay after the click is read as the button's list, not as a
        // greyed item.
        s.fromMenu = false;
        const int at = int(std::lround(x));
        s.reach = [this, at] {
            // The window's place is read when the click happens, the x when the step was made.
            screen.Click(main.rect.x() + at, main.rect.y() + kRow);
            return true;
        };
        steps.push_back(s);
        x += kPitch;
        if (std::find(arrowed.begin(), arrowed.end(), item.id) != arrowed.end())
            x += kArrow;
    }
    return steps;
}

bool DesktopWalk::Give(unsigned resource, unsigned id) {
    // The bar's steps are built anew on each call, and the first with the id is used; any menu
    // left open is closed after.
    for (const Step& s : BarSteps(resource, 0))
        if (s.id == id) {
            if (!s.reach())
                return false;
            program->WaitUntilIdle();
            return CloseMenus();
        }
    ADD_FAILURE() << "no command " << id << " in menu " << resource;
    return false;
}

QImage DesktopWalk::Whole() {
    // Idle first, so the picture is not taken half painted.
    program->WaitUntilIdle();
    return screen.Picture(main);
}

QImage DesktopWalk::Drawing() {
    // Below the menu bar, the toolbars and the tabs; above the status bar.
    const QRect drawing(0, 90, main.rect.width(), main.rect.height() - 90 - 24);
    return Whole().copy(drawing);
}

void DesktopWalk::SelectAll() {
    // Everything selected before and after each step, so both pictures show the same handles.
    if (!withDesign)
        return;
    screen.Key("ctrl+a");
    program->WaitUntilIdle();
}

bool DesktopWalk::BackToDesign() {
    return screen.WaitUntilActive(title, 10s);
}

void DesktopWalk::Reopen() {
    screen.Key("ctrl+o");
    ShownWindow open;
    ASSERT_TRUE(screen.WaitForWindow("Open", &open));
    ASSERT_TRUE(screen.WaitUntilActive(open));
    // The full path typed into the dialog, then the whole design fitted again as at the walk's
    // start.
    screen.Type(design.string());
    screen.Key("Return");
    ASSERT_TRUE(screen.WaitUntilActive(title));
    ASSERT_TRUE(Give(kDesignMenu, kZoomFit));
    ASSERT_TRUE(BackToDesign());
}

void DesktopWalk::Check(bool ok, const WalkRow& row, const std::string& what) {
    if (ok)
        return;
    // A failure on a row that names a known fault is listed, not counted as a failure.
    if (row.knownFault) {
        known.push_back(what + " (" + row.knownFault + ")");
        return;
    }
    ADD_FAILURE() << what;
}

void DesktopWalk::CheckRedraw(const WalkRow& row, const std::string& name, const char* when) {
    if (!withDesign)
        return;
    program->WaitUntilIdle();
    const QImage shown = Drawing();
    screen.Key("ctrl+r");
    program->WaitUntilIdle();
    // A picture is saved only when the redraw differs by more than kChange pixels.
    const long lie = Differing(Drawing(), shown);
    if (lie > kChange) {
        Shot(FileName(name) + "-" + when + "-redrawn");
        Check(false, row,
              name + " (" + when + "): the view is not what a redraw draws (" +
                  std::to_string(lie) + " pixels differ)");
    }
}

void DesktopWalk::Walk(const Step& step) {
    const WalkRow& row = RowOf(step.id);
    const std::string& name = step.name;
    SCOPED_TRACE(name);
    // Such rows are listed and never reached, so a step that ends the program does not end the
    // walk.
    if (row.does == Does::Unreached) {
        unreached.push_back(name + ": " + (row.note ? row.note : ""));
        return;
    }
    if (row.does == Does::Exits) {
        unreached.push_back(name +
                            ": ends the program, the last step of the walk without a design");
        return;
    }
    const unsigned resource = withDesign ? kDesignMenu : kFrameMenu;
    SelectAll();
    const QImage before = Drawing();
    const QImage wholeBefore = Whole();
    // A failed reach has already added its failure; only the menus are closed.
    if (!step.reach()) {
        CloseMenus();
        return;
    }
    program->WaitUntilIdle();
    if (!Overlays().empty()) {
        // An overlay left open after a menu click means the item took no click.
        if (step.fromMenu) {
            // A greyed item: the click leaves its menu open.
            greyed.push_back(name);
            EXPECT_TRUE(CloseMenus());
            EXPECT_TRUE(BackToDesign()) << "after the menus closed";
            return;
        }
        // A button with a list: it is drawn and ends with Escape.
        Shot(FileName(name) + "-list");
        EXPECT_TRUE(CloseMenus()) << "Escape does not close the list";
    }
    // Counted only for steps that ran.
    ++walked;

    // Each window it opens is drawn, takes the keyboard and ends with Escape (or its Cancel);
    // one may lead to the next.
    auto endWindows = [&](bool expected) {
        int ended = 0;
        for (int round = 0; round < 5; ++round) {
            ShownWindow w;
            // Only the first window of a step that must open one is waited for, up to 30 s; later
            // ones and other steps only look.
            const auto bound = expected && ended == 0 ? 30s : 0ms;
            if (!WaitForSecondWindow(&w, bound))
                break;
            Check(screen.WaitUntilActive(w), row,
                  name + ": \"" + w.title.toStdString() + "\" does not take the keyboard");
            Shot(FileName(name) + "-" + std::to_string(ended + 1));
            screen.Key("Escape");
            // Escape first, then Alt+C, then the window manager, so one stuck window does not stop
            // the walk.
            if (!screen.WaitUntilGone(w, 10s)) {
                Check(false, row, name + ": Escape does not end \"" + w.title.toStdString() + "\"");
                screen.Key("alt+c");
                if (!screen.WaitUntilGone(w, 5s))
                    screen.CloseWithManager(w);
                EXPECT_TRUE(screen.WaitUntilGone(w, 10s)) << "a window that does not go";
            }
            ++ended;
            program->WaitUntilIdle();
        }
        return ended;
    };
    const int windows = endWindows(row.does == Does::Dialog);
    if (row.does == Does::Dialog)
        EXPECT_GT(windows, 0) << name << " opened no window";
    else if (windows == 0)
        Shot(FileName(name));

    switch (row.does) {
    case Does::Design: {
        ASSERT_TRUE(BackToDesign());
        // A change shows as an asterisk after the title; Ctrl+Z then takes it back.
        Check(screen.HasWindow(title + "*"), row,
              name + ": the title does not say the design changed");
        CheckRedraw(row, name, "changed");
        screen.Key("ctrl+z");
        program->WaitUntilIdle();
        break;
    }
    case Does::View:
        Check(Differing(Drawing(), before) > kChange, row, name + ": the view did not change");
        CheckRedraw(row, name, "moved");
        // The row names the command that puts the view back.
        ASSERT_TRUE(Give(resource, row.restore));
        break;
    case Does::Toggle: {
        Check(Differing(Whole(), wholeBefore) > kChange || row.id == 23077, row,
              name + ": nothing shows the change");
        // The toggle is given again to turn it back, and any menus or windows it opens are ended.
        if (step.reach()) {
            program->WaitUntilIdle();
            CloseMenus();
            endWindows(false);
        }
        break;
    }
    case Does::Tool:
        screen.Key("Escape");
        program->WaitUntilIdle();
        break;
    case Does::Opens:
        // A new tab shows; Window > Close closes that window alone.
        Check(Differing(Whole(), wholeBefore) > kChange, row, name + ": no new window shows");
        // Closes only the new window; the design's window stays.
        ASSERT_TRUE(Give(kDesignMenu, kCloseWindow));
        // A new design counts as changed: its question is answered No.
        if (ShownWindow question; WaitForSecondWindow(&question, 0ms)) {
            EXPECT_TRUE(screen.WaitUntilActive(question));
            Shot(FileName(name) + "-close-question");
            screen.Key("alt+n");
            EXPECT_TRUE(screen.WaitUntilGone(question));
        }
        break;
    case Does::Closes:
        // A changed design asks first: Escape is its Cancel, and the design stays open.
        if (windows > 0)
            break;
        EXPECT_TRUE(screen.WaitUntilActive(kMainTitle, 10s));
        EXPECT_TRUE(screen.WaitUntilGone(title, 10s)) << name << ": the design is still open";
        Shot(FileName(name) + "-closed");
        // The design is opened again, so the next steps find it.
        if (withDesign) {
            ASSERT_NO_FATAL_FAILURE(Reopen());
        }
        break;
    default:
        break;
    }

    // The design and the view as they were, and the keyboard the design's again.
    Check(BackToDesign(), row,
          name +
              ": the keyboard is not the design's; active: " + screen.ActiveTitle().toStdString());
    SelectAll();
    const QImage after = Drawing();
    // The drawing, with everything selected, is compared with the one from before the step.
    if (Differing(after, before) > kChange) {
        Shot(FileName(name) + "-changed");
        Check(false, row,
              name + ": the design or the view is not as it was (" +
                  std::to_string(Differing(after, before)) + " pixels differ)");
    }
    CheckRedraw(row, name, "after");
}

} // namespace desktop
