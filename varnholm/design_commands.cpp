/*
 * Holds one constant table of the design window's commands. Each row gives an id and, where set,
 * its menu text, shortcut keys, toolbar picture and status prompt. The table is checked at compile
 * time so that no id appears twice. FnDesignCommands hands out the whole table as a span over
 * static storage. FnFindDesignCommand finds one row by id with a linear search and gives null for
 * an id the table lacks.
 */
#include "varnholm/design_commands.h"

#include "design/design_view.h"
#include "design/select_tool.h"
#include "platform/framework/frame_messages.h"
#include "platform/framework/reserved_commands.h"
#include "platform/windowing/accelerator.h"
#include "platform/windowing/window.h"
#include "varnholm/cutting_tool_bar_pictures.h"
#include "varnholm/sorvane_view.h"

#include <iterator>

namespace {

using V = CDesignView;
using T = CSelectTool;
using S = CSorvaneView;
namespace pic = cutting_pictures;

// Virtual-key code of F5, the rotate command's second key.
constexpr WORD kVkF5 = 0x74;

// A virtual key with Ctrl held. The letter's character code stands in as the key code, which
// matches because letter virtual-key codes equal the upper-case ASCII codes, so callers pass upper
// case.
constexpr StCommandKey Ctrl(char letter) {
    return {BYTE(FVIRTKEY | FCONTROL), WORD(letter)};
}

// A virtual key with no modifier, for example VK_DELETE for the delete command.
constexpr StCommandKey Plain(WORD key) {
    return {FVIRTKEY, key};
}

// In the order of the menus, then what only the toolbar or the frame's menu shows.
constexpr StDesignCommand kRows[] = {
    // Design
    {.id = ID_FILE_NEW, .text = L"&New\tCtrl+N", .key = Ctrl('N')},
    {.id = ID_FILE_OPEN, .text = L"&Open...\tCtrl+O", .key = Ctrl('O')},
    {.id = ID_FILE_CLOSE, .text = L"&Close"},
    {.id = ID_CLOSE_ALL, .text = L"Close All"},
    {.id = ID_FILE_SAVE, .text = L"&Save\tCtrl+S", .key = Ctrl('S')},
    {.id = ID_FILE_SAVE_AS, .text = L"Save &As..."},
    {.id = ID_FILE_MRU_FIRST, .text = L"Recent File"},
    {.id = ID_APP_EXIT, .text = L"E&xit"},
    // Output
    {.id = S::ID_NEW_ROLL,
     .text = L"New Roll",
     .picture = &pic::kNewRoll,
     .prompt = L"New roll put into cutter\nNew Roll"},
    {.id = S::ID_SEND_TO_CUTTER,
     .text = L"Send to Cutter",
     .picture = &pic::kSend,
     .prompt = L"Send design to cutter\nSend to Cutter"},
    {.id = S::ID_SEND_TO_VELM_CUTTER,
     .text = L"Send to VELM Cutter",
     .picture = &pic::kSendWithMarks,
     .prompt = L"Send design to VELM cutter\nSend to VELM Cutter"},
    // Edit
    {.id = V::ID_EDIT_UNDO, .text = L"&Undo\tCtrl+Z", .key = Ctrl('Z'), .picture = &pic::kUndo},
    {.id = V::ID_EDIT_REDO, .text = L"&Redo\tCtrl+Y", .key = Ctrl('Y'), .picture = &pic::kRedo},
    {.id = T::ID_EDIT_CUT, .text = L"Cu&t\tCtrl+X", .key = Ctrl('X')},
    {.id = T::ID_EDIT_COPY, .text = L"&Copy\tCtrl+C", .key = Ctrl('C'), .picture = &pic::kCopy},
    {.id = S::ID_COPY_TO_WINDOWS, .text = L"Copy to Windows"},
    {.id = T::ID_EDIT_PASTE, .text = L"&Paste\tCtrl+V", .key = Ctrl('V'), .picture = &pic::kPaste},
    {.id = T::ID_EDIT_CLEAR, .text = L"&Delete\tDel", .key = Plain(VK_DELETE)},
    {.id = T::ID_SELECT_ALL, .text = L"Select &All\tCtrl+A", .key = Ctrl('A')},
    {.id = T::ID_INVERT_SELECTION, .text = L"Invert Selection"},
    {.id = V::ID_HIDE_SELECTION, .text = L"&Hide"},
    {.id = V::ID_SHOW_ALL, .text = L"&Show All"},
    {.id = V::ID_RESCALE_DESIGN, .text = L"Rescale..."},
    {.id = V::ID_ROTATE_TOOL,
     .text = L"&Rotate\tCtrl+E",
     .key = Ctrl('E'),
     .otherKey = Plain(kVkF5),
     .picture = &pic::kRotate},
    {.id = T::ID_FLIP_HORIZONTALLY, .text = L"Mirror Horizontal"},
    {.id = T::ID_FLIP_VERTICALLY, .text = L"Mirror Vertical"},
    {.id = V::ID_GROUP, .text = L"Group"},
    {.id = V::ID_UNGROUP, .text = L"Un-Group"},
    // Edit, Placement
    {.id = T::ID_ALIGN_BOTTOM, .text = L"Bottom"},
    {.id = T::ID_ALIGN_TOP, .text = L"Top"},
    {.id = T::ID_ALIGN_RIGHT, .text = L"Right"},
    {.id = T::ID_ALIGN_LEFT, .text = L"Left"},
    {.id = T::ID_JOIN_HORIZONTALLY, .text = L"Horizontal"},
    {.id = T::ID_JOIN_VERTICALLY, .text = L"Vertical"},
    {.id = T::ID_SPACE_HORIZONTALLY, .text = L"Horizontal"},
    {.id = T::ID_SPACE_VERTICALLY, .text = L"Vertical"},
    {.id = T::ID_SIZE_SAME_WIDTH, .text = L"Same Width"},
    {.id = T::ID_SIZE_SAME_HEIGHT, .text = L"Same Height"},
    {.id = T::ID_SIZE_MIN_MAX, .text = L"MinMax Fit"},
    {.id = T::ID_CENTRE_HORIZONTALLY, .text = L"Horizontal"},
    {.id = T::ID_CENTRE_VERTICALLY, .text = L"Vertical"},
    {.id = T::ID_CENTRE_ON_LAST_X, .text = L"Horz. Last"},
    {.id = T::ID_CENTRE_ON_LAST_Y, .text = L"Vert. Last"},
    {.id = T::ID_CENTRE_ON_LAST, .text = L"Centre Last"},
    {.id = S::ID_CUTTER_DESIGN_SIZE,
     .text = L"Cutter Design Size...",
     .picture = &pic::kCutterSize,
     .prompt = L"Set design size to cutter size\nCutter Design Size"},
    // View
    {.id = V::ID_REDRAW, .text = L"&Redraw\tCtrl+R", .key = Ctrl('R')},
    {.id = V::ID_ZOOM_IN, .text = L"Zoom &In", .picture = &pic::kZoomIn},
    {.id = V::ID_ZOOM_OUT, .text = L"Zoom &Out", .picture = &pic::kZoomOut},
    {.id = V::ID_ZOOM_SELECTED, .text = L"Zoom &Selected", .picture = &pic::kZoomSelected},
    {.id = V::ID_ZOOM_RESIZE, .text = L"Zoom Resi&ze"},
    {.id = V::ID_ZOOM_FIT, .text = L"Zoom to &Fit", .picture = &pic::kZoomToFit},
    {.id = V::ID_PAN, .text = L"&Pan", .picture = &pic::kPan},
    {.id = V::ID_RULER, .text = L"&Ruler"},
    {.id = ID_DISPLAY_INCHES, .text = L"Display Inches"},
    // Tools
    {.id = S::ID_SHOW_CUT_OBJECTS, .text = L"Simulate output"},
    {.id = V::ID_SELECT_TOOL, .text = L"Selector", .picture = &pic::kSelector},
    {.id = V::ID_SHOW_LENGTH, .text = L"Show Length"},
    {.id = S::ID_ADD_COLOR, .text = L"Add color"},
    // Window
    {.id = ID_NEW_WINDOW, .text = L"&New Window"},
    {.id = ID_CLOSE_DESIGN, .text = L"&Close"},
    {.id = V::ID_BACKGROUND_ON, .text = L"Colour On"},
    {.id = V::ID_BACKGROUND_COLOUR, .text = L"Set Colour..."},
    // Options
    {.id = AFX_IDW_STATUS_BAR, .text = L"&Status Bar"},
    {.id = ID_SILENT_MODE, .text = L"Direct mode"},
    {.id = ID_OUTPUT_SETTINGS, .text = L"Output settings"},
    // Help
    {.id = ID_HELP_INDEX, .text = L"&Help Topics"},
    {.id = ID_ABOUT, .text = L"&About"},
    // The cutting toolbar alone
    {.id = V::ID_ROTATE_90, .picture = &pic::kRotate90},
    // Design, Cutters, while no design is open
    {.id = ID_INSTALL_CUTTER, .text = L"Install Cutter..."},
    {.id = ID_SETUP_CUTTER, .text = L"Setup Cutter..."},
    {.id = ID_DELETE_CUTTER, .text = L"Delete Cutter..."},
};

// Compares every pair once with i < j, so n rows take n(n-1)/2 checks, all at compile time. Shared
// texts such as Horizontal in the Placement rows do not matter; only ids are compared.
constexpr bool EachCommandOnce() {
    for (size_t i = 0; i < std::size(kRows); ++i)
        for (size_t j = i + 1; j < std::size(kRows); ++j)
            if (kRows[i].id == kRows[j].id)
                return false;
    return true;
}
static_assert(EachCommandOnce(), "a second row of a command would never be found");

} // namespace

// The span views the static table, so it stays valid for the life of the program and keeps the
// rows in menu order.
std::span<const StDesignCommand> FnDesignCommands() {
    return kRows;
}

// Returns the first row with the id, which the compile-time check makes the only one, or null for
// an id with no row. It costs one comparison per row.
const StDesignCommand* FnFindDesignCommand(UINT id) {
    for (const StDesignCommand& row : kRows)
        if (row.id == id)
            return &row;
    return nullptr;
}
