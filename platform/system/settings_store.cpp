// The registry-style calls over the settings hives: key handles, values, enumeration.
#include "platform/system/settings_store.h"

#include "platform/system/settings_hive.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <set>
#include <string>

namespace platform {
namespace {

using namespace settings;

// ---- handles ---------------------------------------------------------------------------

struct KeyHandle {
    // kUser or kMachine, picking the hive through HiveFor on every use.
    int root;
    // One name per level below the root, as stored in the tree. The path is walked again on each
    // call, so a handle holds no pointer into a tree that a reload would replace.
    std::vector<std::wstring> path;
    // The rights asked for at open; of these, only KEY_CREATE_SUB_KEY and KEY_SET_VALUE are
    // checked.
    REGSAM access;
};

// Every live handle: an HKEY not in this set is refused as ERROR_INVALID_HANDLE before it is
// dereferenced.
std::set<KeyHandle*> g_handles;

// A handle's hive, key path and access; the two roots are handles of their own.
bool Resolve(HKEY key, KeyHandle& ref) {
    // The roots are never allocated. They resolve to an empty path with full access, and
    // RegCloseKey ignores them.
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) {
        ref = {key == HKEY_CURRENT_USER ? kUser : kMachine, {}, KEY_ALL_ACCESS};
        return true;
    }
    auto* h = reinterpret_cast<KeyHandle*>(key);
    if (!g_handles.count(h))
        return false;
    ref = *h;
    return true;
}

// The handle stays in g_handles until RegCloseKey erases and deletes it.
HKEY NewHandle(int root, std::vector<std::wstring> path, REGSAM access) {
    auto* h = new KeyHandle{root, std::move(path), access};
    g_handles.insert(h);
    return reinterpret_cast<HKEY>(h);
}

// A handle's key, resolved in the freshest tree.
LONG Locate(HKEY key, KeyHandle& ref, Key*& found) {
    if (!Resolve(key, ref))
        return ERROR_INVALID_HANDLE;
    // Current reloads the hive if another writer replaced the file. A null walk means the key went
    // after the handle was made.
    found = Walk(HiveFor(ref.root).Current(), ref.path);
    return found ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Runs read on a handle's key in the freshest tree.
template <class Read> LONG ReadKey(HKEY key, Read&& read) {
    KeyHandle ref;
    Key* k;
    if (LONG r = Locate(key, ref, k); r != ERROR_SUCCESS)
        return r;
    return read(*k);
}

// Runs change on a handle's key as one write-through of its hive; the key may have gone since
// the handle was made.
template <class Change> LONG ChangeKey(const KeyHandle& ref, Change&& change) {
    // The walk runs again on the tree Modify reloaded under the lock. A key another process
    // deleted since the handle was made therefore yields ERROR_KEY_DELETED rather than a change to
    // a stale tree.
    return HiveFor(ref.root).Modify([&](Key& tree) -> LONG {
        Key* k = Walk(tree, ref.path);
        return k ? change(*k) : ERROR_KEY_DELETED;
    });
}

// Keys here have no class: an asked-for class is empty.
void NoClass(wchar_t* cls, DWORD* classChars) {
    // The terminator is written only into a buffer of at least one character, and the reported
    // length is always 0.
    if (cls && classChars && *classChars)
        cls[0] = 0;
    if (classChars)
        *classChars = 0;
}

LONG CopyName(const std::wstring& n, wchar_t* out, DWORD* chars) {
    if (!chars)
        return ERROR_INVALID_PARAMETER;
    // The buffer must hold the terminator too. For "abc", a *chars of 3 gives ERROR_MORE_DATA with
    // *chars 3, while 4 copies four characters and reports 3.
    if (!out || *chars <= n.size()) {
        *chars = DWORD(n.size());
        return ERROR_MORE_DATA;
    }
    std::wmemcpy(out, n.c_str(), n.size() + 1);
    *chars = DWORD(n.size());
    return ERROR_SUCCESS;
}

LONG CopyData(const Value& v, DWORD* type, BYTE* data, DWORD* bytes) {
    if (type)
        *type = v.type;
    // Without a size, asking only for the type succeeds; a data buffer of unknown size is refused.
    if (!bytes)
        return data ? ERROR_INVALID_PARAMETER : ERROR_SUCCESS;
    DWORD need = DWORD(v.data.size());
    // A null buffer with a size is a size query: it succeeds and reports the byte count.
    if (data && *bytes < need) {
        *bytes = need;
        return ERROR_MORE_DATA;
    }
    if (data && need)
        std::memcpy(data, v.data.data(), need);
    *bytes = need;
    return ERROR_SUCCESS;
}

} // namespace

} // namespace platform

using namespace platform;

LONG RegOpenKeyEx(HKEY key, const wchar_t* subKey, DWORD, REGSAM access, PHKEY result) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    KeyHandle parent;
    Key* k;
    if (LONG r = Locate(key, parent, k); r != ERROR_SUCCESS)
        return r == ERROR_KEY_DELETED ? ERROR_FILE_NOT_FOUND : r;
    for (const std::wstring& p : SplitPath(subKey)) {
        k = k->Find(p);
        if (!k)
            return ERROR_FILE_NOT_FOUND;
        // The key's own stored name is recorded, not the spelling asked for in p.
        parent.path.push_back(k->name);
    }
    *result = NewHandle(parent.root, std::move(parent.path), access);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY key, const wchar_t* subKey, DWORD, wchar_t*, DWORD, REGSAM access, void*,
                    PHKEY result, DWORD* disposition) {
    if (!result)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    KeyHandle parent;
    if (!Resolve(key, parent))
        return ERROR_INVALID_HANDLE;
    const int root = parent.root;
    const std::vector<std::wstring>& path = parent.path;
    std::vector<std::wstring> parts = SplitPath(subKey);
    // Opening what exists needs no write.
    if (Key* k = Walk(HiveFor(root).Current(), path)) {
        std::vector<std::wstring> full = path;
        for (const std::wstring& p : parts) {
            k = k ? k->Find(p) : nullptr;
            if (k)
                full.push_back(k->name);
        }
        if (k) {
            if (disposition)
                *disposition = REG_OPENED_EXISTING_KEY;
            *result = NewHandle(root, std::move(full), access);
            return ERROR_SUCCESS;
        }
    }
    // Creating needs KEY_CREATE_SUB_KEY on the parent handle; existing keys open without it.
    if (!(parent.access & KEY_CREATE_SUB_KEY))
        return ERROR_ACCESS_DENIED;
    std::vector<std::wstring> full;
    // Make runs on the tree reloaded under the lock. `full` is filled there from the names Make
    // returns.
    LONG r = ChangeKey(parent, [&](Key& at) -> LONG {
        Key* k = &at;
        full = path;
        for (const std::wstring& p : parts) {
            k = k->Make(p);
            full.push_back(k->name);
        }
        return ERROR_SUCCESS;
    });
    if (r != ERROR_SUCCESS)
        return r;
    if (disposition)
        *disposition = REG_CREATED_NEW_KEY;
    *result = NewHandle(root, std::move(full), access);
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE)
        return ERROR_SUCCESS;
    auto* h = reinterpret_cast<KeyHandle*>(key);
    // Erasing before deleting makes a second close of the same handle fail instead of freeing it
    // twice.
    if (!g_handles.erase(h))
        return ERROR_INVALID_HANDLE;
    delete h;
    return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, const wchar_t* name, DWORD*, DWORD* type, BYTE* data,
                     DWORD* dataBytes) {
    return ReadKey(key, [&](Key& k) -> LONG {
        // A null name looks up the unnamed value, stored under the empty name.
        Value* v = k.FindValue(name ? name : L"");
        return v ? CopyData(*v, type, data, dataBytes) : ERROR_FILE_NOT_FOUND;
    });
}

LONG RegSetValueEx(HKEY key, const wchar_t* name, DWORD, DWORD type, const BYTE* data,
                   DWORD dataBytes) {
    KeyHandle ref;
    if (!Resolve(key, ref))
        return ERROR_INVALID_HANDLE;
    if (!(ref.access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    if (dataBytes && !data)
        return ERROR_INVALID_PARAMETER;
    Value v;
    v.name = name ? name : L"";
    v.type = type;
    // A REG_DWORD must be exactly 4 bytes, or nothing is stored.
    if (type == REG_DWORD) {
        if (dataBytes != 4)
            return ERROR_INVALID_PARAMETER;
        v.data.assign(data, data + 4);
    } else if (IsString(type)) {
        // Strings are kept to their terminator; a missing terminator is supplied.
        std::wstring s;
        // An odd trailing byte is dropped. Copying each character with memcpy reads data not
        // aligned for wchar_t. The text ends at the first null: L"ab\0cd" keeps "ab".
        size_t n = dataBytes / sizeof(wchar_t);
        for (size_t i = 0; i < n; ++i) {
            wchar_t c;
            std::memcpy(&c, data + i * sizeof(wchar_t), sizeof c);
            if (!c)
                break;
            s += c;
        }
        v.data = StringBytes(s);
    } else {
        // Other types are stored byte for byte, with zero length allowed.
        v.data.assign(data, data + dataBytes);
    }
    return ChangeKey(ref, [&](Key& k) -> LONG {
        // An existing value keeps its position and stored name; only its type and data change.
        if (Value* old = k.FindValue(v.name)) {
            old->type = v.type;
            old->data = v.data;
        } else {
            k.values.push_back(v);
        }
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteValue(HKEY key, const wchar_t* name) {
    KeyHandle ref;
    if (!Resolve(key, ref))
        return ERROR_INVALID_HANDLE;
    if (!(ref.access & KEY_SET_VALUE))
        return ERROR_ACCESS_DENIED;
    // Both sides are compared after Fold; only the first match is erased.
    std::wstring want = Fold(name ? name : L"");
    return ChangeKey(ref, [&](Key& k) -> LONG {
        for (auto it = k.values.begin(); it != k.values.end(); ++it)
            if (Fold(it->name) == want) {
                k.values.erase(it);
                return ERROR_SUCCESS;
            }
        return ERROR_FILE_NOT_FOUND;
    });
}

// With tree false, an empty subKey is refused, as is a key with subkeys; values alone do not stop
// it. With tree true, an empty subKey empties the handle's own key but leaves the key itself in
// place.
static LONG DeleteKey(HKEY key, const wchar_t* subKey, bool tree) {
    KeyHandle ref;
    if (!Resolve(key, ref))
        return ERROR_INVALID_HANDLE;
    std::vector<std::wstring> parts = SplitPath(subKey);
    if (parts.empty() && !tree)
        return ERROR_INVALID_PARAMETER;
    return ChangeKey(ref, [&](Key& top) -> LONG {
        Key* parent = &top;
        if (parts.empty()) {
            parent->subkeys.clear();
            parent->values.clear();
            return ERROR_SUCCESS;
        }
        // Walks every part but the last. The last is then looked up by its folded name, since
        // subkeys are keyed by Fold.
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            parent = parent->Find(parts[i]);
            if (!parent)
                return ERROR_FILE_NOT_FOUND;
        }
        auto it = parent->subkeys.find(Fold(parts.back()));
        if (it == parent->subkeys.end())
            return ERROR_FILE_NOT_FOUND;
        if (!tree && !it->second->subkeys.empty())
            return ERROR_ACCESS_DENIED;
        parent->subkeys.erase(it);
        return ERROR_SUCCESS;
    });
}

LONG RegDeleteKey(HKEY key, const wchar_t* subKey) {
    return DeleteKey(key, subKey, false);
}
LONG RegDeleteTree(HKEY key, const wchar_t* subKey) {
    return DeleteKey(key, subKey, true);
}

LONG RegEnumKeyEx(HKEY key, DWORD index, wchar_t* name, DWORD* nameChars, DWORD*, wchar_t* cls,
                  DWORD* classChars, void*) {
    return ReadKey(key, [&](Key& k) -> LONG {
        // The index follows the subkeys' iteration order, so a change between calls can shift
        // which key an index names. std::advance costs time in proportion to the index.
        if (index >= k.subkeys.size())
            return ERROR_NO_MORE_ITEMS;
        auto it = k.subkeys.begin();
        std::advance(it, index);
        NoClass(cls, classChars);
        return CopyName(it->second->name, name, nameChars);
    });
}

LONG RegEnumValue(HKEY key, DWORD index, wchar_t* name, DWORD* nameChars, DWORD*, DWORD* type,
                  BYTE* data, DWORD* dataBytes) {
    return ReadKey(key, [&](Key& k) -> LONG {
        if (index >= k.values.size())
            return ERROR_NO_MORE_ITEMS;
        // Values are a vector, so they enumerate in insertion order. If the name does not fit, no
        // data is copied.
        const Value& v = k.values[index];
        if (LONG r = CopyName(v.name, name, nameChars); r != ERROR_SUCCESS)
            return r;
        return CopyData(v, type, data, dataBytes);
    });
}

LONG RegQueryInfoKey(HKEY key, wchar_t* cls, DWORD* classChars, DWORD*, DWORD* subKeys,
                     DWORD* maxSubKeyChars, DWORD* maxClassChars, DWORD* values,
                     DWORD* maxValueNameChars, DWORD* maxValueBytes, DWORD* securityBytes, void*) {
    return ReadKey(key, [&](Key& k) -> LONG {
        NoClass(cls, classChars);
        if (maxClassChars)
            *maxClassChars = 0;
        if (securityBytes)
            *securityBytes = 0;
        // Name lengths are in characters without the terminator, and data sizes are in bytes; all
        // are zero for an empty key.
        DWORD maxSub = 0, maxName = 0, maxData = 0;
        for (const auto& [f, sub] : k.subkeys)
            maxSub = std::max(maxSub, DWORD(sub->name.size()));
        for (const Value& v : k.values) {
            maxName = std::max(maxName, DWORD(v.name.size()));
            maxData = std::max(maxData, DWORD(v.data.size()));
        }
        if (subKeys)
            *subKeys = DWORD(k.subkeys.size());
        if (maxSubKeyChars)
            *maxSubKeyChars = maxSub;
        if (values)
            *values = DWORD(k.values.size());
        if (maxValueNameChars)
            *maxValueNameChars = maxName;
        if (maxValueBytes)
            *maxValueBytes = maxData;
        return ERROR_SUCCESS;
    });
}
