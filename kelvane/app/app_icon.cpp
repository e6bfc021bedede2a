// The program's icon: a sign on the cutter, its letter being cut. The main frame and every
// dialog carry it.
#include "kelvane/app/app_resources.h"
#include "platform/framework/tool_bar_glyphs.h"
#include "platform/windowing/icon.h"

namespace kelvane {

namespace {

constexpr int kIconSize = 32;

const platform::ToolBarGlyph kIcon = {
    "................................", "..bbbbbbbbbbbbbbbbbbbbbbbbbbbb..",
    ".bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.", ".bbbbbbbbbbbbbbbbbbbbbbb######b.",
    ".bbbbbbbbbbbbbbbbbbbbbbb#gggg#b.", ".bbbbbbbbbbbbbbbbbbbbbbb#gggg#b.",
    ".bbbbbbbbbbbbbbbbbbbbbbb#gggg#b.", ".bbb#####################gggg#b.",
    ".bbb#wwwwwwwwwwwwwwwwwww#gggg#b.", ".bbb#wwwwwwwwwwwwwwwwwww#gggg#b.",
    ".bbb#ww#####wwwwww#####w#ggg##b.", ".bbb#ww##rr##wwwwr#rr##ww#gg#bb.",
    ".bbb#www#rrr#wwww#rrr#www#gb#bb.", ".bbb#www#rrr#wwww#rrr#www#g#bbb.",
    ".bbb#wwww#rr#www##rr#wwww#g#bbb.", ".bbb#wwww#rrr#ww#rrr#wwww###bbb.",
    ".bbb#wwww#rrr#ww#rrw#wwww##bbbb.", ".bbb#wwwww#rr##r#rr#wwwww##bbbb.",
    ".bbb#wwwww#rrr##rrr#wwwww##bbbb.", ".bbb#wwwww##rr##rr##wwwww#bbbbb.",
    ".bbb#wwwwww#rr##rr#wwwwww#bbbbb.", ".bbb#wwwwww#rrrrrw#wwwwww#bbbbb.",
    ".bbb#wwwwwww#rrrr#wwwwwww#bbbbb.", ".bbb#wwwwwww#rrrr#wwwwwww#bbbbb.",
    ".bbb#wwwwwww######wwwwwww#bbbbb.", ".bbb#wwwwwwwwwwwwwwwwwwww#bbbbb.",
    ".bbb######################bbbbb.", ".bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.",
    ".bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.", ".bbbbbbbbbbbbbbbbbbbbbbbbbbbbbb.",
    "..bbbbbbbbbbbbbbbbbbbbbbbbbbbb..", "................................",
};

} // namespace

void RegisterAppIcon() {
    platform::RegisterIcon(IDR_MAINFRAME, kIconSize, kIconSize,
                           platform::ToolBarStripFromGlyphs({kIcon}, kIconSize, kIconSize));
}

} // namespace kelvane
