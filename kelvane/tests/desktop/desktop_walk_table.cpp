#include "kelvane/tests/desktop/desktop_walk_table.h"

#include <iterator>

namespace desktop {

namespace {

constexpr unsigned kZoomFit = 43004;
constexpr unsigned kShowAll = 43173;
// Met by the walk and not mended here (reported): Undo leaves the articles where the command
// put them.
constexpr const char* kUndoPlacement = "Undo does not put the articles back";
constexpr const char* kViewMoved =
    "shown again, the status bar leaves the drawing moved and Ctrl+A selects nothing";
constexpr const char* kViewMovedByBar =
    "shown again, the menu bar leaves the drawing moved: the view keeps no place over a resize";

constexpr WalkRow kRows[] = {
    // Design
    {57600, Does::Opens, 0, "a new design window", nullptr},
    {57601, Does::Dialog, 0, "the open dialog", nullptr},
    {57602, Does::Closes, 0, nullptr, nullptr},
    {49509, Does::Closes, 0, nullptr, nullptr},
    {57603, Does::Nothing, 0, "writes the unchanged design again", nullptr},
    {57604, Does::Dialog, 0, "the save dialog", nullptr},
    {57616, Does::Nothing, 0, "no file opened before on a fresh profile", nullptr},
    {57665, Does::Exits, 0, nullptr, nullptr},
    // Cutters
    {32816, Does::Dialog, 0, "the search for cutters, then the set-up", nullptr},
    {50014, Does::Dialog, 0, "the cutter's set-up", nullptr},
    {32820, Does::Dialog, 0, "asks which cutter goes", nullptr},
    // Output
    {23070, Does::Nothing, 0, nullptr, nullptr},
    {23071, Does::Dialog, 0, "the output sheet; Escape sends nothing", nullptr},
    {23072, Does::Nothing, 0, nullptr, nullptr},
    // Edit
    {57643, Does::Nothing, 0, "nothing to undo on a design just opened", nullptr},
    {57644, Does::Design, 0, "redoes the step undone last; Undo puts it back", nullptr},
    {57635, Does::Design, 0, "the selection goes to the clipboard", nullptr},
    {57634, Does::Nothing, 0, nullptr, nullptr},
    {43023, Does::Nothing, 0, nullptr, nullptr},
    {57637, Does::Design, 0, "the copy lands on the design", nullptr},
    {57632, Does::Design, 0, "the selection goes", nullptr},
    {43037, Does::Nothing, 0, nullptr, nullptr},
    {43275, Does::Nothing, 0, "the selection turns over", nullptr},
    {43172, Does::View, kShowAll, "the selection is hidden until Show All", nullptr},
    {43173, Does::Nothing, 0, nullptr, nullptr},
    {43221, Does::Dialog, 0, "the rescale dialog", nullptr},
    {43052, Does::Tool, 0, "the rotate tool", nullptr},
    {43053, Does::Design, 0, "a quarter turn", nullptr},
    {43039, Does::Design, 0, nullptr, nullptr},
    {43038, Does::Design, 0, nullptr, nullptr},
    {43351, Does::Design, 0, nullptr, nullptr},
    {43352, Does::Design, 0, nullptr, nullptr},
    // Placement
    {43031, Does::Design, 0, nullptr, nullptr},
    {43032, Does::Design, 0, nullptr, nullptr},
    {43033, Does::Design, 0, nullptr, nullptr},
    {43034, Does::Design, 0, nullptr, nullptr},
    {43044, Does::Design, 0, nullptr, nullptr},
    {43045, Does::Design, 0, nullptr, nullptr},
    {43025, Does::Design, 0, nullptr, kUndoPlacement},
    {43026, Does::Design, 0, nullptr, nullptr},
    {43017, Does::Design, 0, nullptr, nullptr},
    {43021, Does::Design, 0, nullptr, nullptr},
    {43022, Does::Design, 0, nullptr, nullptr},
    {43036, Does::Design, 0, nullptr, kUndoPlacement},
    {43035, Does::Design, 0, nullptr, nullptr},
    {43202, Does::Design, 0, nullptr, kUndoPlacement},
    {43203, Does::Design, 0, nullptr, nullptr},
    {43204, Does::Design, 0, nullptr, nullptr},
    {23073, Does::Dialog, 0, "the design size dialog", nullptr},
    // View
    {43055, Does::Nothing, 0, nullptr, nullptr},
    {43001, Does::Tool, 0, "the zoom tool, which zooms where the design is clicked", nullptr},
    {43002, Does::View, kZoomFit, nullptr, nullptr},
    {43003, Does::Nothing, 0, "everything selected: the whole design, as fitted", nullptr},
    {43061, Does::Nothing, 0, "the design's contents fill the view already", nullptr},
    {kZoomFit, Does::Nothing, 0, "the walk's own view", nullptr},
    {43214, Does::Tool, 0, "the pan tool", nullptr},
    {43006, Does::Toggle, 0, "the rulers", nullptr},
    {43326, Does::Toggle, 0, "the rulers in inches", nullptr},
    // Tools
    {43046, Does::Nothing, 0, "the current tool already", nullptr},
    // Window
    {57648, Does::Opens, 0, "a second window on the design", nullptr},
    {49508, Does::Closes, 0, nullptr, nullptr},
    {43237, Does::Toggle, 0, "the background colour", nullptr},
    {43238, Does::Dialog, 0, "the colour dialog", nullptr},
    // Options, Help
    {59393, Does::Toggle, 0, "the status bar", kViewMoved},
    {23077, Does::Toggle, 0, "the mode's check mark", nullptr},
    {23080, Does::Dialog, 0, "the output settings sheet", nullptr},
    {57667, Does::Dialog, 0, "the message that the help file is not there", nullptr},
    {57664, Does::Dialog, 0, "the about box", nullptr},
    // The toolbar menu
    {49506, Does::Toggle, 0, "the menu bar; the toolbar menu on the toolbars brings it back",
     nullptr},
    {40014, Does::Toggle, 0, "the main toolbar", nullptr},
};

constexpr WalkRow kUnknown{0, Does::Nothing, 0, nullptr, nullptr};

} // namespace

const WalkRow& RowOf(unsigned id) {
    for (const WalkRow& r : kRows)
        if (r.id == id)
            return r;
    return kUnknown;
}

bool Known(unsigned id) {
    return RowOf(id).id == id;
}

} // namespace desktop
