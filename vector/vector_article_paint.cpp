#include "vector/vector_article_paint.h"

#include "pivora/app_params.h"
#include "pivora/item.h"
#include "pivora/jox_page.h"
#include "pivora/param_blk.h"
#include "pivora/recent_two.h"
#include "vector/item_path.h"
#include "vector/vector_style_pb.h"

#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace {

// Read for every item drawn: in the block of thread data made at start, not looked up through
// the loader (the library is never loaded later on).
[[gnu::tls_model("initial-exec")]] thread_local CVectorPaintValues* g_active = nullptr;

// A list held once for many articles: the article's own list lies inside the article.
bool IsSharedList(const CArticle* a, const CStringArray* list) {
    const auto at = reinterpret_cast<uintptr_t>(list);
    const auto begin = reinterpret_cast<uintptr_t>(a);
    return at < begin || at >= begin + sizeof(CArticle);
}

struct StyleKey {
    CJoxPage* page;
    int line;
    int fill;
    bool notDrawn;
    bool operator==(const StyleKey&) const = default;
};

struct StyleKeyHash {
    size_t operator()(const StyleKey& k) const noexcept {
        const uint64_t v = (uint64_t(uint32_t(k.line)) << 32 | uint32_t(k.fill)) ^
                           (reinterpret_cast<uintptr_t>(k.page) << 1) ^ uint64_t(k.notDrawn);
        return size_t(v * 0x9E3779B97F4A7C15ull >> 7);
    }
};

struct ValueKey {
    const CStringArray* list;
    const wchar_t* name;
    size_t length;
    int def;
    bool operator==(const ValueKey&) const = default;
};

struct ValueKeyHash {
    size_t operator()(const ValueKey& k) const noexcept {
        const uint64_t v = reinterpret_cast<uintptr_t>(k.list) ^
                           (reinterpret_cast<uintptr_t>(k.name) << 3) ^ (uint64_t(k.length) << 48) ^
                           uint64_t(uint32_t(k.def)) << 17;
        return size_t(v * 0x9E3779B97F4A7C15ull >> 7);
    }
};

} // namespace

struct CVectorPaintValues::Tables {
    std::unordered_map<const CStringArray*, VECTOR_PROPERTIES_TYPE> properties;
    // As the colours below: the list found last and its properties.
    const CStringArray* lastList = nullptr;
    const VECTOR_PROPERTIES_TYPE* lastProperties = nullptr;
    struct Colours {
        COLORREF line, fill;
    };
    std::unordered_map<StyleKey, Colours, StyleKeyHash> colours;
    // The colours found last, and for what: articles side by side often share their styles.
    // Entries stay where they are while the table grows.
    RecentTwo<StyleKey, const Colours> recent;
    // Named values by list and name: a path asks for the same two or three, of a list it
    // shares with thousands of others.
    std::unordered_map<ValueKey, int, ValueKeyHash> values;
    RecentTwo<ValueKey, const int> recentValues;
};

CVectorPaintValues::CVectorPaintValues()
    : m_tables(std::make_unique<Tables>()),
      m_autoFillMode(
          QvGetSetAppParam(CVectorArticle::kAutoFillMode, CVectorArticle::kAutoFillModeDefault)),
      m_pPrevious(g_active) {
    CVectorArticle::fnReadCachedParams();
    g_active = this;
}

CVectorPaintValues::CVectorPaintValues(OnAnotherThread of)
    : m_tables(std::make_unique<Tables>()), m_autoFillMode(of.paint.m_autoFillMode),
      m_pPrevious(g_active) {
    g_active = this;
}

CVectorPaintValues::~CVectorPaintValues() {
    g_active = m_pPrevious;
}

bool CVectorPaintValues::ReadyForThreads(CJoxPage* page) {
    if (!page || !page->GetColourPalette(false, eColourPaletteDefault))
        return false;
    for (int i = 0; i < page->ParamCount(); ++i)
        if (CParamBlk* b = page->GetParam(i);
            b && b->Id() == CParamBlk::kVectorStyleId && DynamicDowncast<CVectorStylePB>(b))
            return true;
    return false;
}

CVectorPaintValues* CVectorPaintValues::Active() {
    return g_active;
}

void CVectorPaintValues::GetVectorProperties(CVectorArticle* a, VECTOR_PROPERTIES_TYPE* props) {
    // Read through the const view: the writable one would take the article off its shared list.
    const CStringArray* list = &static_cast<const CArticle*>(a)->Effects();
    if (!IsSharedList(a, list)) {
        CVectorArticle::GetVectorProperties(a, props);
        return;
    }
    Tables& t = *m_tables;
    if (list != t.lastList || !t.lastProperties) {
        auto [it, added] = t.properties.try_emplace(list);
        if (added)
            CVectorArticle::GetVectorProperties(a, &it->second);
        t.lastList = list;
        t.lastProperties = &it->second;
    }
    *props = *t.lastProperties;
    // The style index is the article's own, not the list's.
    a->GetPaletteIndex(props->nLinePaletteIndex);
}

void CVectorPaintValues::GetColours(CVectorArticle* a, COLORREF& line, COLORREF& fill) {
    // Only the class whose colours follow from its style indices alone.
    if (typeid(*a) != typeid(CVectorArticle)) {
        a->GetLineColour(line);
        a->GetFillColour(fill);
        return;
    }
    CItem* item = a->CArticle::GetItem();
    // The page found without keeping it on the way: that costs more than the colours kept.
    const StyleKey key{std::as_const(*a).GetDocument(), a->PaletteIndex(), a->FillPaletteIndex(),
                       item && item->GetProperty(CItem::kNotDrawnBit)};
    Tables& t = *m_tables;
    const Tables::Colours* found = t.recent.Find(key);
    if (!found) {
        auto [it, added] = t.colours.try_emplace(key);
        if (added) {
            a->GetLineColour(it->second.line);
            a->GetFillColour(it->second.fill);
        }
        found = &it->second;
        t.recent.Keep(key, found);
    }
    line = found->line;
    fill = found->fill;
}

int CVectorPaintValues::Value(const CArticle* a, std::wstring_view name, int def) {
    const CStringArray* list = &a->Effects();
    if (!IsSharedList(a, list))
        return FnDrawValue(a, name, def);
    Tables& t = *m_tables;
    const ValueKey key{list, name.data(), name.size(), def};
    const int* found = t.recentValues.Find(key);
    if (!found) {
        auto [it, added] = t.values.try_emplace(key);
        if (added)
            it->second = FnDrawValue(a, name, def);
        found = &it->second;
        t.recentValues.Keep(key, found);
    }
    return *found;
}

void FnPaintVectorProperties(CVectorArticle* a, VECTOR_PROPERTIES_TYPE* props) {
    if (CVectorPaintValues* v = CVectorPaintValues::Active(); v && a && props)
        v->GetVectorProperties(a, props);
    else
        CVectorArticle::GetVectorProperties(a, props);
}

int FnPaintValue(const CArticle* a, std::wstring_view name, int def) {
    if (CVectorPaintValues* v = CVectorPaintValues::Active(); v && a)
        return v->Value(a, name, def);
    return FnDrawValue(a, name, def);
}

int FnPaintAutoFillMode() {
    if (CVectorPaintValues* v = CVectorPaintValues::Active())
        return v->AutoFillMode();
    return QvGetSetAppParam(CVectorArticle::kAutoFillMode, CVectorArticle::kAutoFillModeDefault);
}

void FnPaintColours(CVectorArticle* a, COLORREF& line, COLORREF& fill) {
    if (CVectorPaintValues* v = CVectorPaintValues::Active(); v && a) {
        v->GetColours(a, line, fill);
        return;
    }
    if (a) {
        a->GetLineColour(line);
        a->GetFillColour(fill);
    }
}
