// The program's toolbars, menus, cursors and icon as a person meets them: every button has a
// picture, a status prompt and a tip; the menu images, the tools' cursors and the program's icon
// have pictures.
#include "kelvane/app/app_resources.h"

#include "app_fixture.h"

#include "design/pan_sub_tool.h"
#include "design/rotate_tool.h"
#include "design/select_tool.h"
#include "design/show_bar.h"
#include "design/zoom_sub_tool.h"
#include "pivora/jox_view.h"
#include "platform/framework/command_manager.h"
#include "platform/framework/mfc_tool_bar.h"
#include "platform/framework/tool_bar_images.h"
#include "platform/windowing/cursor.h"
#include "platform/windowing/icon.h"
#include "platform/windowing/resources.h"

#include <set>
#include <string>
#include <vector>

namespace {

using AppResources = AppFixture;

TEST_F(AppResources, EveryToolbarButtonHasAPicturePromptAndTip) {
    ASSERT_TRUE(Start());
    for (UINT bar : {kelvane::IDR_MAINFRAME, kelvane::IDR_VIEW_TOOLBAR, kelvane::IDR_LAYOUT_TOOLBAR,
                     kelvane::IDR_COLOUR_TOOLBAR}) {
        const ToolBarTemplate* t = platform::FindToolBarTemplate(bar);
        ASSERT_NE(t, nullptr) << bar;
        for (UINT id : t->items) {
            if (id == 0)
                continue;
            platform::ToolBarImage image;
            EXPECT_TRUE(platform::FindCommandImage(id, &image)) << id;
            wchar_t text[256] = {};
            LoadStringW(nullptr, id, text, 256);
            const std::wstring s = text;
            const size_t cut = s.find(L'\n');
            ASSERT_NE(cut, std::wstring::npos) << bar << ": " << id;
            EXPECT_GT(cut, 0u) << id;
            EXPECT_LT(cut + 1, s.size()) << id;
        }
    }
}

// Opaque pixels of a picture.
int Inked(const uint32_t* pixels, size_t count) {
    int n = 0;
    for (size_t i = 0; i < count; ++i)
        n += (pixels[i] >> 24) >= 128 ? 1 : 0;
    return n;
}

TEST_F(AppResources, MenuImagesCursorsAndTheIconHavePictures) {
    ASSERT_TRUE(Start());
    // The menu images joined the collection with the main frame: each command has a picture
    // of its own, none of them blank.
    const ToolBarTemplate* menus = platform::FindToolBarTemplate(kelvane::IDR_MENU_IMAGES);
    ASSERT_NE(menus, nullptr);
    EXPECT_GE(menus->items.size(), 10u);
    for (UINT id : menus->items) {
        platform::ToolBarImage image;
        ASSERT_TRUE(platform::FindMenuImage(id, &image)) << id;
        EXPECT_GE(GetCmdMgr()->GetCmdImage(id), 0) << id;
        int inked = 0;
        for (int y = 0; y < image.height; ++y)
            inked += Inked(image.pixels + size_t(y) * size_t(image.stride), size_t(image.width));
        EXPECT_GT(inked, 10) << id;
    }
    // The show bar's six buttons.
    for (int i = 0; i < 6; ++i) {
        platform::ToolBarImage image;
        EXPECT_TRUE(platform::FindStripImage(CShowBar::IDB_SHOW_BAR, i, &image)) << i;
    }
    // Every resource cursor shows its own picture, not a stand-in, with its hot spot inside.
    const UINT cursors[] = {
        CJoxView::IDC_GUIDE_VERTICAL,        CJoxView::IDC_GUIDE_OTHER,
        CSelectTool::IDC_SELECT_SELF,        CSelectTool::IDC_SELECT_BAND,
        CSelectTool::IDC_SELECT_COLOUR,      CSelectTool::IDC_SELECT_GROUP,
        CRotateTool::IDC_ROTATE_BOTTOM_LEFT, CRotateTool::IDC_ROTATE_BOTTOM_RIGHT,
        CRotateTool::IDC_ROTATE_TOP_LEFT,    CRotateTool::IDC_SHEAR_VERTICAL,
        CRotateTool::IDC_ROTATE_TOP_RIGHT,   CRotateTool::IDC_ROTATE_CENTRE,
        CRotateTool::IDC_SHEAR_HORIZONTAL,   CZoomSubTool::IDC_ZOOM_IN,
        CZoomSubTool::IDC_ZOOM_OUT,          CPanSubTool::IDC_PAN};
    std::set<std::vector<uint32_t>> seen;
    for (UINT id : cursors) {
        platform::CursorImage image;
        ASSERT_TRUE(platform::GetCursorImage(LoadCursorW(nullptr, MAKEINTRESOURCEW(id)), &image))
            << id;
        ASSERT_NE(image.pixels, nullptr) << id;
        const size_t count = size_t(image.width) * size_t(image.height);
        EXPECT_GT(Inked(image.pixels, count), 30) << id;
        EXPECT_TRUE(image.hotSpot.x >= 0 && image.hotSpot.x < image.width && image.hotSpot.y >= 0 &&
                    image.hotSpot.y < image.height)
            << id;
        EXPECT_TRUE(seen.insert(std::vector<uint32_t>(image.pixels, image.pixels + count)).second)
            << id << " looks like another cursor";
    }
    // The main frame and the dialogs carry the program's icon.
    HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(kelvane::IDR_MAINFRAME));
    ASSERT_NE(icon, nullptr);
    SIZE size{};
    ASSERT_TRUE(platform::GetIconSize(icon, &size));
    EXPECT_EQ(size.cx, platform::kSystemIconSize);
    EXPECT_EQ(
        reinterpret_cast<HICON>(::SendMessageW(app->MainFrame()->m_hWnd, WM_GETICON, ICON_BIG, 0)),
        icon);
}

} // namespace
