// The tools' strings and cursors, registered when the library loads so that a language
// library registered later replaces them.
#include "design/design_page.h"
#include "design/design_tool.h"
#include "design/select_tool.h"
#include "platform/windowing/cursor.h"
#include "platform/windowing/resources.h"

namespace {

using S = CSelectTool;

const bool kRegistered = [] {
    platform::RegisterStrings({
        {CDesignTool::IDS_MOVE_PROMPT, L"Move: %+.2fmm %+.2fmm"},
        {S::IDS_RESIZE_WIDTH, L"Width: %.2fmm "},
        {S::IDS_RESIZE_HEIGHT, L"Height: %.2fmm "},
        {S::IDS_RESIZE_CHANGE, L"(%+.2fmm) "},
        {S::IDS_AN_OBJECT, L"An Object"},
        {S::IDS_OBJECTS, L"Objects"},
        {S::IDS_NO_SELECTION, L"There are no objects selected."},
        // The arrange and paste commands: the status bar's prompt, then the command's name.
        {S::ID_ALIGN_LEFT, L"Line up the left edges of the selection with the reference "
                           L"object\nAlign Left"},
        {S::ID_ALIGN_RIGHT, L"Line up the right edges of the selection with the reference "
                            L"object\nAlign Right"},
        {S::ID_ALIGN_TOP, L"Line up the top edges of the selection with the reference "
                          L"object\nAlign Top"},
        {S::ID_ALIGN_BOTTOM, L"Line up the bottom edges of the selection with the reference "
                             L"object\nAlign Bottom"},
        {S::ID_CENTRE_VERTICALLY, L"Move the selection up or down to the middle of the "
                                  L"design\nCentre Vertically"},
        {S::ID_CENTRE_HORIZONTALLY, L"Move the selection left or right to the middle of the "
                                    L"design\nCentre Horizontally"},
        {S::ID_CENTRE_ON_LAST_X, L"Centre the selected objects left to right on the last one "
                                 L"selected\nCentre Selection Horizontally"},
        {S::ID_CENTRE_ON_LAST_Y, L"Centre the selected objects top to bottom on the last one "
                                 L"selected\nCentre Selection Vertically"},
        {S::ID_CENTRE_ON_LAST,
         L"Centre the selected objects on the last one selected\nCentre on Last selection"},
        {S::ID_SPACE_HORIZONTALLY, L"Give the selected objects equal gaps from left to "
                                   L"right\nEvenly Space Horizontally"},
        {S::ID_SPACE_VERTICALLY, L"Give the selected objects equal gaps from bottom to "
                                 L"top\nEvenly Space Vertically"},
        {S::ID_SIZE_SAME_WIDTH, L"Give the selection the reference object's width, keeping "
                                L"their proportions\nMake Same Width"},
        {S::ID_SIZE_STRETCH_WIDTH,
         L"Stretch the selection to the reference object's width\nStretch to Same Width"},
        {S::ID_SIZE_STRETCH_HEIGHT,
         L"Stretch the selection to the reference object's height\nStretch to Same Height"},
        {S::ID_SIZE_STRETCH_BOTH, L"Stretch the selection to the reference object's width and "
                                  L"height\nStretch to Same Size"},
        {S::ID_SIZE_SAME_HEIGHT, L"Give the selection the reference object's height, keeping "
                                 L"their proportions\nMake Same Height"},
        {S::ID_SIZE_MIN_MAX, L"Fit the selection into the reference object's size, keeping "
                             L"their proportions\nMinMax To Same Size"},
        {S::ID_FLIP_VERTICALLY,
         L"Turn the selection upside down about its middle\nFlip Vertically"},
        {S::ID_FLIP_HORIZONTALLY,
         L"Mirror the selection left to right about its middle\nFlip Horizontally"},
        {S::ID_JOIN_HORIZONTALLY, L"Put the selected objects side by side, edge to edge, at the "
                                  L"reference object\nJoin Horizontally"},
        {S::ID_JOIN_VERTICALLY, L"Stack the selected objects edge to edge at the reference "
                                L"object\nJoin Vertically"},
        {CDesignPage::ID_ORDER_TO_START,
         L"Move the selected objects to the start of the design's order\nRe-Order to Start"},
        {CDesignPage::ID_ORDER_AFTER_FIRST,
         L"Move the other selected objects right after the first one selected\nRe-Order "
         L"Current Selection after first Selection"},
        {CDesignPage::ID_ORDER_BEFORE_LAST,
         L"Move the selected objects right before the last one selected\nRe-Order Before Last"},
        {CDesignPage::ID_ORDER_TO_END,
         L"Move the selected objects to the end of the design's order\nRe-Order to End"},
        {S::ID_NUDGE_UP, L"Add the selection's mirror image above it, joined where its paths "
                         L"end on the edge\nReflect Up"},
        {S::ID_NUDGE_DOWN, L"Add the selection's mirror image below it, joined where its paths "
                           L"end on the edge\nReflect Down"},
        {S::ID_NUDGE_LEFT, L"Add the selection's mirror image to its left, joined where its "
                           L"paths end on the edge\nReflect Left"},
        {S::ID_NUDGE_RIGHT, L"Add the selection's mirror image to its right, joined where its "
                            L"paths end on the edge\nReflect Right"},
        {S::ID_NUDGE_DIVIDE, L"Add the selection's mirror image across the line from its first "
                             L"long path's start to its end\nAngled Reflection"},
        {S::ID_EDIT_PASTE_BEFORE, L"Paste the clipboard's objects in front of the last selected "
                                  L"object\nPaste the clipboard before the last selected object"},
        {S::ID_EDIT_PASTE_AFTER, L"Paste the clipboard's objects behind the last selected "
                                 L"object\nPaste the clipboard after the last selected object"},
    });
    for (UINT id :
         {S::IDC_SELECT_SELF, S::IDC_SELECT_BAND, S::IDC_SELECT_COLOUR, S::IDC_SELECT_GROUP})
        platform::RegisterCursor(id);
    return true;
}();

} // namespace
