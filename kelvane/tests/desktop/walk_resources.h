// The program's menus, accelerator tables and toolbars as the program registers them, read from
// the resource lister at run time: the walk covers a new command without being told of it.
#pragma once

#include <QString>

#include <string>
#include <vector>

namespace desktop {

struct MenuNode {
    enum Kind { kCommand, kPopup, kSeparator } kind = kCommand;
    unsigned id = 0;
    QString text; // with its "&" and its "\t" key text
    std::vector<MenuNode> items;
    // The text a person reads ("Save As...", no "&", no key).
    QString Shown() const;
};

struct Accelerator {
    unsigned table = 0;
    unsigned flags = 0; // FVIRTKEY 1, FSHIFT 4, FCONTROL 8, FALT 16
    unsigned key = 0;   // a virtual key
    unsigned id = 0;
    // As the test's keyboard names it ("ctrl+a", "Delete", "F5").
    std::string Combo() const;
};

struct ToolBarItem {
    unsigned toolbar = 0;
    int position = 0;
    unsigned id = 0; // 0 for a separator
};

struct ProgramResources {
    // The popup items of a menu resource (the bar's menus, or a context menu's one popup).
    const std::vector<MenuNode>* Menu(unsigned resource) const;
    std::vector<Accelerator> Accelerators(unsigned table) const;
    std::vector<ToolBarItem> ToolBar(unsigned toolbar) const;

    std::vector<std::pair<unsigned, std::vector<MenuNode>>> menus;
    std::vector<Accelerator> accelerators;
    std::vector<ToolBarItem> toolbars;
};

// Runs the lister; false with why when it does not run or says nothing.
bool ReadProgramResources(ProgramResources* into, std::string* why);

} // namespace desktop
