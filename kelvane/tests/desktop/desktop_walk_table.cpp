/*
 * Gives the walk its table of what each command of the program does, one WalkRow per command id
 * grouped as the menus are, and the lookups the walk uses to find a command's row. Each row holds
 * the command id, its Does kind, for a View command the command that puts the view back, a note,
 * and the text of a known fault whose checks are reported rather than failed. The aliases V, T and
 * S only shorten ids declared by those three classes. RowOf searches the table in order and falls
 * back to one shared row for commands it lacks; Known is built on RowOf, so the two always agree.
 */
#include "kelvane/tests/desktop/desktop_walk_table.h"

#include "design/design_view.h"
#include "design/select_tool.h"
#include "kelvane/app/app_resources.h"
#include "platform/framework/reserved_commands.h"
#include "varnholm/design_commands.h"
#include "varnholm/sorvane_view.h"

#include <iterator>

namespace desktop {

namespace {

using V = CDesignView;
using T = CSelectTool;
using S = CSorvaneView;

// Met by the walk and not mended here (reported): Undo leaves the articles where the command
// put them.
constexpr const char* kUndoPlacement = "Undo does not put the articles back";

// Rows are matched by id alone, so order matters only if an id appears twice: the first such row
// wins. For a View row the restore field names the undoing command, for example Zoom Out is put
// back by Zoom Fit and Hide Selection by Show All; other rows leave restore at 0. The three rows
// sharing kUndoPlacement have their checks reported, not failed.
constexpr WalkRow kRows[] = {
    // Design
    {ID_FILE_NEW, Does::Opens, 0, "a new design window", nullptr},
    {ID_FILE_OPEN, Does::Dialog, 0, "the open dialog", nullptr},
    {ID_FILE_CLOSE, Does::Closes, 0, nullptr, nullptr},
    {ID_CLOSE_ALL, Does::Closes, 0, nullptr, nullptr},
    {ID_FILE_SAVE, Does::Nothing, 0, "writes the unchanged design again", nullptr},
    {ID_FILE_SAVE_AS, Does::Dialog, 0, "the save dialog", nullptr},
    {ID_FILE_MRU_FIRST, Does::Nothing, 0, "no file opened before on a fresh profile", nullptr},
    {ID_APP_EXIT, Does::Exits, 0, nullptr, nullptr},
    // Cutters
    {ID_INSTALL_CUTTER, Does::Dialog, 0, "the search for cutters, then the set-up", nullptr},
    {ID_SETUP_CUTTER, Does::Dialog, 0, "the cutter's set-up", nullptr},
    {ID_DELETE_CUTTER, Does::Dialog, 0, "asks which cutter goes", nullptr},
    // Output
    {S::ID_NEW_ROLL, Does::Nothing, 0, nullptr, nullptr},
    {S::ID_SEND_TO_CUTTER, Does::Dialog, 0, "the output sheet; Escape sends nothing", nullptr},
    {S::ID_SEND_TO_VELM_CUTTER, Does::Nothing, 0, nullptr, nullptr},
    // Edit
    {V::ID_EDIT_UNDO, Does::Nothing, 0, "nothing to undo on a design just opened", nullptr},
    {V::ID_EDIT_REDO, Does::Design, 0, "redoes the step undone last; Undo puts it back", nullptr},
    {T::ID_EDIT_CUT, Does::Design, 0, "the selection goes to the clipboard", nullptr},
    {T::ID_EDIT_COPY, Does::Nothing, 0, nullptr, nullptr},
    {S::ID_COPY_TO_WINDOWS, Does::Nothing, 0, nullptr, nullptr},
    {T::ID_EDIT_PASTE, Does::Design, 0, "the copy lands on the design", nullptr},
    {T::ID_EDIT_CLEAR, Does::Design, 0, "the selection goes", nullptr},
    {T::ID_SELECT_ALL, Does::Nothing, 0, nullptr, nullptr},
    {T::ID_INVERT_SELECTION, Does::Nothing, 0, "the selection turns over", nullptr},
    {V::ID_HIDE_SELECTION, Does::View, V::ID_SHOW_ALL, "the selection is hidden until Show All",
     nullptr},
    {V::ID_SHOW_ALL, Does::Nothing, 0, nullptr, nullptr},
    {V::ID_RESCALE_DESIGN, Does::Dialog, 0, "the rescale dialog", nullptr},
    {V::ID_ROTATE_TOOL, Does::Tool, 0, "the rotate tool", nullptr},
    {V::ID_ROTATE_90, Does::Design, 0, "a quarter turn", nullptr},
    {T::ID_FLIP_HORIZONTALLY, Does::Design, 0, nullptr, nullptr},
    {T::ID_FLIP_VERTICALLY, Does::Design, 0, nullptr, nullptr},
    {V::ID_GROUP, Does::Design, 0, nullptr, nullptr},
    {V::ID_UNGROUP, Does::Design, 0, nullptr, nullptr},
    // Placement
    {T::ID_ALIGN_LEFT, Does::Design, 0, nullptr, nullptr},
    {T::ID_ALIGN_RIGHT, Does::Design, 0, nullptr, nullptr},
    {T::ID_ALIGN_TOP, Does::Design, 0, nullptr, nullptr},
    {T::ID_ALIGN_BOTTOM, Does::Design, 0, nullptr, nullptr},
    {T::ID_JOIN_HORIZONTALLY, Does::Design, 0, nullptr, nullptr},
    {T::ID_JOIN_VERTICALLY, Does::Design, 0, nullptr, nullptr},
    {T::ID_SPACE_HORIZONTALLY, Does::Design, 0, nullptr, kUndoPlacement},
    {T::ID_SPACE_VERTICALLY, Does::Design, 0, nullptr, nullptr},
    {T::ID_SIZE_SAME_WIDTH, Does::Design, 0, nullptr, nullptr},
    {T::ID_SIZE_SAME_HEIGHT, Does::Design, 0, nullptr, nullptr},
    {T::ID_SIZE_MIN_MAX, Does::Design, 0, nullptr, nullptr},
    {T::ID_CENTRE_HORIZONTALLY, Does::Design, 0, nullptr, kUndoPlacement},
    {T::ID_CENTRE_VERTICALLY, Does::Design, 0, nullptr, nullptr},
    {T::ID_CENTRE_ON_LAST_X, Does::Design, 0, nullptr, kUndoPlacement},
    {T::ID_CENTRE_ON_LAST_Y, Does::Design, 0, nullptr, nullptr},
    {T::ID_CENTRE_ON_LAST, Does::Design, 0, nullptr, nullptr},
    {S::ID_CUTTER_DESIGN_SIZE, Does::Dialog, 0, "the design size dialog", nullptr},
    // View
    {V::ID_REDRAW, Does::Nothing, 0, nullptr, nullptr},
    {V::ID_ZOOM_IN, Does::Tool, 0, "the zoom tool, which zooms where the design is clicked",
     nullptr},
    {V::ID_ZOOM_OUT, Does::View, V::ID_ZOOM_FIT, nullptr, nullptr},
    {V::ID_ZOOM_SELECTED, Does::Nothing, 0, "everything selected: the whole design, as fitted",
     nullptr},
    {V::ID_ZOOM_RESIZE, Does::Nothing, 0, "the design's contents fill the view already", nullptr},
    {V::ID_ZOOM_FIT, Does::Nothing, 0, "the walk's own view", nullptr},
    {V::ID_PAN, Does::Tool, 0, "the pan tool", nullptr},
    {V::ID_RULER, Does::Toggle, 0, "the rulers", nullptr},
    {ID_DISPLAY_INCHES, Does::Toggle, 0, "the rulers in inches", nullptr},
    // Tools
    {V::ID_SELECT_TOOL, Does::Nothing, 0, "the current tool already", nullptr},
    // Window
    {ID_NEW_WINDOW, Does::Opens, 0, "a second window on the design", nullptr},
    {ID_CLOSE_DESIGN, Does::Closes, 0, nullptr, nullptr},
    {V::ID_BACKGROUND_ON, Does::Toggle, 0, "the background colour", nullptr},
    {V::ID_BACKGROUND_COLOUR, Does::Dialog, 0, "the colour dialog", nullptr},
    // Options, Help
    {AFX_IDW_STATUS_BAR, Does::Toggle, 0, "the status bar", nullptr},
    {ID_SILENT_MODE, Does::Toggle, 0, "the mode's check mark", nullptr},
    {ID_OUTPUT_SETTINGS, Does::Dialog, 0, "the output settings sheet", nullptr},
    {ID_HELP_INDEX, Does::Dialog, 0, "the message that the help file is not there", nullptr},
    {ID_ABOUT, Does::Dialog, 0, "the about box", nullptr},
    // The toolbar menu
    {kelvane::ID_TOGGLE_MENU_BAR, Does::Toggle, 0,
     "the menu bar; the toolbar menu on the toolbars brings it back", nullptr},
    {kelvane::ID_MAIN_TOOLBAR, Does::Toggle, 0, "the main toolbar", nullptr},
};

// The answer for a command missing from the table: walked as Does::Nothing with no note, no
// restore and no known fault, so whatever it opens must end with Escape and leave the design and
// the view unchanged. It has static storage, so the reference RowOf returns stays valid for the
// whole run.
constexpr WalkRow kUnknown{0, Does::Nothing, 0, nullptr, nullptr};

} // namespace

const WalkRow& RowOf(unsigned id) {
    // A linear search through the table in declared order on every call; the first row whose id
    // matches is the one returned.
    for (const WalkRow& r : kRows)
        if (r.id == id)
            return r;
    return kUnknown;
}

bool Known(unsigned id) {
    // A found row carries the id asked for, while the fallback row carries 0, so for any nonzero
    // id comparing the ids tells the two cases apart without a second search.
    return RowOf(id).id == id;
}

} // namespace desktop
