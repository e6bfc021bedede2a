/*
 * Checks that the design command table, read through FnDesignCommands and FnFindDesignCommand,
 * agrees with the menus, accelerator tables and cutting toolbar resources. The helpers flatten
 * both menus into (id, text) pairs, list the toolbar's non-separator buttons and copy each
 * accelerator table. The tests then check both directions: each offered id has a row, and each row
 * is offered by some menu item, key or button. They also check that a menu text names its row's
 * key after the tab, that each key gives one command, and that each button's image equals its
 * row's picture drawn at button size.
 */
#include "varnholm/design_commands.h"

#include "platform/framework/mfc_tool_bar.h"
#include "platform/framework/tool_bar_glyphs.h"
#include "platform/framework/tool_bar_images.h"
#include "platform/windowing/accelerator.h"
#include "platform/windowing/menu.h"
#include "platform/windowing/window.h"
#include "varnholm/design_resources.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The accelerator tables share these ids, so Keys() on each entry reads the table that belongs to
// that menu.
constexpr UINT kMenus[] = {IDR_DESIGN_WINDOW, IDR_NO_DESIGN};

// Each command item of the menus, with the text it shows.
void Items(const std::vector<MenuTemplateItem>& items,
           std::vector<std::pair<UINT, std::wstring>>& into) {
    // Popups are walked rather than recorded, and items with id 0 (separators) are dropped; a null
    // text becomes an empty string so the pair can still be compared.
    for (const MenuTemplateItem& i : items) {
        if (i.flags & MF_POPUP)
            Items(i.popup, into);
        else if (i.id)
            into.emplace_back(i.id, i.text ? i.text : L"");
    }
}

std::vector<std::pair<UINT, std::wstring>> MenuItems() {
    std::vector<std::pair<UINT, std::wstring>> items;
    // A menu without a template is skipped here, so it shows up only when the row check finds rows
    // that nothing offers.
    for (UINT menu : kMenus)
        if (const MenuTemplate* m = platform::FindMenuTemplate(menu))
            Items(m->items, items);
    return items;
}

std::vector<UINT> Buttons() {
    const ToolBarTemplate* bar = platform::FindToolBarTemplate(IDR_CUTTING_TOOLBAR);
    std::vector<UINT> buttons;
    // A missing toolbar gives an empty list instead of a crash; zero entries are separators.
    // Buttons keep their order on the bar.
    for (UINT id : bar ? bar->items : std::vector<UINT>{})
        if (id)
            buttons.push_back(id);
    return buttons;
}

std::vector<ACCEL> Keys(UINT table) {
    HACCEL a = LoadAcceleratorsW(nullptr, table);
    // The first call, with a null buffer, only returns the entry count; the vector is sized from
    // it and filled by the second call. A table that fails to load gives an empty vector.
    std::vector<ACCEL> keys(size_t(a ? CopyAcceleratorTableW(a, nullptr, 0) : 0));
    if (a)
        CopyAcceleratorTableW(a, keys.data(), int(keys.size()));
    return keys;
}

// The key as a menu names it after the tab.
std::wstring KeyName(const StCommandKey& k) {
    // Only two key shapes are spelled out: Ctrl with a capital letter (FVIRTKEY|FCONTROL with 'C'
    // gives "Ctrl+C") and bare Delete. Anything else gives "?", which no menu text matches, so a
    // new kind of key fails the menu-text test until it is named here.
    if (k.flags == (FVIRTKEY | FCONTROL) && k.key >= 'A' && k.key <= 'Z')
        return L"Ctrl+" + std::wstring(1, wchar_t(k.key));
    if (k.flags == FVIRTKEY && k.key == VK_DELETE)
        return L"Del";
    return L"?";
}

TEST(DesignCommands, EveryMenuItemKeyAndButtonHasARowAndEveryRowIsOffered) {
    // Guards the loops below, which would pass without checking anything on an empty table.
    ASSERT_FALSE(FnDesignCommands().empty());
    std::set<UINT> offered;
    for (const auto& [id, text] : MenuItems()) {
        offered.insert(id);
        const StDesignCommand* row = FnFindDesignCommand(id);
        ASSERT_NE(row, nullptr) << id;
        ASSERT_NE(row->text, nullptr) << id;
    }
    for (UINT table : kMenus)
        for (const ACCEL& a : Keys(table)) {
            offered.insert(a.cmd);
            EXPECT_NE(FnFindDesignCommand(a.cmd), nullptr) << a.cmd;
        }
    for (UINT id : Buttons()) {
        offered.insert(id);
        EXPECT_NE(FnFindDesignCommand(id), nullptr) << id;
    }
    // The reverse direction: a row that no menu item, key or button offers fails the test.
    for (const StDesignCommand& row : FnDesignCommands())
        EXPECT_TRUE(offered.count(row.id)) << "no menu, key or button offers " << row.id;
}

TEST(DesignCommands, AMenuItemNamesTheKeyThatGivesItsCommand) {
    // A popup may show a command under a text of its own, without the key.
    for (const auto& [id, text] : MenuItems()) {
        const StDesignCommand* row = FnFindDesignCommand(id);
        ASSERT_NE(row, nullptr) << id;
        const size_t tab = text.find(L'\t');
        // A row without a key must not show a tab, so the menu never names a key that does
        // nothing.
        if (!row->key.key) {
            EXPECT_EQ(tab, std::wstring::npos) << id;
            continue;
        }
        // A popup that shows its own wording is skipped; only items using the row's text must
        // carry the key.
        if (text != row->text)
            continue;
        ASSERT_NE(tab, std::wstring::npos) << id;
        EXPECT_EQ(text.substr(tab + 1), KeyName(row->key)) << id;
    }
    // Within a table each key gives one command, and each of a command's keys is there.
    for (UINT table : kMenus) {
        std::map<std::pair<int, int>, UINT> given;
        for (const ACCEL& a : Keys(table)) {
            // emplace reports first == false when this (fVirt, key) pair already maps to a
            // command, and it->second then names the earlier command for the message.
            const auto [it, first] = given.emplace(std::pair(int(a.fVirt), int(a.key)), a.cmd);
            EXPECT_TRUE(first) << "key " << a.key << " gives " << it->second << " and " << a.cmd;
            const StDesignCommand* row = FnFindDesignCommand(a.cmd);
            ASSERT_NE(row, nullptr) << a.cmd;
            // A command may have two keys, so the accelerator must match either key or otherKey.
            EXPECT_TRUE((row->key.flags == a.fVirt && row->key.key == a.key) ||
                        (row->otherKey.flags == a.fVirt && row->otherKey.key == a.key))
                << a.cmd;
        }
    }
    // Fixed counts catch a key removed from both the table and its row, which the checks above
    // would not see.
    EXPECT_EQ(Keys(IDR_DESIGN_WINDOW).size(), 13u);
    EXPECT_EQ(Keys(IDR_NO_DESIGN).size(), 2u);
}

TEST(DesignCommands, EachButtonShowsThePictureOfItsCommandsRow) {
    const std::vector<UINT> buttons = Buttons();
    ASSERT_FALSE(buttons.empty());
    const std::set<UINT> onBar(buttons.begin(), buttons.end());
    // A row has a picture exactly when its id is a toolbar button.
    for (const StDesignCommand& row : FnDesignCommands())
        EXPECT_EQ(row.picture != nullptr, onBar.count(row.id) != 0)
            << row.id
            << (row.picture ? ": a picture without a button"
                            : ": a button without a "
                              "picture");
    for (UINT id : buttons) {
        const StDesignCommand* row = FnFindDesignCommand(id);
        ASSERT_TRUE(row && row->picture) << id;
        // The row's picture, drawn as a one-button strip at kCuttingButtonSize square, is the
        // pixel data the toolbar is expected to hold.
        const platform::ToolBarGlyph glyph(row->picture->begin(), row->picture->end());
        const std::vector<uint32_t> want = platform::ToolBarStripFromGlyphs(
            {glyph}, int(kCuttingButtonSize), int(kCuttingButtonSize));
        platform::ToolBarImage image;
        ASSERT_TRUE(platform::FindCommandImage(id, &image)) << id;
        ASSERT_EQ(image.width, int(kCuttingButtonSize));
        ASSERT_EQ(image.height, int(kCuttingButtonSize));
        std::vector<uint32_t> shown;
        // Rows are copied one by one using the stride, so padding past the width is left out and
        // the result has exactly width × height pixels to compare with the strip.
        for (int y = 0; y < image.height; ++y)
            shown.insert(shown.end(), image.pixels + size_t(y * image.stride),
                         image.pixels + size_t(y * image.stride + image.width));
        EXPECT_EQ(shown, want) << id;
    }
}

} // namespace
