// The commands the design window offers: the ids no library below names, and one row per command
// with what the menus, the accelerator tables and the cutting toolbar show of it. A command named
// by its owner keeps that name (the platform's ID_FILE_NEW, CDesignView::ID_ZOOM_IN,
// CSelectTool::ID_EDIT_COPY, CSorvaneView::ID_NEW_ROLL ...).
#pragma once

#include "platform/core/types.h"
#include "varnholm/design_resources.h"

#include <array>
#include <span>

// The main program's commands that the design window's menus carry.
constexpr UINT ID_SILENT_MODE = 23077;
constexpr UINT ID_OUTPUT_SETTINGS = 23080;
constexpr UINT ID_INSTALL_CUTTER = 32816;
constexpr UINT ID_DELETE_CUTTER = 32820;
constexpr UINT ID_DISPLAY_INCHES = 43326;
constexpr UINT ID_CLOSE_DESIGN = 49508;
constexpr UINT ID_CLOSE_ALL = 49509;
constexpr UINT ID_SETUP_CUTTER = 50014;
constexpr UINT ID_NEW_WINDOW = 57648;
constexpr UINT ID_ABOUT = 57664;
constexpr UINT ID_HELP_INDEX = 57667;

// A key that gives a command: accelerator flags (FVIRTKEY, FCONTROL ...) and a virtual key; none
// when the key is 0.
struct StCommandKey {
    BYTE flags = 0;
    WORD key = 0;
};

// A cutting toolbar button's picture, one string a row (platform/framework/tool_bar_glyphs.h).
using CuttingPicture = std::array<const char*, kCuttingButtonSize>;

struct StDesignCommand {
    UINT id = 0;
    // As the menus show it, the key's name after a tab (a popup may give the item a text of its
    // own); null when no menu shows the command.
    const wchar_t* text = nullptr;
    StCommandKey key{};      // the key the text names
    StCommandKey otherKey{}; // a further key the menus do not show
    // Its button's picture on the cutting toolbar; null when the toolbar has no button for it.
    const CuttingPicture* picture = nullptr;
    // "Prompt\nTooltip" for the status bar; null when the library that owns the command
    // registers its own.
    const wchar_t* prompt = nullptr;
};

// Every command of the design window's menus, keys and toolbar, once each.
std::span<const StDesignCommand> FnDesignCommands();
// The row of a command, or null.
const StDesignCommand* FnFindDesignCommand(UINT id);
