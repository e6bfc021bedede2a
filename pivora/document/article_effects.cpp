// The article's named values (stored as effects) and its transform effects.
#include "pivora/article.h"

#include "pivora/document/article_rare.h"
#include "pivora/document/article_walk.h"
#include "pivora/tx_effect.h"

#include <cwchar>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

using article_walk::ForEachDescendant;
using article_walk::PreorderNext;

// Named values ------------------------------------------------------------------------------------

namespace {

bool EndsWith(std::wstring_view entry, std::wstring_view name) {
    return !name.empty() && entry.size() >= name.size() &&
           entry.compare(entry.size() - name.size(), name.size(), name) == 0;
}

std::wstring_view View(const CString& s) {
    return std::wstring_view(s.GetString(), size_t(s.GetLength()));
}

// The first entry that ends in name, or -1.
INT_PTR FindEntry(const CStringArray& entries, std::wstring_view name) {
    if (name.empty())
        return -1;
    for (INT_PTR i = 0; i < entries.GetSize(); ++i)
        if (EndsWith(View(entries.GetAt(i)), name))
            return i;
    return -1;
}

// A decimal as "%d" reads it, for the plain short forms every drawing meets (blanks, a sign,
// up to nine digits): no copy of the text and no scanner. Anything else is left to the scanner.
bool ReadPlainDecimal(std::wstring_view text, int& value) {
    size_t i = 0;
    while (i < text.size() && (text[i] == L' ' || (text[i] >= L'\t' && text[i] <= L'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    auto digit = [&](size_t k) { return k < text.size() && text[k] >= L'0' && text[k] <= L'9'; };
    size_t digits = 0;
    int v = 0;
    for (; digit(i) && digits < 9; ++i, ++digits)
        v = v * 10 + int(text[i] - L'0');
    // A tenth digit may leave the range: the scanner decides that.
    if (digits == 0 || digit(i) || (i < text.size() && text[i] >= 0x80))
        return false;
    value = negative ? -v : v;
    return true;
}

// The entry less its name and the one separator character before it; false when there is none.
bool DottedValue(const CString& entry, const CString& name, CString& value) {
    int keep = entry.GetLength() - name.GetLength() - 1;
    if (keep < 0)
        return false;
    value = entry.Left(keep);
    return true;
}

// The lists shared by articles: the last few met, each matched by content.
class SharedLists {
public:
    static SharedLists& Instance() {
        // Kept to the end: articles may outlive the statics.
        static SharedLists* pool = new SharedLists;
        return *pool;
    }

    CSharedStringList Find(const CStringArray& list) {
        if (list.GetSize() > kMaxEntries)
            return {};
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& shared : m_lists)
            if (shared && Same(*shared, list))
                return shared;
        CSharedStringList copy = CSharedStringList::Of(list);
        m_lists[m_next] = copy;
        m_next = (m_next + 1) % kSlots;
        return copy;
    }

private:
    static constexpr int kSlots = 8;
    static constexpr INT_PTR kMaxEntries = 8;

    static bool Same(const CStringArray& a, const CStringArray& b) {
        if (a.GetSize() != b.GetSize())
            return false;
        for (INT_PTR i = 0; i < a.GetSize(); ++i)
            if (a.GetData()[i] != b.GetData()[i])
                return false;
        return true;
    }

    std::mutex m_mutex;
    CSharedStringList m_lists[kSlots];
    int m_next = 0;
};

} // namespace

CStringArray& CArticle::Effects() {
    CStringArray& own = RareMade().effects;
    if (m_pSharedEffects) {
        own.Copy(*m_pSharedEffects);
        m_pSharedEffects.reset();
    }
    m_bEffectsOpen = true;
    return own;
}

const CStringArray& CArticle::Effects() const {
    static const CStringArray none;
    if (m_pSharedEffects)
        return *m_pSharedEffects;
    return m_pRare ? m_pRare->effects : none;
}

void CArticle::ShareEffects() {
    m_bEffectsOpen = false;
    if (m_pSharedEffects || !m_pRare)
        return;
    CStringArray& own = m_pRare->effects;
    if (!own.IsEmpty())
        if (auto shared = SharedLists::Instance().Find(own)) {
            m_pSharedEffects = std::move(shared);
            own.RemoveAll();
        }
    DropIdleRare();
}

void CArticle::AdoptEffects(const CSharedStringList& list) {
    m_bEffectsOpen = false;
    if (m_pRare)
        m_pRare->effects.RemoveAll();
    m_pSharedEffects = list;
    DropIdleRare();
}

int CArticle::GetEffect(const CString& name, int* index) const {
    const INT_PTR i = FindEntry(Effects(), View(name));
    if (i < 0)
        return 0;
    if (index)
        *index = int(i);
    return 1;
}

void CArticle::SetEffect(const CString& value, const CString& name, int keep) {
    int index;
    const bool remove = !keep && GetEffect(name, &index);
    CStringArray& effects = Effects();
    if (remove)
        effects.RemoveAt(index);
    effects.Add(value + name);
    ShareEffects();
}

void CArticle::RemoveEffect(int index) {
    Effects().RemoveAt(index);
    ShareEffects();
}

void CArticle::RemoveAllEffects() {
    Effects().RemoveAll();
    ShareEffects();
}

void CArticle::RemoveAllEffects(const CString& name) {
    if (name.IsEmpty())
        return;
    CStringArray& effects = Effects();
    for (INT_PTR i = effects.GetSize() - 1; i >= 0; --i)
        if (EndsWith(View(effects.GetAt(i)), View(name)))
            effects.RemoveAt(i);
    ShareEffects();
}

int CArticle::fnGetString(const wchar_t* name, CString& out) const {
    // Most articles carry no effects: every drawing asks for a dozen, so no key is built then.
    const CStringArray& effects = Effects();
    if (effects.IsEmpty()) {
        out.Empty();
        return 0;
    }
    const std::wstring_view key = name ? name : L"";
    const INT_PTR index = FindEntry(effects, key);
    if (index >= 0) {
        const CString& entry = effects.GetAt(index);
        out = entry.Left(entry.GetLength() - int(key.size()));
    } else {
        out.Empty();
    }
    return out.GetLength();
}

int CArticle::fnSaveString(const wchar_t* name, const wchar_t* value, int recurse) {
    std::wstring_view key = name ? name : L"";
    std::wstring_view text = value ? value : L"";
    // When several articles change, the name or the text may be held by an entry of one of
    // them: kept as copies then.
    std::wstring keyCopy, textCopy;
    if (recurse) {
        keyCopy = key;
        textCopy = text;
        key = keyCopy;
        text = textCopy;
    }
    // One look-up per article: an entry holding this text already stays; an empty or different
    // one is taken out and the new one goes to the end, as setting the effect does. Importers
    // save on every article they make: only the entry itself is built, and moved in.
    auto save = [&](CArticle* a) {
        const CStringArray& held = std::as_const(*a).Effects();
        INT_PTR found = -1;
        for (INT_PTR i = 0; !key.empty() && i < held.GetSize() && found < 0; ++i)
            if (std::wstring_view(held.GetAt(i).str()).ends_with(key))
                found = i;
        if (found >= 0) {
            const std::wstring_view entry = held.GetAt(found).str();
            const std::wstring_view current = entry.substr(0, entry.size() - key.size());
            if (!current.empty() && current == text)
                return 0;
        }
        // Built before the row changes: the name or the text may be one of its entries.
        std::wstring entry;
        entry.reserve(text.size() + key.size());
        entry.append(text).append(key);
        CStringArray& effects = a->Effects();
        if (found >= 0)
            effects.RemoveAt(found);
        const INT_PTR at = effects.GetSize();
        effects.SetSize(at + 1);
        effects[at] = CString(std::move(entry));
        a->ShareEffects();
        return 1;
    };
    int changed = 0;
    if (recurse)
        ForEachDescendant(this, [&](CArticle* a) { changed |= save(a); });
    changed |= save(this);
    return changed;
}

int CArticle::fnSaveValue(const wchar_t* name, int value, int recurse) {
    // Decimal digits as "%d" writes them, without the formatting machinery.
    wchar_t text[16];
    wchar_t* p = text + 15;
    *p = L'\0';
    uint32_t v = value < 0 ? 0u - uint32_t(value) : uint32_t(value);
    do {
        *--p = wchar_t(L'0' + v % 10);
        v /= 10;
    } while (v);
    if (value < 0)
        *--p = L'-';
    return fnSaveString(name, p, recurse);
}

int CArticle::fnGetValue(const wchar_t* name, int def) const {
    const CStringArray& effects = Effects();
    if (effects.IsEmpty())
        return def;
    const std::wstring_view key = name ? name : L"";
    const INT_PTR index = FindEntry(effects, key);
    if (index < 0)
        return def;
    const std::wstring_view entry = View(effects.GetAt(index));
    const std::wstring_view digits = entry.substr(0, entry.size() - key.size());
    if (digits.empty())
        return def;
    int parsed = 0;
    if (ReadPlainDecimal(digits, parsed))
        return parsed;
    const CString text(std::wstring(digits).c_str());
    int value = def;
    if (std::swscanf(text.GetString(), L"%d", &value) != 1)
        return def;
    return value;
}

int CArticle::fnIsEffectUsed(const CString& name, const CString& value) {
    auto used = [&](CArticle* a) {
        int index;
        CString v;
        return a->GetEffect(name, &index) &&
               DottedValue(std::as_const(*a).Effects().GetAt(index), name, v) && v == value;
    };
    if (used(this))
        return 1;
    for (CTree* t = m_pFirstChild; t; t = PreorderNext(t, this))
        if (auto* a = DynamicDowncast<CArticle>(t); a && used(a))
            return 1;
    return 0;
}

void CArticle::fnRenameEffect(const CString& name, const CString& oldValue,
                              const CString& newValue) {
    auto rename = [&](CArticle* a) {
        int index;
        CString v;
        if (a->GetEffect(name, &index) &&
            DottedValue(std::as_const(*a).Effects().GetAt(index), name, v) && v == oldValue) {
            a->Effects().SetAt(index, newValue + L"." + name);
            a->ShareEffects();
        }
    };
    rename(this);
    ForEachDescendant(this, rename);
}

// Transform effects ------------------------------------------------------------------------------

void CArticle::AddTxEffect(CTxEffect* effect) {
    if (effect)
        RareMade().txEffects.Add(effect);
}

void CArticle::InsertTxEffect(CTxEffect* effect, int at) {
    if (!effect)
        return;
    if (at < 0)
        at = 0;
    if (at > TxEffectCount())
        at = TxEffectCount();
    RareMade().txEffects.InsertAt(at, effect);
}

void CArticle::RemoveTxEffect(int i) {
    if (i < 0 || i >= TxEffectCount())
        return;
    CTxEffect* e = m_pRare->txEffects.GetAt(i);
    m_pRare->txEffects.RemoveAt(i);
    delete e;
}

void CArticle::RemoveAllTxEffects() {
    if (!m_pRare)
        return;
    CTxEffectArray& effects = m_pRare->txEffects;
    for (INT_PTR i = 0; i < effects.GetSize(); ++i)
        delete effects.GetAt(i);
    effects.RemoveAll();
}

CArticle* CArticle::TxEffectXform(CArticle* a, int n) {
    const CTxEffectArray& effects = TxEffects();
    for (INT_PTR i = 0; i < effects.GetSize(); ++i)
        a = effects.GetAt(i)->Xform(a, n);
    return a;
}

CItem* CArticle::TxEffectXform(CItem* item) {
    const CTxEffectArray& effects = TxEffects();
    for (INT_PTR i = 0; i < effects.GetSize(); ++i)
        item = effects.GetAt(i)->Xform(item);
    return item;
}

void CArticle::TxEffectXform(int x, int y, int& outX, int& outY) {
    outX = x;
    outY = y;
    const CTxEffectArray& effects = TxEffects();
    for (INT_PTR i = 0; i < effects.GetSize(); ++i) {
        int nx = outX, ny = outY;
        effects.GetAt(i)->Xform(nx, ny, outX, outY);
    }
}

namespace {

// Chains the point-array transforms. An array made by one step is freed once the next step has
// made its own; the caller's array is never freed. A step that gives null keeps the previous
// array.
template <class P> P* ChainXform(const CTxEffectArray& effects, P* pts, int n, int& outN) {
    if (effects.GetSize() == 0)
        return nullptr;
    P* current = pts;
    int count = n;
    for (INT_PTR i = 0; i < effects.GetSize(); ++i) {
        int nextCount = count;
        P* next = effects.GetAt(i)->Xform(current, count, nextCount);
        if (!next)
            continue;
        if (current != pts && current != next)
            delete[] current;
        current = next;
        count = nextCount;
    }
    outN = count;
    // No step made an array of its own: nothing for the caller to take or free.
    return current == pts ? nullptr : current;
}

} // namespace

CLpoint* CArticle::TxEffectXform(CLpoint* pts, int n, int& outN) {
    return ChainXform(TxEffects(), pts, n, outN);
}

CPoint* CArticle::TxEffectXform(CPoint* pts, int n, int& outN) {
    return ChainXform(TxEffects(), pts, n, outN);
}
