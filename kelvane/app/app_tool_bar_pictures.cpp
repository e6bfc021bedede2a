// The pictures of the program's own toolbars: the main "Files" bar, the layout bar and the
// colour list's button (shown while the bar is customised or the list cannot be made).
#include "kelvane/app/app_resources.h"
#include "platform/framework/tool_bar_glyphs.h"
#include "platform/framework/tool_bar_images.h"

namespace kelvane {

namespace {

const std::vector<platform::ToolBarGlyph>& FilesGlyphs() {
    static const std::vector<platform::ToolBarGlyph> glyphs = {
        // new
        {
            "..#########.....",
            "..#wwwwwww##....",
            "..#wwwwwww#w#...",
            "..#wwwwwww####..",
            "..#wwwwwwwwww#..",
            "..#wwwwwwwwww#..",
            "..#wwwwwwwwww#..",
            "..#wwwwwwwwww#..",
            "..#wwwwwwwwww#..",
            "..#wwwwwwwwww#..",
            "..#wwwwwwwwww#..",
            "..#wwwwwwwwww#..",
            "..#wwwwwwwwww#..",
            "..############..",
            "................",
        },
        // open
        {
            "................",
            "................",
            ".####...........",
            "#yyyy#######....",
            "#yyyyyyyyyyy#...",
            "#yyyyyyyyyyy#...",
            "#yyy###########.",
            "#yy#yyyyyyyyyy#.",
            "#yy#yyyyyyyyy#..",
            "#y#yyyyyyyyyy#..",
            "#y#yyyyyyyyy#...",
            "##yyyyyyyyyy#...",
            "############....",
            "................",
            "................",
        },
        // save
        {
            "###############.",
            "#b#wwwwwwwww#b#.",
            "#b#wwwwwwwww#b#.",
            "#b#wwwwwwwww#b#.",
            "#b#wwwwwwwww#b#.",
            "#b###########b#.",
            "#bbbbbbbbbbbbb#.",
            "#bbbbbbbbbbbbb#.",
            "#bbb#######bbb#.",
            "#bbb#gg#ggg#bb#.",
            "#bbb#gg#ggg#bb#.",
            "#bbb#gg#ggg#bb#.",
            "#bbb#######bbb#.",
            "###############.",
            "................",
        },
    };
    return glyphs;
}

const std::vector<platform::ToolBarGlyph>& LayoutGlyphs() {
    static const std::vector<platform::ToolBarGlyph> glyphs = {
        // group
        {
            "##...........##.",
            "##...........##.",
            "....bbbbb.......",
            "....bbbbb.......",
            "....bbbbb.......",
            "....bbbbb.rrr...",
            "....bbbbbrrrrr..",
            "..........rrrrr.",
            "..........rrrrr.",
            "..........rrrrr.",
            "...........rrr..",
            "................",
            "................",
            "##...........##.",
            "##...........##.",
        },
        // ungroup
        {
            "##...##.........",
            "##...##.........",
            ".bbbbb..........",
            ".bbbbb..........",
            ".bbbbb..........",
            ".bbbbb..........",
            "##...##..##...##",
            "##...##..##...##",
            "..........rrr...",
            ".........rrrrr..",
            ".........rrrrr..",
            ".........rrrrr..",
            "..........rrr...",
            "........##...##.",
            "........##...##.",
        },
    };
    return glyphs;
}

const std::vector<platform::ToolBarGlyph>& ColourListGlyphs() {
    static const std::vector<platform::ToolBarGlyph> glyphs = {
        // colour list
        {
            "................",
            "#######.#######.",
            "#rrrrr#.#nnnnn#.",
            "#rrrrr#.#nnnnn#.",
            "#rrrrr#.#nnnnn#.",
            "#rrrrr#.#nnnnn#.",
            "#rrrrr#.#nnnnn#.",
            "#######.#######.",
            "#######.#######.",
            "#bbbbb#.#yyyyy#.",
            "#bbbbb#.#yyyyy#.",
            "#bbbbb#.#yyyyy#.",
            "#bbbbb#.#yyyyy#.",
            "#bbbbb#.#yyyyy#.",
            "#######.#######.",
        },
    };
    return glyphs;
}

} // namespace

void RegisterAppToolBarPictures(int width, int height) {
    platform::RegisterToolBarImages(IDR_MAINFRAME, width, height,
                                    platform::ToolBarStripFromGlyphs(FilesGlyphs(), width, height));
    platform::RegisterToolBarImages(
        IDR_LAYOUT_TOOLBAR, width, height,
        platform::ToolBarStripFromGlyphs(LayoutGlyphs(), width, height));
    platform::RegisterToolBarImages(
        IDR_COLOUR_TOOLBAR, width, height,
        platform::ToolBarStripFromGlyphs(ColourListGlyphs(), width, height));
}

} // namespace kelvane
