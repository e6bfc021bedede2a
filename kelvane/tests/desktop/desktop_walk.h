// The walk of every command: the program on the real display under a window manager, each menu
// item, accelerator key and toolbar button given by real input, with what it opens ended by
// Escape and the design and view checked to be as they were. The commands come from the
// program's own resources; the table (desktop_walk_table.h) says what each one does.
#pragma once

#include "kelvane/tests/desktop/desktop_fixture.h"
#include "kelvane/tests/desktop/desktop_walk_table.h"
#include "kelvane/tests/desktop/walk_resources.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace desktop {

class DesktopWalk : public DesktopTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh start with the file cutter installed; with a design, it is open and fitted.
    void StartWithDesign();
    void StartWithoutDesign();

    // One command as a person gives it: `reach` is the input (false when it could not be given,
    // said already); `again` gives it once more for a toggle.
    struct Step {
        std::string name;
        unsigned id = 0;
        std::function<bool()> reach;
        bool fromMenu = true; // a menu that stays open says the command is greyed
    };
    void Walk(const Step& step);

    // The steps of a menu resource's bar menus numbered [first, last) (to the end when last is
    // -1), each item clicked on the bar's menu.
    std::vector<Step> BarSteps(unsigned resource, int first, int last = -1);
    // The steps of a context menu opened by `open`.
    std::vector<Step> PopupSteps(unsigned resource, const std::string& prefix,
                                 const std::function<bool(ShownWindow*)>& open);
    // The steps of a toolbar's buttons, each clicked where it shows: the toolbar's first button's
    // middle at `first` pixels from the main window's left, on its toolbar row.
    std::vector<Step> ToolbarSteps(unsigned toolbar, int first);
    // The command given through the bar's menu (for the walk's own moves: a restore, a close).
    bool Give(unsigned resource, unsigned id);

    // The program's menus open now (menus and lists past the window manager).
    std::vector<ShownWindow> Overlays();
    // A menu of the program not among `before`, waited for.
    bool NewOverlay(const std::vector<ShownWindow>& before, ShownWindow* found,
                    std::chrono::milliseconds bound = 10s);
    // Escape until no menu of the program is open.
    bool CloseMenus();
    // Clicks the item of a shown menu whose items the resources give; false (said) when the
    // menu shows other rows than the resources have.
    bool ClickItem(const ShownWindow& menu, const std::vector<MenuNode>& items, size_t index,
                   const std::string& what);
    // The main window's menu bar title number `index`, clicked: its menu.
    bool OpenBarMenu(int index, int titles, ShownWindow* menu, const std::string& what);

    // The drawing, without the menu bar, the toolbars and the status bar (which tell of enabled
    // commands and the last prompt).
    QImage Drawing();
    QImage Whole();
    // Everything selected, so that the commands on a selection are offered.
    void SelectAll();
    // The design's windows as they were: its title active.
    bool BackToDesign();
    // The design opened again through the open dialog.
    void Reopen();
    // A check that fails the test, or only says so for a known fault's row.
    void Check(bool ok, const WalkRow& row, const std::string& what);
    // What the design's view shows is what View > Redraw draws there; when named, `when` says
    // at which point of the step.
    void CheckRedraw(const WalkRow& row, const std::string& name, const char* when);

    ProgramResources resources;
    ShownWindow main;
    QString title; // the main window's title while the walk's design is open
    std::filesystem::path design;
    bool withDesign = false;
    int walked = 0;
    std::vector<std::string> greyed, unreached, known;

private:
    // The menu bar's titles' middles, by how many titles the bar has (with or without a design).
    std::map<int, std::vector<int>> m_titles;
    int m_barHeight = 0;
};

} // namespace desktop
