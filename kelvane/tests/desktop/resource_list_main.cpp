// Lists the program's menus, accelerator tables and toolbars as the program registers them, one
// line each, for the desktop walk: a command added to the resources is walked without a change
// to the walk. Lines (tab separated):
//   menu <resource> <path of positions, dot separated> <P popup | S command | - separator> <id>
//   <text> accel <resource> <flags> <virtual key> <id> toolbar <resource> <position> <id, 0 for a
//   separator>
#include "design/design_view.h"
#include "kelvane/app/app_resources.h"
#include "platform/framework/mfc_tool_bar.h"
#include "platform/windowing/accelerator.h"
#include "platform/windowing/menu.h"
#include "varnholm/design_resources.h"

#include <QGuiApplication>
#include <QString>

#include <cstdio>
#include <string>
#include <vector>

namespace {

void ListItems(UINT resource, const std::string& path, const std::vector<MenuTemplateItem>& items) {
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuTemplateItem& item = items[i];
        const std::string at = path.empty() ? std::to_string(i) : path + "." + std::to_string(i);
        const char* kind = (item.flags & MF_POPUP) ? "P" : (item.flags & MF_SEPARATOR) ? "-" : "S";
        const QString text = item.text ? QString::fromWCharArray(item.text) : QString();
        std::printf("menu\t%u\t%s\t%s\t%u\t%s\n", resource, at.c_str(), kind, item.id,
                    text.toUtf8().constData());
        if (item.flags & MF_POPUP)
            ListItems(resource, at, item.popup);
    }
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    kelvane::RegisterAppResources();
    for (UINT id : {UINT(IDR_NO_DESIGN), UINT(IDR_DESIGN_WINDOW), kelvane::IDR_MDI_TABS,
                    CDesignView::IDR_RIGHT_CLICK_MENU, kelvane::IDR_TOOLBAR_TOGGLE,
                    CDesignView::IDR_ZOOM_MENU})
        if (const MenuTemplate* menu = platform::FindMenuTemplate(id))
            ListItems(id, std::string(), menu->items);
    for (UINT id : {UINT(IDR_NO_DESIGN), UINT(IDR_DESIGN_WINDOW)}) {
        HACCEL table = ::LoadAcceleratorsW(nullptr, id);
        if (!table)
            continue;
        std::vector<ACCEL> keys(size_t(::CopyAcceleratorTableW(table, nullptr, 0)));
        ::CopyAcceleratorTableW(table, keys.data(), int(keys.size()));
        for (const ACCEL& a : keys)
            std::printf("accel\t%u\t%u\t%u\t%u\n", id, unsigned(a.fVirt), unsigned(a.key),
                        unsigned(a.cmd));
    }
    for (UINT id : {kelvane::IDR_MAINFRAME, kelvane::IDR_LAYOUT_TOOLBAR, UINT(IDR_CUTTING_TOOLBAR),
                    kelvane::IDR_COLOUR_TOOLBAR})
        if (const ToolBarTemplate* bar = platform::FindToolBarTemplate(id))
            for (size_t i = 0; i < bar->items.size(); ++i)
                std::printf("toolbar\t%u\t%zu\t%u\n", id, i, bar->items[i]);
    return 0;
}
