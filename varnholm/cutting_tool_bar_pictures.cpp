// The cutting toolbar's button pictures; each command's row (design_commands.cpp) names its own.
#include "varnholm/cutting_tool_bar_pictures.h"

#include "platform/framework/mfc_tool_bar.h"
#include "platform/framework/tool_bar_glyphs.h"
#include "platform/framework/tool_bar_images.h"
#include "varnholm/design_commands.h"
#include "varnholm/design_resources.h"

namespace cutting_pictures {

// Each picture is sixteen strings of sixteen characters as written here. kCopy is named by the
// T::ID_EDIT_COPY row and reaches the toolbar strip through that row's picture pointer.
constexpr CuttingPicture kCopy = {
    "................", ".########.......", ".#wwwwww#.......", ".#w####w#.......",
    ".#wwwwww#.......", ".#wwww#########.", ".#w##w#wwwwwww#.", ".#wwww#w#####w#.",
    ".#w##w#wwwwwww#.", ".#wwww#w#####w#.", ".######wwwwwww#.", "......#w#####w#.",
    "......#wwwwwww#.", "......#w####ww#.", "......#wwwwwww#.", "......#########.",
};

// Named by the T::ID_EDIT_PASTE row.
constexpr CuttingPicture kPaste = {
    "................", "....######......", ".###g####g###...", ".#yy######yy#...",
    ".#yyyyyyyyyy#...", ".#yyyyyyyyyy#...", ".#yyyy#########.", ".#yyyy#wwwwwww#.",
    ".#yyyy#w#####w#.", ".#yyyy#wwwwwww#.", ".#yyyy#w#####w#.", ".#yyyy#wwwwwww#.",
    ".#yyyy#w####ww#.", ".#yyyy#wwwwwww#.", ".######wwwwwww#.", "......#########.",
};

// Named by the V::ID_EDIT_UNDO row; kRedo below belongs to V::ID_EDIT_REDO.
constexpr CuttingPicture kUndo = {
    "................", "................", "....b...........", "...bb...........",
    "..bbbbbbbbb.....", ".bbbbbbbbbbbb...", "..bbbbbbbbbbbb..", "...bb......bbb..",
    "....b.......bbb.", "............bbb.", "............bbb.", "...........bbb..",
    "..........bbb...", "........bbbb....", "................", "................",
};

constexpr CuttingPicture kRedo = {
    "................", "................", "...........b....", "...........bb...",
    ".....bbbbbbbbb..", "...bbbbbbbbbbbb.", "..bbbbbbbbbbbb..", "..bbb......bb...",
    ".bbb.......b....", ".bbb............", ".bbb............", "..bbb...........",
    "...bbb..........", "....bbbb........", "................", "................",
};

// Named by the V::ID_SELECT_TOOL row.
constexpr CuttingPicture kSelector = {
    "................", "...#............", "...##...........", "...#w#..........",
    "...#ww#.........", "...#www#........", "...#wwww#.......", "...#wwwww#......",
    "...#wwwwww#.....", "...#wwwwwww#....", "...#wwww#####...", "...#ww#ww#......",
    "...#w#.#ww#.....", "...##...#ww#....", "...#.....#ww#...", "..........##....",
};

// The four zoom pictures share all their strings except the fifth to ninth. They go with
// V::ID_ZOOM_IN, V::ID_ZOOM_SELECTED, V::ID_ZOOM_OUT and V::ID_ZOOM_FIT.
constexpr CuttingPicture kZoomIn = {
    "................", "...#####........", "..#wwwww#.......", ".#wwwwwww#......",
    "#wwwwbwwww#.....", "#wwwwbwwww#.....", "#wwbbbbbww#.....", "#wwwwbwwww#.....",
    "#wwwwbwwww#.....", ".#wwwwwww#......", "..#wwwww##......", "...#####.###....",
    "..........###...", "...........###..", "............###.", ".............##.",
};

constexpr CuttingPicture kZoomSelected = {
    "................", "...#####........", "..#wwwww#.......", ".#wwwwwww#......",
    "#wwrrwrrww#.....", "#wwrwwwrww#.....", "#wwwwwwwww#.....", "#wwrwwwrww#.....",
    "#wwrrwrrww#.....", ".#wwwwwww#......", "..#wwwww##......", "...#####.###....",
    "..........###...", "...........###..", "............###.", ".............##.",
};

constexpr CuttingPicture kZoomOut = {
    "................", "...#####........", "..#wwwww#.......", ".#wwwwwww#......",
    "#wwwwwwwww#.....", "#wwwwwwwww#.....", "#wwbbbbbww#.....", "#wwwwwwwww#.....",
    "#wwwwwwwww#.....", ".#wwwwwww#......", "..#wwwww##......", "...#####.###....",
    "..........###...", "...........###..", "............###.", ".............##.",
};

constexpr CuttingPicture kZoomToFit = {
    "................", "...#####........", "..#wwwww#.......", ".#wwwwwww#......",
    "#wwbbbbbww#.....", "#wwbwwwbww#.....", "#wwbwwwbww#.....", "#wwbwwwbww#.....",
    "#wwbbbbbww#.....", ".#wwwwwww#......", "..#wwwww##......", "...#####.###....",
    "..........###...", "...........###..", "............###.", ".............##.",
};

// Named by the V::ID_PAN row.
constexpr CuttingPicture kPan = {
    "......##........", "...###ww###.....", "..#ww#ww#ww#....", "..#ww#ww#ww###..",
    "..#ww#ww#ww#ww#.", "..#ww#ww#ww#ww#.", "..#ww#ww#ww#ww#.", "..#ww#ww#ww#ww#.",
    "###wwwwwwwwwww#.", "#wwwwwwwwwwwww#.", ".#wwwwwwwwwwww#.", "..#wwwwwwwwwww#.",
    "...#wwwwwwwww#..", "....#wwwwwww#...", "....#wwwwwww#...", "....#########...",
};

// Named by V::ID_ROTATE_TOOL, whose row also carries a second key.
constexpr CuttingPicture kRotate = {
    "................", ".....bbbbb......", "...bbbbbbbbb....", "..bbb.....bbb...",
    ".bbb.......bbb..", ".bb......bbbbbbb", ".bb.......bbbbb.", ".bb........bbb..",
    ".bb.........b...", ".bb.............", ".bbb........bbb.", "..bbb......bbb..",
    "...bbbbbbbbbb...", ".....bbbbbb.....", "................", "................",
};

// Belongs to V::ID_ROTATE_90, a row with no menu text that the command table lists under the
// cutting toolbar alone.
constexpr CuttingPicture kRotate90 = {
    "................", "................", "...bbbbb........", "...bbbbbbb......",
    "........bbb.....", ".........bbb....", "..........bb....", "..........bb....",
    ".########.bb....", ".#wwwwww#bbbbbb.", ".#wwwwww#.bbbb..", ".#wwwwww#..bb...",
    ".#wwwwww#.......", ".#wwwwww#.......", ".#wwwwww#.......", ".########.......",
};

// Named by the S::ID_NEW_ROLL row.
constexpr CuttingPicture kNewRoll = {
    "................", "..###########...", ".#www#yyyyyyy#..", ".#w#w#yyyyyyy#..",
    ".#www#yyyyyyy#..", "..###wwwwwwww#..", ".....#wwwwwww#..", ".....#wwwwwww#..",
    ".....#wwwwwww#..", ".....#wwwwwww#..", ".....#wwwwwww#..", ".....#wwwwwww#..",
    ".....#wwwwwww#..", ".....#wwwwwww#..", ".....#########..", "................",
};

// kSend and kSendWithMarks below differ only in their first three strings. They go with
// S::ID_SEND_TO_CUTTER and S::ID_SEND_TO_VELM_CUTTER.
constexpr CuttingPicture kSend = {
    "......bbbb......", "......bbbb......", "......bbbb......", "...bbbbbbbbbb...",
    "....bbbbbbbb....", ".....bbbbbb.....", "......bbbb......", ".......bb.......",
    "################", "#gggggggggggggg#", "#g############g#", "#gggggggggggggg#",
    "#ggggggggggggnn#", "################", ".##..........##.", "................",
};

constexpr CuttingPicture kSendWithMarks = {
    "rrr...bbbb...rrr", "r.....bbbb.....r", "r.....bbbb.....r", "...bbbbbbbbbb...",
    "....bbbbbbbb....", ".....bbbbbb.....", "......bbbb......", ".......bb.......",
    "################", "#gggggggggggggg#", "#g############g#", "#gggggggggggggg#",
    "#ggggggggggggnn#", "################", ".##..........##.", "................",
};

// Named by the S::ID_CUTTER_DESIGN_SIZE row.
constexpr CuttingPicture kCutterSize = {
    "................", ".##############.", ".#wwwwwwwwwwww#.", ".#wwwwwwwwwwww#.",
    ".#wwwwwwwwwwww#.", ".#wwbwwwwwwbww#.", ".#wbbwwwwwwbbw#.", ".#bbbbbbbbbbbb#.",
    ".#wbbwwwwwwbbw#.", ".#wwbwwwwwwbww#.", ".#wwwwwwwwwwww#.", ".##############.",
    "................", "################", "#gggggggggggggg#", "################",
};

} // namespace cutting_pictures

// Builds one image strip for the cutting toolbar from its template and the command rows, then
// registers it under the toolbar's resource id. Without a template nothing is registered.
void FnRegisterCuttingToolBarPictures() {
    const ToolBarTemplate* bar = platform::FindToolBarTemplate(IDR_CUTTING_TOOLBAR);
    if (!bar)
        return;
    // The strip holds the pictures in the buttons' order; a button without one stays clear, so
    // the buttons after it keep theirs.
    std::vector<platform::ToolBarGlyph> glyphs;
    for (UINT id : bar->items) {
        // Zero items get no slot in the strip at all.
        if (id == 0)
            continue;
        // The lookup is a linear search of the command rows. Example: items ID_EDIT_UNDO, 0,
        // ID_NEW_WINDOW, ID_EDIT_REDO give three glyphs: the undo picture, an empty glyph for the
        // row without a picture, then the redo picture.
        const StDesignCommand* row = FnFindDesignCommand(id);
        // The glyph copies the picture's strings from begin to end, keeping their order.
        if (row && row->picture)
            glyphs.emplace_back(row->picture->begin(), row->picture->end());
        else
            glyphs.emplace_back();
    }
    // Each glyph and each registered button image use kCuttingButtonSize for both width and
    // height.
    platform::RegisterToolBarImages(
        IDR_CUTTING_TOOLBAR, int(kCuttingButtonSize), int(kCuttingButtonSize),
        platform::ToolBarStripFromGlyphs(glyphs, int(kCuttingButtonSize), int(kCuttingButtonSize)));
}
