/*
 * A parameter block that owns an array of heap-allocated CVectorStyle objects, each holding an
 * index into the page's colour palette; every removal or replacement deletes the style it drops.
 * Colour reads and writes go through Entry, which needs a palette, an index in range and an entry
 * below kMaxPaletteEntry. Loading replaces the whole array, and PostSerializeLoad then attaches
 * the palette if none is set. SyncWithColPal reorders the palette so that style i draws with entry
 * i.
 */
#include "vector/vector_style_pb.h"

#include "pivora/colour_palette.h"
#include "pivora/jox_page.h"
#include "pivora/record_fields.h"
#include "pivora/scope_guard.h"
#include "vector/draw_line_palette.h"
#include "vector/owned_array.h"
#include "vector/vector_article.h"

#include "platform/core/array_archive.h"

#include <algorithm>
#include <cwchar>

IMPLEMENT_SERIAL(CVectorStylePB, CParamBlk, 0)

namespace {

// Palette entries at or beyond this come from damaged files: no palette is grown to hold them.
constexpr int kMaxPaletteEntry = 0x10000;

// The old line table of a page, or null.
CDrawLinePalette* OldLineTable(CJoxPage* page) {
    // Returns the first block with the draw-line palette id that really is a CDrawLinePalette; a
    // null page gives null.
    for (int i = 0; page && i < page->ParamCount(); ++i)
        if (CParamBlk* b = page->GetParam(i); b && b->Id() == CParamBlk::kDrawLinePaletteId)
            if (auto* old = DynamicDowncast<CDrawLinePalette>(b))
                return old;
    return nullptr;
}

} // namespace

CVectorStylePB::CVectorStylePB() : CVectorStylePB(1) {}

CVectorStylePB::CVectorStylePB(int n) : CParamBlk(kVectorStyleId) {
    fnInitialise(n);
}

// When the page still has an old line table, one style is made per old entry, each taking that
// entry's GetColour() value as its palette index, and the old table is removed from the page.
// Otherwise n default styles are made.
CVectorStylePB::CVectorStylePB(CJoxPage* page, int n) : CParamBlk(kVectorStyleId) {
    if (CDrawLinePalette* old = OldLineTable(page)) {
        const int k = old->GetSize();
        fnInitialise(k);
        for (int i = 0; i < k; ++i)
            m_Styles.GetAt(i)->fnSetColPalIdx(old->Map2DrawLine(i)->GetColour());
        page->RemoveParam(old);
    } else {
        fnInitialise(n);
    }
    if (page)
        m_pPalette = page->GetColourPalette(true, eColourPaletteDefault);
}

CVectorStylePB::~CVectorStylePB() {
    fnRemoveAll();
}

// Frees any existing styles first. Style i starts with palette index i, and the block is marked as
// not loaded.
void CVectorStylePB::fnInitialise(int n) {
    fnRemoveAll();
    for (int i = 0; i < n; ++i)
        m_Styles.Add(new CVectorStyle(i));
    m_bSerialisedIn = 0;
    m_nMinimumSize = 1;
}

void CVectorStylePB::fnRemoveAll() {
    for (INT_PTR i = 0; i < m_Styles.GetSize(); ++i)
        delete m_Styles.GetAt(i);
    m_Styles.RemoveAll();
}

// Returns the old size. When growing with a palette, the new styles take entries from the
// palette's count before GrowBy onward, e.g. 3 styles over 5 colours with n = 2 gives styles 3 and
// 4 entries 5 and 6. Shrinking deletes styles from the end down to max(0, old + n).
int CVectorStylePB::fnGrowBy(int n) {
    const int old = fnGetSize();
    const int end = std::max(0, old + n);
    if (n > 0) {
        int first = old;
        if (m_pPalette) {
            first = m_pPalette->ColourCount();
            m_pPalette->GrowBy(n);
        }
        for (int k = 0; old + k < end; ++k)
            m_Styles.Add(new CVectorStyle(first + k));
    } else if (n < 0) {
        for (int i = old - 1; i >= end; --i)
            delete m_Styles.GetAt(i);
        m_Styles.SetSize(end);
    }
    return old;
}

int CVectorStylePB::fnAdd(CVectorStyle* style) {
    return int(m_Styles.Add(style));
}

// Replacing a slot deletes the old style unless it is the same pointer. A slot past the end is
// reached by padding with index-0 styles, e.g. size 2 and i = 4 adds slots 2 and 3, then the style
// at 4.
void CVectorStylePB::fnSetAt(int i, CVectorStyle* style) {
    if (i < 0)
        AfxThrowInvalidArgException();
    if (i < fnGetSize()) {
        if (m_Styles.GetAt(i) != style)
            delete m_Styles.GetAt(i);
        m_Styles.SetAt(i, style);
        return;
    }
    while (fnGetSize() < i)
        m_Styles.Add(new CVectorStyle(0));
    m_Styles.Add(style);
}

// Throws for a negative index. An index past the end is folded back by size - 1, and to 0 if still
// out of range: with size 4, i = 5 gives 2 and i = 10 gives 7, so 0.
CVectorStyle* CVectorStylePB::fnMap2VectorStyle(int i) {
    if (i < 0)
        AfxThrowInvalidArgException();
    const int size = fnGetSize();
    // An empty table has no style to fall back on.
    if (size == 0)
        return nullptr;
    if (i >= size)
        i -= size - 1;
    if (i >= size)
        i = 0;
    return m_Styles.GetAt(i);
}

// Returns 0 out of range; otherwise deletes the style and closes the gap, moving later styles down
// by one.
int CVectorStylePB::fnDeleteStyle(int i) {
    if (i < 0 || i >= fnGetSize())
        return 0;
    delete m_Styles.GetAt(i);
    m_Styles.RemoveAt(i);
    return 1;
}

// Starts from an empty block and copies each style into a new object, so the copy owns its own
// styles.
CVectorStylePB* CVectorStylePB::fnCopy() const {
    auto* copy = new CVectorStylePB(0);
    for (INT_PTR i = 0; i < m_Styles.GetSize(); ++i)
        copy->m_Styles.Add(new CVectorStyle(*m_Styles.GetAt(i)));
    return copy;
}

// Colours ---------------------------------------------------------------------------------------

bool CVectorStylePB::Entry(int i, int& entry) const {
    if (!m_pPalette || i < 0 || i >= fnGetSize())
        return false;
    entry = m_Styles.GetAt(i)->fnGetColPalIdx();
    return entry >= 0 && entry < kMaxPaletteEntry;
}

COLORREF CVectorStylePB::fnGetVectStyleColour(int i) {
    int e;
    return Entry(i, e) ? m_pPalette->GetColour(e) : kNoColour;
}

COLORREF CVectorStylePB::fnGetVectStylePastelCol(int i) {
    int e;
    return Entry(i, e) ? m_pPalette->GetPastelColour(e) : kNoColour;
}

COLORREF CVectorStylePB::fnGetVectStyleShadeCol(int i) {
    int e;
    return Entry(i, e) ? m_pPalette->GetShadeColour(e) : kNoColour;
}

COLORREF CVectorStylePB::fnGetVectStyleGreyCol(int i) {
    int e;
    // The palette has no grey for an entry it does not hold.
    return Entry(i, e) && e < m_pPalette->ColourCount() ? m_pPalette->GetGreyColour(e) : kNoColour;
}

// Returns the colour before the change, or kNoColour without changing anything when the style has
// no usable entry; the pastel, shade and grey setters follow the same pattern.
COLORREF CVectorStylePB::fnSetVectStyleColour(int i, COLORREF c) {
    int e;
    if (!Entry(i, e))
        return kNoColour;
    const COLORREF old = fnGetVectStyleColour(i);
    m_pPalette->SetColour(e, c);
    return old;
}

COLORREF CVectorStylePB::fnSetVectStylePastelCol(int i, COLORREF c) {
    int e;
    if (!Entry(i, e))
        return kNoColour;
    const COLORREF old = fnGetVectStylePastelCol(i);
    m_pPalette->SetPastelColour(e, c);
    return old;
}

COLORREF CVectorStylePB::fnSetVectStyleShadeCol(int i, COLORREF c) {
    int e;
    if (!Entry(i, e))
        return kNoColour;
    const COLORREF old = fnGetVectStyleShadeCol(i);
    m_pPalette->SetShadeColour(e, c);
    return old;
}

COLORREF CVectorStylePB::fnSetVectStyleGreyCol(int i, COLORREF c) {
    int e;
    if (!Entry(i, e))
        return kNoColour;
    const COLORREF old = fnGetVectStyleGreyCol(i);
    m_pPalette->SetGreyColour(e, c);
    return old;
}

// Without a palette, no style is made and index stays -1. Otherwise the colour becomes a new
// palette entry and the style is appended, with index set to its slot.
CVectorStyle* CVectorStylePB::fnNewVectorStyle(COLORREF c, int& index) {
    index = -1;
    if (!m_pPalette)
        return nullptr;
    auto* style = new CVectorStyle(m_pPalette->AddColour(c));
    index = fnAdd(style);
    return style;
}

int CVectorStylePB::fnNewVectorStyle(CVectorStyle*, COLORREF c) {
    int index;
    fnNewVectorStyle(c, index);
    return index;
}

// Returns the first style whose colour is exactly c; otherwise it adds a new style, which gives -1
// when there is no palette.
int CVectorStylePB::fnMergeColour(COLORREF c) {
    for (int i = 0; i < fnGetSize(); ++i)
        if (fnGetVectStyleColour(i) == c)
            return i;
    return fnNewVectorStyle(nullptr, c);
}

// Maps i in the other block the way fnMap2VectorStyle folds it, then finds that style's real slot
// so its colour is read from the right index before merging.
int CVectorStylePB::fnMergeVectorStyle(CVectorStylePB* other, int i) {
    if (!other || i < 0)
        return -1;
    CVectorStyle* style = other->fnMap2VectorStyle(i);
    if (!style)
        return -1;
    int mapped = 0;
    while (other->m_Styles.GetAt(mapped) != style)
        ++mapped;
    return fnMergeColour(other->fnGetVectStyleColour(mapped));
}

// Uses squared RGB distance, e.g. (10,0,0) against (7,4,0) is 9 + 16 + 0 = 25. A strict comparison
// keeps the first of equal matches. It returns -1, with distance left at kFarColour, when no style
// has a usable entry closer than that.
int CVectorStylePB::fnFindNearestEntry(COLORREF c, int& distance) {
    distance = kFarColour;
    int result = -1;
    for (int i = 0; i < fnGetSize(); ++i) {
        int e;
        if (!Entry(i, e))
            continue;
        const COLORREF s = m_pPalette->GetColour(e);
        const int dr = int(GetRValue(c)) - int(GetRValue(s));
        const int dg = int(GetGValue(c)) - int(GetGValue(s));
        const int db = int(GetBValue(c)) - int(GetBValue(s));
        const int d = dr * dr + dg * dg + db * db;
        if (d < distance) {
            distance = d;
            result = i;
        }
    }
    return result;
}

// Use and run-time flags --------------------------------------------------------------------------

int CVectorStylePB::fnColourUsed(int style, CArticleList& articles) {
    // Only vector articles count; the first one whose palette index equals style gives 1.
    for (POSITION pos = articles.GetHeadPosition(); pos;) {
        CArticle* a = articles.GetNext(pos);
        if (IsCVectorArticle(a, false) && static_cast<CVectorArticle*>(a)->PaletteIndex() == style)
            return 1;
    }
    return 0;
}

// Collects colour usage over all articles in one pass, then returns the first style from 1 up that
// is neither reserved nor marked used; style 0 is never offered. An index beyond the usage array
// counts as unused. It returns -1 when every style is taken, and 0 for a null page.
int CVectorStylePB::fnFindUnusedEntry(CJoxPage* page) {
    if (!page)
        return 0;
    CArticleList articles;
    if (CArticle* root = page->RootArticle())
        root->GetArticleList(&articles, static_cast<const CRuntimeClass*>(nullptr));
    // One pass over the articles instead of one per style.
    CArray<int, int> used;
    for (POSITION pos = articles.GetHeadPosition(); pos;)
        CVectorArticle::CalcColourUsage(articles.GetNext(pos), &used);
    for (int i = 1; i < fnGetSize(); ++i)
        if (!fnGetRTFlag(i, CVectorStyle::kRTFlagReserved) && (i >= used.GetSize() || !used[i]))
            return i;
    return -1;
}

// Ors mask into the style's run-time flags; an index out of range is ignored.
void CVectorStylePB::fnSetRTFlag(int i, int mask) {
    if (i >= 0 && i < fnGetSize())
        m_Styles.GetAt(i)->fnSetRTFlags(m_Styles.GetAt(i)->fnGetRTFlags() | mask);
}

int CVectorStylePB::fnGetRTFlag(int i, int mask) {
    if (i < 0 || i >= fnGetSize())
        return 0;
    return m_Styles.GetAt(i)->fnGetRTFlags() & mask;
}

void CVectorStylePB::fnClrAllRTFlags() {
    for (INT_PTR i = 0; i < m_Styles.GetSize(); ++i)
        m_Styles.GetAt(i)->fnSetRTFlags(0);
}

// Removes styles marked -1 in use, along with their palette entries. It walks from the end so the
// removals do not shift styles not yet visited, and styles past the end of use are kept.
void CVectorStylePB::fnRemoveUnusedStyles(CArray<long, long>* use) {
    if (!use)
        return;
    for (int i = fnGetSize() - 1; i >= 0; --i) {
        if (i >= use->GetSize() || use->GetAt(i) != -1)
            continue;
        const int e = m_Styles.GetAt(i)->fnGetColPalIdx();
        if (m_pPalette && e >= 0 && e < m_pPalette->ColourCount())
            m_pPalette->RemoveAt(e);
        fnDeleteStyle(i);
    }
}

void CVectorStylePB::RemoveUnassignedStyles() {
    CArray<long, long> use;
    use.SetSize(fnGetSize());
    fnRemoveUnusedStyles(&use);
}

// First grows the palette to cover the largest index used by any vector-style block on the page,
// unless that index is damaged. The reordering is done only by a block with no later vector-style
// block on the page; a block the page does not list also goes on.
int CVectorStylePB::SyncWithColPal() {
    CJoxPage* page = GetDocument();
    if (!page)
        return 0;
    if (m_pPalette) {
        int largest = -1;
        for (int i = 0; i < page->ParamCount(); ++i)
            if (auto* t = DynamicDowncast<CVectorStylePB>(page->GetParam(i)))
                for (int s = 0; s < t->fnGetSize(); ++s)
                    largest = std::max(largest, t->m_Styles.GetAt(s)->fnGetColPalIdx());
        if (largest >= m_pPalette->ColourCount() && largest < kMaxPaletteEntry)
            m_pPalette->Resize(largest + 1);
    }
    const int self = page->FindParam(this);
    for (int i = self + 1; self >= 0 && i < page->ParamCount(); ++i)
        if (CParamBlk* b = page->GetParam(i); b && b->Id() == kVectorStyleId)
            return 0;
    if (!m_pPalette)
        return 0;
    // Each style keeps its colour: the colour moves to entry i with the style, and every
    // other style that drew with entry i follows it to entry p.
    int changed = 0;
    // Example: style 0 uses entry 2 and style 1 uses entry 0. At i = 0, entries 0 and 2 swap,
    // style 1 moves to 2 and style 0 to 0. At i = 1, entries 1 and 2 swap and style 1 takes 1.
    for (int i = 0; i < fnGetSize(); ++i) {
        CVectorStyle* style = m_Styles.GetAt(i);
        const int p = style->fnGetColPalIdx();
        if (p == i)
            continue;
        // Entries outside the palette are left alone, since Swap needs both positions to exist.
        if (p < 0 || p >= m_pPalette->ColourCount() || i >= m_pPalette->ColourCount())
            continue;
        m_pPalette->Swap(i, p);
        for (int s = 0; s < fnGetSize(); ++s) {
            CVectorStyle* other = m_Styles.GetAt(s);
            if (other == style)
                continue;
            if (other->fnGetColPalIdx() == i)
                other->fnSetColPalIdx(p);
            else if (other->fnGetColPalIdx() == p)
                other->fnSetColPalIdx(i);
        }
        style->fnSetColPalIdx(i);
        changed = 1;
    }
    return changed;
}

// Storing -----------------------------------------------------------------------------------------

void CVectorStylePB::Serialize(CArchive& ar) {
    CParamBlk::Serialize(ar);
    CRecArchive rec(ar);
    if (ar.IsStoring()) {
        const DWORD pos = rec.StartStore(WORD(kRecStyles));
        StoreObArray(ar, m_Styles);
        rec.EndStore(pos);
        rec.StoreEndRec();
        return;
    }
    // The current styles are dropped before reading. Each styles field is loaded into a local
    // array that the guard frees if loading throws; on success it replaces the block's styles, so
    // the last such field wins.
    fnRemoveAll();
    WORD id;
    DWORD len;
    while (rec.LoadFieldID(id, len)) {
        if (id != kRecStyles) {
            rec.SkipField(len);
            continue;
        }
        CVectorStyleArray loaded;
        CScopeGuard onFailure([&] {
            for (INT_PTR i = 0; i < loaded.GetSize(); ++i)
                delete loaded.GetAt(i);
        });
        record_fields::LoadSized(
            rec, len, [&] { LoadOwnedArray(ar, loaded, [] { return new CVectorStyle(0); }); });
        onFailure.Dismiss();
        fnRemoveAll();
        m_Styles.Append(loaded);
    }
    m_bSerialisedIn = 1;
}

void CVectorStylePB::PostSerializeLoad(CJoxPage* page) {
    CParamBlk::PostSerializeLoad(page);
    // Attaches the page's palette after loading only when none is set, passing false where the
    // page constructor passes true.
    if (!m_pPalette && page)
        m_pPalette = page->GetColourPalette(false, eColourPaletteDefault);
}

// Colour texts ------------------------------------------------------------------------------------

int FnExtractRGBValues(CString& text, int n, COLORREF& c) {
    const wchar_t letters[3] = {L'R', L'G', L'B'};
    int values[3];
    for (int k = 0; k < 3; ++k) {
        int from = 0, at = -1;
        for (int seen = 0; seen <= n; ++seen) {
            at = text.Find(letters[k], from);
            if (at < 0)
                return 0;
            from = at + 1;
        }
        // A channel outside 0..255 would spill into the next one.
        if (n < 0 || std::swscanf(text.GetString() + at + 1, L"%d", &values[k]) != 1 ||
            values[k] < 0 || values[k] > 255)
            return 0;
    }
    c = COLORREF(values[0]) | COLORREF(values[1]) << 8 | COLORREF(values[2]) << 16;
    return 1;
}
