// The walk of every command, one case per part of the program so that they run side by side:
// the frame's menus and keys without a design (ending with Exit), the design window's menus,
// its accelerator keys, its toolbar buttons and its right-click menus. Pictures of every step
// are left in the build tree (desktop/<test>/).
#include "kelvane/tests/desktop/desktop_walk.h"

#include <thread>

namespace desktop {
namespace {

constexpr unsigned kDesignMenu = 23011;
constexpr unsigned kFrameMenu = 23012;
constexpr unsigned kTabsMenu = 138;
constexpr unsigned kRightClickMenu = 28221;
constexpr unsigned kToolbarMenu = 1005;
constexpr unsigned kExit = 57665;
constexpr unsigned kMainToolbar = 40014;
// The toolbar menu as it shows, kept beside the resources under a number of the walk's own.
constexpr unsigned kToolbarsListed = 0xFFFF1005;
constexpr unsigned kFilesToolbar = 23012;
constexpr unsigned kDesignToolbar = 23013;
constexpr unsigned kLayoutToolbar = 28228;
constexpr unsigned kColourToolbar = 1034;

class DesktopWalkKeys : public DesktopWalk {
protected:
    void WalkKeys(unsigned table) {
        for (const Accelerator& a : resources.Accelerators(table)) {
            Step s;
            s.name = "key-" + a.Combo();
            s.id = a.id;
            s.fromMenu = false;
            s.reach = [this, combo = a.Combo()] {
                screen.Key(combo);
                return true;
            };
            Walk(s);
        }
    }
};

TEST_F(DesktopWalk, TheFramesMenusAndKeysWithoutADesignEndingWithExit) {
    ASSERT_NO_FATAL_FAILURE(StartWithoutDesign());
    Shot("start");
    for (const Step& s : BarSteps(kFrameMenu, 0))
        Walk(s);
    for (const Accelerator& a : resources.Accelerators(kFrameMenu)) {
        Step s;
        s.name = "key-" + a.Combo();
        s.id = a.id;
        s.fromMenu = false;
        s.reach = [this, combo = a.Combo()] {
            screen.Key(combo);
            return true;
        };
        Walk(s);
    }
    // Exit, the last step: nothing unsaved, so no question, and the program ends well.
    for (const Step& s : BarSteps(kFrameMenu, 0))
        if (s.id == kExit) {
            ASSERT_TRUE(s.reach());
            EXPECT_EQ(program->WaitForExit(60s), 0);
            ++walked;
        }
}

TEST_F(DesktopWalk, TheDesignAndOutputMenus) {
    ASSERT_NO_FATAL_FAILURE(StartWithDesign());
    for (const Step& s : BarSteps(kDesignMenu, 0, 2))
        Walk(s);
}

// The Edit menu is the longest: its halves are walked apart, each well inside a test's time.
TEST_F(DesktopWalk, TheEditMenusUpperHalf) {
    ASSERT_NO_FATAL_FAILURE(StartWithDesign());
    const std::vector<Step> steps = BarSteps(kDesignMenu, 2, 3);
    for (size_t i = 0; i < steps.size() / 2; ++i)
        Walk(steps[i]);
}

TEST_F(DesktopWalk, TheEditMenusLowerHalf) {
    ASSERT_NO_FATAL_FAILURE(StartWithDesign());
    const std::vector<Step> steps = BarSteps(kDesignMenu, 2, 3);
    for (size_t i = steps.size() / 2; i < steps.size(); ++i)
        Walk(steps[i]);
}

TEST_F(DesktopWalk, TheViewToolsWindowOptionsAndHelpMenus) {
    ASSERT_NO_FATAL_FAILURE(StartWithDesign());
    for (const Step& s : BarSteps(kDesignMenu, 3))
        Walk(s);
}

TEST_F(DesktopWalkKeys, TheDesignWindowsAcceleratorKeys) {
    ASSERT_NO_FATAL_FAILURE(StartWithDesign());
    WalkKeys(kDesignMenu);
}

TEST_F(DesktopWalk, TheRightClickMenus) {
    ASSERT_NO_FATAL_FAILURE(StartWithDesign());
    // On the selection: the middle of the drawing, where the sample's lettering is.
    auto onSelection = [this](ShownWindow* menu) {
        SelectAll();
        const std::vector<ShownWindow> before = Overlays();
        screen.Click(main.rect.x() + main.rect.width() / 2, main.rect.y() + main.rect.height() / 2,
                     3);
        return NewOverlay(before, menu);
    };
    for (const Step& s : PopupSteps(kRightClickMenu, "selection", onSelection))
        Walk(s);
    // On the design's tab, the first of the strip under the toolbars.
    auto onTab = [this](ShownWindow* menu) {
        const std::vector<ShownWindow> before = Overlays();
        screen.Click(main.rect.x() + 37, main.rect.y() + 62, 3);
        return NewOverlay(before, menu);
    };
    for (const Step& s : PopupSteps(kTabsMenu, "tab", onTab))
        Walk(s);
    // On the menu bar past its titles; with the bar hidden, on the first toolbar's handle.
    auto onToolbars = [this](ShownWindow* menu) {
        const std::vector<ShownWindow> before = Overlays();
        screen.Click(main.rect.x() + 700, main.rect.y() + 10, 3);
        if (NewOverlay(before, menu, 3s))
            return true;
        screen.Click(main.rect.x() + 3, main.rect.y() + 29, 3);
        return NewOverlay(before, menu);
    };
    // The toolbar menu lists the toolbars at run time after its resource's "Menu Bar".
    const std::vector<MenuNode>* toggles = resources.Menu(kToolbarMenu);
    ASSERT_TRUE(toggles && !toggles->empty() && !(*toggles)[0].items.empty());
    MenuNode listed = (*toggles)[0];
    listed.items.resize(1);
    for (const char* bar : {"Files", "Layout", "Select/Zoom", "Colour List"})
        listed.items.push_back({MenuNode::kCommand, kMainToolbar, QString::fromLatin1(bar), {}});
    resources.menus.push_back({kToolbarsListed, {listed}});
    for (const Step& s : PopupSteps(kToolbarsListed, "toolbars", onToolbars))
        Walk(s);
}

TEST_F(DesktopWalk, TheToolbarButtons) {
    ASSERT_NO_FATAL_FAILURE(StartWithDesign());
    // Left to right: the files, the design's and the layout toolbar, then the colour list.
    for (const auto& [toolbar, first] :
         std::vector<std::pair<unsigned, int>>{{kFilesToolbar, 12},
                                               {kDesignToolbar, 83},
                                               {kLayoutToolbar, 658},
                                               {kColourToolbar, 633}})
        for (const Step& s : ToolbarSteps(toolbar, first))
            Walk(s);
}

} // namespace
} // namespace desktop
