#include "varnholm/design_resources.h"

#include "design/design_view.h"
#include "design/select_tool.h"
#include "platform/framework/frame_messages.h"
#include "platform/framework/mfc_tool_bar.h"
#include "platform/framework/reserved_commands.h"
#include "platform/windowing/accelerator.h"
#include "platform/windowing/menu.h"
#include "platform/windowing/resources.h"
#include "varnholm/design_commands.h"
#include "varnholm/sorvane_view.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

using V = CDesignView;
using T = CSelectTool;
using S = CSorvaneView;

// A command under the text of its row.
MenuTemplateItem C(UINT id) {
    const StDesignCommand* row = FnFindDesignCommand(id);
    return {MF_STRING, id, row && row->text ? row->text : L"", {}};
}

// A command under a text of this popup's own.
MenuTemplateItem C(UINT id, const wchar_t* text) {
    return {MF_STRING, id, text, {}};
}

MenuTemplateItem Sep() {
    return {MF_SEPARATOR, 0, nullptr, {}};
}

MenuTemplateItem Popup(const wchar_t* title, std::vector<MenuTemplateItem> items) {
    return {MF_POPUP, 0, title, std::move(items)};
}

MenuTemplateItem Options() {
    return Popup(L"&Options", {C(AFX_IDW_STATUS_BAR), C(ID_SILENT_MODE), C(ID_OUTPUT_SETTINGS)});
}

MenuTemplateItem Help() {
    return Popup(L"&Help", {C(ID_HELP_INDEX), Sep(), C(ID_ABOUT)});
}

std::vector<MenuTemplateItem> DesignWindowMenu() {
    return {
        Popup(L"&Design",
              {C(ID_FILE_NEW), C(ID_FILE_OPEN), C(ID_FILE_CLOSE), C(ID_CLOSE_ALL), C(ID_FILE_SAVE),
               C(ID_FILE_SAVE_AS), Sep(), C(ID_FILE_MRU_FIRST), Sep(), C(ID_APP_EXIT)}),
        Popup(L"&Output",
              {C(S::ID_NEW_ROLL), C(S::ID_SEND_TO_CUTTER), C(S::ID_SEND_TO_VELM_CUTTER)}),
        Popup(L"&Edit",
              {C(V::ID_EDIT_UNDO),
               C(V::ID_EDIT_REDO),
               Sep(),
               C(T::ID_EDIT_CUT),
               C(T::ID_EDIT_COPY),
               C(S::ID_COPY_TO_WINDOWS),
               C(T::ID_EDIT_PASTE),
               C(T::ID_EDIT_CLEAR),
               C(T::ID_SELECT_ALL),
               C(T::ID_INVERT_SELECTION),
               Sep(),
               C(V::ID_HIDE_SELECTION),
               C(V::ID_SHOW_ALL),
               Sep(),
               C(V::ID_RESCALE_DESIGN),
               Sep(),
               C(V::ID_ROTATE_TOOL),
               Sep(),
               C(T::ID_FLIP_HORIZONTALLY),
               C(T::ID_FLIP_VERTICALLY),
               Sep(),
               C(V::ID_GROUP),
               C(V::ID_UNGROUP),
               Sep(),
               Popup(L"Placement",
                     {Popup(L"Align", {C(T::ID_ALIGN_BOTTOM), C(T::ID_ALIGN_TOP),
                                       C(T::ID_ALIGN_RIGHT), C(T::ID_ALIGN_LEFT)}),
                      Popup(L"Join", {C(T::ID_JOIN_HORIZONTALLY), C(T::ID_JOIN_VERTICALLY)}),
                      Popup(L"Space", {C(T::ID_SPACE_HORIZONTALLY), C(T::ID_SPACE_VERTICALLY)}),
                      Popup(L"Flip", {C(T::ID_FLIP_HORIZONTALLY, L"Horizontal"),
                                      C(T::ID_FLIP_VERTICALLY, L"Vertical")}),
                      Popup(L"Change Size", {C(T::ID_SIZE_SAME_WIDTH), C(T::ID_SIZE_SAME_HEIGHT),
                                             C(T::ID_SIZE_MIN_MAX)}),
                      Popup(L"Centre", {C(T::ID_CENTRE_HORIZONTALLY), C(T::ID_CENTRE_VERTICALLY),
                                        C(T::ID_CENTRE_ON_LAST_X), C(T::ID_CENTRE_ON_LAST_Y),
                                        C(T::ID_CENTRE_ON_LAST)})}),
               Sep(),
               C(S::ID_CUTTER_DESIGN_SIZE)}),
        Popup(L"&View",
              {C(V::ID_REDRAW), Sep(), C(V::ID_ZOOM_IN), C(V::ID_ZOOM_OUT), C(V::ID_ZOOM_SELECTED),
               C(V::ID_ZOOM_RESIZE), C(V::ID_ZOOM_FIT), C(V::ID_PAN), Sep(),
               Popup(L"&Options", {C(V::ID_RULER), C(ID_DISPLAY_INCHES)})}),
        Popup(L"&Tools", {C(S::ID_SHOW_CUT_OBJECTS), Sep(), C(V::ID_SELECT_TOOL), Sep(),
                          C(V::ID_SHOW_LENGTH), Sep(), C(S::ID_ADD_COLOR)}),
        Popup(L"&Window",
              {C(ID_NEW_WINDOW), C(ID_CLOSE_DESIGN), Sep(),
               Popup(L"Background", {C(V::ID_BACKGROUND_ON), C(V::ID_BACKGROUND_COLOUR)})}),
        Options(),
        Help(),
    };
}

std::vector<MenuTemplateItem> NoDesignMenu() {
    return {Popup(L"&Design", {C(ID_FILE_NEW), C(ID_FILE_OPEN), Sep(),
                               Popup(L"Cutters", {C(ID_INSTALL_CUTTER), C(ID_SETUP_CUTTER),
                                                  C(ID_DELETE_CUTTER)}),
                               Sep(), C(ID_FILE_MRU_FIRST), Sep(), C(ID_APP_EXIT)}),
            Options(), Help()};
}

void CommandsOf(const std::vector<MenuTemplateItem>& items, std::set<UINT>& into) {
    for (const MenuTemplateItem& item : items) {
        if (item.flags & MF_POPUP)
            CommandsOf(item.popup, into);
        else if (item.id)
            into.insert(item.id);
    }
}

// The keys of the commands a menu shows, in the order the table keeps them: by key name, so a
// key other than a letter (VK_DELETE, VK_F5) comes between V and W.
std::vector<ACCEL> KeysOf(const std::vector<MenuTemplateItem>& menu) {
    std::set<UINT> shown;
    CommandsOf(menu, shown);
    std::vector<ACCEL> keys;
    for (const StDesignCommand& row : FnDesignCommands())
        if (shown.count(row.id))
            for (const StCommandKey& k : {row.key, row.otherKey})
                if (k.key)
                    keys.push_back({k.flags, k.key, WORD(row.id)});
    const auto byName = [](const ACCEL& a) {
        const bool letter = a.key >= 'A' && a.key <= 'Z';
        return std::pair(letter ? a.key : WORD('V'), letter ? 0 : a.key + 1);
    };
    std::stable_sort(keys.begin(), keys.end(),
                     [&](const ACCEL& a, const ACCEL& b) { return byName(a) < byName(b); });
    return keys;
}

std::vector<UINT> CuttingButtons() {
    constexpr UINT kSeparator = 0;
    return {T::ID_EDIT_COPY,
            T::ID_EDIT_PASTE,
            kSeparator,
            V::ID_EDIT_UNDO,
            V::ID_EDIT_REDO,
            kSeparator,
            V::ID_SELECT_TOOL,
            kSeparator,
            V::ID_ZOOM_IN,
            V::ID_ZOOM_SELECTED,
            V::ID_ZOOM_OUT,
            V::ID_ZOOM_FIT,
            kSeparator,
            V::ID_PAN,
            kSeparator,
            V::ID_ROTATE_TOOL,
            V::ID_ROTATE_90,
            kSeparator,
            S::ID_NEW_ROLL,
            S::ID_SEND_TO_CUTTER,
            S::ID_SEND_TO_VELM_CUTTER,
            S::ID_CUTTER_DESIGN_SIZE};
}

const bool kRegistered = [] {
    FnRegisterDesignResources();
    return true;
}();

} // namespace

void FnRegisterDesignResources() {
    platform::RegisterStrings(
        {{IDR_DESIGN_WINDOW,
          L"\nFerolin\nFerolin\nKDX Files (*.Kdx)\n.Kdx\nDrawing.Document\nDrawing Document"}});
    for (const StDesignCommand& row : FnDesignCommands())
        if (row.prompt)
            platform::RegisterStrings({{row.id, row.prompt}});
    const MenuTemplate designWindow{IDR_DESIGN_WINDOW, DesignWindowMenu()};
    const MenuTemplate noDesign{IDR_NO_DESIGN, NoDesignMenu()};
    platform::RegisterMenuTemplate(designWindow);
    platform::RegisterMenuTemplate(noDesign);
    platform::RegisterAcceleratorTable(IDR_DESIGN_WINDOW, KeysOf(designWindow.items));
    platform::RegisterAcceleratorTable(IDR_NO_DESIGN, KeysOf(noDesign.items));
    platform::RegisterToolBarTemplate(
        {IDR_CUTTING_TOOLBAR, int(kCuttingButtonSize), int(kCuttingButtonSize), CuttingButtons()});
    FnRegisterCuttingToolBarPictures();
}
