/*
 * Keeps named context menus loaded from the program's menu resources, stores their names and ids
 * as four-byte values under a key of the current user's registry, and shows a popup menu for an
 * owner window. AddMenu and LoadState fill the list, and SaveState writes it in that same order.
 * SaveState writes nothing when the key already holds exactly that list. ShowPopupMenu runs the
 * menu modally, returns the chosen command and can also send it to the owner.
 */
#include "platform/framework/context_menu_manager.h"

#include "platform/framework/win_app_ex.h"
#include "platform/framework/wnd.h"
#include "platform/system/settings_store.h"

#include <cstdint>
#include <utility>
#include <vector>

IMPLEMENT_DYNAMIC(CContextMenuManager, CObject)

namespace {

// A null path gives an empty key, which SaveState and ReadValues refuse. Trailing backslashes are
// dropped, so a path with and without one names the same key.
CString KeyOf(LPCWSTR path) {
    CString key(path ? path : L"");
    key.TrimRight(L'\\');
    return key;
}

// A value of the key the menus' state is kept in: its name and, when it is a four-byte number,
// the menu id it holds.
struct StoredValue {
    CString name;
    bool isId;
    UINT id;
};

// The key's values in their order, and whether it has sub-keys; false when it cannot be opened.
bool ReadValues(const CString& key, std::vector<StoredValue>& values, bool& subKeys) {
    HKEY h = nullptr;
    if (key.IsEmpty() || RegOpenKeyEx(HKEY_CURRENT_USER, key, 0, KEY_READ, &h) != ERROR_SUCCESS)
        return false;
    wchar_t sub[256] = {};
    DWORD subChars = 256;
    // Only whether a first sub-key exists is asked; SaveState rewrites any key that has one.
    subKeys =
        RegEnumKeyEx(h, 0, sub, &subChars, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256] = {};
        // Data is read into four bytes only. A longer value fails with more data and is kept as a
        // name that holds no id.
        DWORD chars = 256, type = 0, bytes = 4;
        BYTE data[4] = {};
        const LONG r = RegEnumValue(h, index, name, &chars, nullptr, &type, data, &bytes);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        const bool isId = r == ERROR_SUCCESS && type == REG_DWORD && bytes == 4;
        // Every value that enumerates, id or not, keeps its place, so a stray value makes the list
        // differ from the menus in SaveState. The id is rebuilt little-endian, as REG_DWORD stores
        // it.
        values.push_back(
            {CString(name), isId,
             UINT(data[0]) | UINT(data[1]) << 8 | UINT(data[2]) << 16 | UINT(data[3]) << 24});
    }
    RegCloseKey(h);
    return true;
}

} // namespace

CContextMenuManager::~CContextMenuManager() {
    for (Named& n : m_menus)
        ::DestroyMenu(n.menu);
}

BOOL CContextMenuManager::AddMenu(LPCWSTR name, UINT menuId) {
    if (!name || !*name)
        return FALSE;
    // A null module handle loads from the executable's own resources.
    HMENU menu = ::LoadMenuW(nullptr, menuId);
    if (!menu)
        return FALSE;
    // Names match without regard to case. A second AddMenu of a name swaps in the new menu and id
    // at the old place and destroys the previous menu.
    for (Named& n : m_menus)
        if (n.name.CompareNoCase(name) == 0) {
            ::DestroyMenu(n.menu);
            n.id = menuId;
            n.menu = menu;
            return TRUE;
        }
    m_menus.push_back({CString(name), menuId, menu});
    return TRUE;
}

HMENU CContextMenuManager::GetMenuByName(LPCWSTR name, UINT* menuId) const {
    if (!name)
        return nullptr;
    for (const Named& n : m_menus)
        if (n.name.CompareNoCase(name) == 0) {
            if (menuId)
                *menuId = n.id;
            // The resource is a menu bar; its first popup is what is shown.
            return ::GetSubMenu(n.menu, 0);
        }
    return nullptr;
}

std::vector<std::pair<CString, UINT>> CContextMenuManager::GetMenuNames() const {
    std::vector<std::pair<CString, UINT>> names;
    for (const Named& n : m_menus)
        names.emplace_back(n.name, n.id);
    return names;
}

BOOL CContextMenuManager::SaveState(LPCWSTR keyPath) const {
    const CString key = KeyOf(keyPath);
    if (key.IsEmpty())
        return FALSE;
    // A close that changes nothing writes nothing: each write of the settings waits on the disk.
    std::vector<StoredValue> stored;
    bool subKeys = false;
    // Equal means the same count and, value by value in order, an id with the same name (case
    // counted) and number. A sub-key or an unreadable key forces a rewrite.
    if (ReadValues(key, stored, subKeys) && !subKeys) {
        const auto names = GetMenuNames();
        bool same = stored.size() == names.size();
        for (size_t i = 0; same && i < names.size(); ++i)
            same = stored[i].isId && stored[i].name == names[i].first &&
                   stored[i].id == names[i].second;
        if (same)
            return TRUE;
    }
    // Names registered no longer must not come back at the next start.
    RegDeleteTree(HKEY_CURRENT_USER, key);
    HKEY h = nullptr;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE,
                       nullptr, &h, nullptr) != ERROR_SUCCESS)
        return FALSE;
    bool ok = true;
    for (const Named& n : m_menus) {
        const uint32_t v = n.id;
        const BYTE bytes[4] = {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
        // ok is and-ed after the call, so the remaining menus are still written after one fails.
        ok = RegSetValueEx(h, n.name, 0, REG_DWORD, bytes, sizeof bytes) == ERROR_SUCCESS && ok;
    }
    RegCloseKey(h);
    return ok ? TRUE : FALSE;
}

BOOL CContextMenuManager::LoadState(LPCWSTR keyPath) {
    std::vector<StoredValue> stored;
    bool subKeys = false;
    if (!ReadValues(KeyOf(keyPath), stored, subKeys))
        return FALSE;
    // Menus registered before loading keep their ids. A stored name only adds a menu not yet
    // known, and values that are not ids are passed over.
    for (const StoredValue& v : stored)
        if (v.isId && !GetMenuByName(v.name))
            AddMenu(v.name, v.id);
    return TRUE;
}

UINT CContextMenuManager::ShowPopupMenu(HMENU popup, int x, int y, CWnd* owner, BOOL sendCommand) {
    if (!::IsMenu(popup))
        return 0;
    m_lastPoint = POINT{x, y};
    m_lastOwner = owner ? owner->m_hWnd : nullptr;
    ++m_nShown;
    // TPM_RETURNCMD makes the call return the chosen id, or 0 when dismissed, instead of posting
    // it.
    const UINT cmd = UINT(::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                           x, y, 0, m_lastOwner, nullptr));
    // The owner may be destroyed while the modal menu runs, so its window is checked before the
    // command is sent.
    if (cmd && sendCommand && owner && ::IsWindow(owner->m_hWnd))
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(cmd), 0), 0);
    return cmd;
}

CContextMenuManager* AfxGetContextMenuManager() {
    auto* app = dynamic_cast<CWinAppEx*>(AfxGetApp());
    return app ? app->GetContextMenuManager() : nullptr;
}
