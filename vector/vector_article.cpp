/*
 * Implements the article that carries a vector item and points, through line and fill indices,
 * into the page's vector style table, whose styles name entries of the page's colour palette.
 * Colour queries go from index to style (via fnGetVectorStylePB), then to palette entry, then to
 * RGB. Colour setters go the other way through StyleOfColour, adding a palette entry or a style
 * when none matches. Serialize writes the two indices and the pen width as tagged record fields,
 * and loading skips any field it does not know. Merging maps a pasted article's index from the
 * blocks it came with onto the page's table, either by merging the style or by nearest colour.
 */
#include "vector/vector_article.h"

#include "pivora/app_params.h"
#include "pivora/colour_palette.h"
#include "pivora/jox_dc.h"
#include "pivora/jox_page.h"
#include "pivora/rec_archive.h"
#include "pivora/record_fields.h"
#include "vector/item_path.h"
#include "vector/vector_item.h"
#include "vector/vector_style_pb.h"

#include "platform/core/array.h"

#include <algorithm>
#include <typeinfo>

IMPLEMENT_SERIAL(CVectorArticle, CArticle, 0)

int CVectorArticle::s_nRightClickMenu = 0;
// Counts every construction; the default destructor leaves the count unchanged.
int CVectorArticle::s_nConstructed = 0;

namespace {

// The value -1 means not read yet. fnReadCachedParams or GetFillColour sets it from "Use Pastel
// Fill" (default 1), and fnResetCachedParams puts -1 back.
int g_usePastelFill = -1;

// Line styles 1 to 4 are the dashed and dotted pens; anything else draws solid.
int PenStyleOf(int lineStyle) {
    // For example, 3 stays 3, while 0, 7 or -1 all give PS_SOLID.
    return lineStyle >= PS_DASH && lineStyle <= PS_DASHDOTDOT ? lineStyle : PS_SOLID;
}

} // namespace

CVectorArticle::CVectorArticle() {
    ++s_nConstructed;
}

CVectorArticle::~CVectorArticle() = default;

// Clears this file's flag and then both item caches; the pointer -1 tells
// FnGetScreenVectorThickness to forget its cached value.
void CVectorArticle::fnResetCachedParams() {
    g_usePastelFill = -1;
    FnVectorItemResetSpotCache();
    FnGetScreenVectorThickness(reinterpret_cast<void*>(-1));
}

// The flag is read only while unset, so repeated calls do not re-read the parameter.
void CVectorArticle::fnReadCachedParams() {
    if (g_usePastelFill < 0)
        g_usePastelFill = QvGetAppParam(L"Use Pastel Fill", 1) ? 1 : 0;
    FnVectorItemReadSpotCache();
    FnGetScreenVectorThickness(nullptr);
}

// The typeid comparison excludes every derived class. The article also needs an item and no
// children.
bool CVectorArticle::DrawsOnAnyThread() const {
    // The plain class only: the ones made from it draw more than their item's path.
    return typeid(*this) == typeid(CVectorArticle) && !m_pFirstChild && m_pItem &&
           m_pItem->DrawsOnAnyThread();
}

CVectorItem* CVectorArticle::GetItem() const {
    return DynamicDowncast<CVectorItem>(CArticle::GetItem());
}

// Returns the first block with the vector style id that is a CVectorStylePB. When there is none,
// it makes one and adds it to the page, so calling this on a page without a table changes the
// page. A null page gives null.
CVectorStylePB* CVectorArticle::fnGetVectorStylePB(CJoxPage* page) {
    if (!page)
        return nullptr;
    CVectorStylePB* table = nullptr;
    for (int i = 0; i < page->ParamCount() && !table; ++i) {
        CParamBlk* b = page->GetParam(i);
        if (b && b->Id() == CParamBlk::kVectorStyleId)
            table = DynamicDowncast<CVectorStylePB>(b);
    }
    if (!table) {
        table = new CVectorStylePB(page, 1);
        page->AddParam(table);
    }
    // A table read from a design knows no palette until someone attaches the page's one.
    if (!table->fnGetVectStyleColourPalette())
        table->SetColourPalette(page->GetColourPalette(false, eColourPaletteDefault));
    return table;
}

// Walks the whole subtree. Every vector article gets the index as its line index, and every
// article holding a vector item also passes it to DrawLine. The callback returns 0 for each node.
void CVectorArticle::SetTreeColour(int index) {
    Traverse(
        [](CTree* node, void* data) {
            const int i = *static_cast<int*>(data);
            if (auto* va = DynamicDowncast<CVectorArticle>(node))
                va->SetPaletteIndex(i);
            if (auto* a = DynamicDowncast<CArticle>(node))
                if (auto* item = DynamicDowncast<CVectorItem>(a->GetItem()))
                    item->DrawLine(i);
            return 0;
        },
        0, &index);
}

int CVectorArticle::HitTestPoint(CItemHitTest* ht) {
    if (!ht || !ht->GetDC())
        return 0;
    CRect r = CalcClientExtents(ht->GetDC());
    r.NormalizeRect();
    r.InflateRect(ht->GetHitAccuracy(), ht->GetHitAccuracy());
    const CPoint p = ht->GetHitPoint();
    if (p.x < r.left || p.x > r.right || p.y < r.top || p.y > r.bottom)
        return 0;
    return m_pItem && m_pItem->HitTestPoint(ht) ? 1 : 0;
}

// The recursion descends only into children that are vector articles, and then into their
// children.
void CVectorArticle::Bolden(int on, int recurse) {
    if (CVectorItem* item = GetItem())
        item->Bolden(on);
    if (!recurse)
        return;
    for (CTree* t = m_pFirstChild; t; t = t->GetRsibling())
        if (auto* va = DynamicDowncast<CVectorArticle>(t))
            va->Bolden(on, 1);
}

// kFarAway doubles as "nothing found". A best distance still equal to it, including a measured 1e7
// or more, returns 0 and leaves dist untouched.
int CVectorArticle::fnGetDistance(CLpoint& p, double& dist, int recurse) {
    constexpr double kFarAway = 10000000.0;
    double best = kFarAway;
    double d = 0;
    if (CVectorItem* item = GetItem())
        if (item->fnGetDistance(p, d))
            best = std::min(best, d);
    if (recurse)
        for (CTree* t = m_pFirstChild; t; t = t->GetRsibling())
            if (auto* va = DynamicDowncast<CVectorArticle>(t))
                if (va->fnGetDistance(p, d, recurse))
                    best = std::min(best, d);
    if (best == kFarAway)
        return 0;
    dist = best;
    return 1;
}

// Each value comes from FnDrawValue with the default shown. For example, a stored line thickness
// of 3 gives 2, and an unset one (default 1) gives 0.
void CVectorArticle::GetVectorProperties(CVectorArticle* a, VECTOR_PROPERTIES_TYPE* props) {
    if (!a || !props)
        return;
    a->GetPaletteIndex(props->nLinePaletteIndex);
    props->nLineStyle = FnDrawValue(a, FnDrawName(kLineStyle), 0);
    props->nLinePenStyle = PenStyleOf(props->nLineStyle);
    props->nFillOn = FnDrawValue(a, FnDrawName(kFillOn), 0);
    props->nFillColour = FnDrawValue(a, FnDrawName(kFillColour), 1);
    // Thicknesses are stored one higher than drawn; INT_MIN is kept from wrapping.
    props->nLineThickness =
        std::max(FnDrawValue(a, FnDrawName(kLineThickness), 1), INT32_MIN + 1) - 1;
    props->nDoNotPrint = FnDrawValue(a, FnDrawName(kDoNotPrint), 0);
    props->nDashOn = FnDrawValue(a, FnDrawName(kDashOn), 0);
    props->nDashLineStyle = FnDrawValue(a, FnDrawName(kDashLineStyle), 0);
    props->nDashPenStyle = PenStyleOf(props->nDashLineStyle);
    props->nDashLineThickness =
        std::max(FnDrawValue(a, FnDrawName(kDashLineThickness), 1), INT32_MIN + 1) - 1;
    props->nDashMarkLength = FnDrawValue(a, FnDrawName(kDashMarkLength), 1000);
    props->nDashSpaceLength = FnDrawValue(a, FnDrawName(kDashSpaceLength), 1000);
    props->nDashContinuousMode = FnDrawValue(a, FnDrawName(kDashContinuousMode), 1);
}

// A traversal callback that flags each non-negative line index of a vector article by growing the
// int array to reach it. It returns 0 for every node.
int CVectorArticle::CalcColourUsage(CTree* node, void* used) {
    auto* va = DynamicDowncast<CVectorArticle>(node);
    auto* array = static_cast<CArray<int, int>*>(used);
    if (va && array && va->PaletteIndex() >= 0)
        array->SetAtGrow(va->PaletteIndex(), 1);
    return 0;
}

// A traversal callback that counts vector articles per line index, skipping those with
// kNoActiveDataBit set. Negative indices are counted too.
int CVectorArticle::GetUsedColour(CTree* node, void* map) {
    auto* va = DynamicDowncast<CVectorArticle>(node);
    auto* counts = static_cast<CStyleUseMap*>(map);
    if (va && counts && !va->GetProperty(CArticle::kNoActiveDataBit))
        ++(*counts)[va->PaletteIndex()];
    return 0;
}

// Storing and copying ---------------------------------------------------------------------------

void CVectorArticle::Serialize(CArchive& ar) {
    CArticle::Serialize(ar);
    // The record archive wraps the same archive after the base class has written or read its part,
    // so the field order follows the base data.
    CRecArchive rec(ar);
    if (ar.IsStoring()) {
        rec.StoreField(kRecLineIndex, int32_t(m_nLinePaletteIndex));
        rec.StoreField(kRecFillIndex, int32_t(m_nFillPaletteIndex));
        rec.StoreField(kRecVersion, kRecordVersion);
        rec.StoreField(kRecPenWidth, int32_t(m_nPenWidth));
        // The end record closes the field list, which the loading loop below reads until
        // LoadFieldID fails.
        rec.StoreEndRec();
        return;
    }
    WORD id;
    DWORD len;
    // Fields may come in any order. A known field whose fixed load fails leaves its member
    // unchanged, and unknown ids, including the version, are skipped by their length.
    while (rec.LoadFieldID(id, len)) {
        int32_t value;
        switch (id) {
        case kRecLineIndex:
            if (record_fields::LoadFixed(rec, len, value))
                m_nLinePaletteIndex = value;
            break;
        case kRecFillIndex:
            if (record_fields::LoadFixed(rec, len, value))
                m_nFillPaletteIndex = value;
            break;
        case kRecPenWidth:
            if (record_fields::LoadFixed(rec, len, value))
                m_nPenWidth = value;
            break;
        default:
            rec.SkipField(len);
            break;
        }
    }
}

CObject* CVectorArticle::CopyObject(CObject* target) {
    // A null target gets a new article. A target of another class gets only the base copy, without
    // indices or pen width.
    CVectorArticle* to = target ? DynamicDowncast<CVectorArticle>(target) : new CVectorArticle;
    if (!to)
        return CArticle::CopyObject(target);
    CArticle::CopyObject(to);
    to->SetPaletteIndex(m_nLinePaletteIndex);
    to->SetFillPaletteIndex(m_nFillPaletteIndex);
    to->m_nPenWidth = m_nPenWidth;
    return to;
}

// Texts -----------------------------------------------------------------------------------------

CString CVectorArticle::InfoStr(unsigned int flags) {
    // Appends to the base class's info text. The count comes from the vector item, or 0 when the
    // item is of another class.
    CArticle::InfoStr(flags);
    CString& s = GetInfoStr();
    if (CItem* item = CArticle::GetItem()) {
        CVectorItem* vi = GetItem();
        CString cls(item->GetRuntimeClass()->m_lpszClassName);
        s.AppendFormat(L"Col:%d Item:%s Cnt:%d ", m_nLinePaletteIndex, cls.GetString(),
                       vi ? vi->ElementCount() : 0);
    } else {
        s.AppendFormat(L"Col:%d Item:NULL ", m_nLinePaletteIndex);
    }
    return s;
}

int CVectorArticle::GetInfo(CString& kind, CString& count, CString& extra) {
    kind = VectorLoadString(IDS_VECTOR_OBJECT);
    CVectorItem* item = GetItem();
    count.Format(L"%d", item ? item->ElementCount() : 0);
    extra.Empty();
    return 1;
}

void CVectorArticle::fnGetInventoryDescription(CString& out, bool) {
    CWindow e = Extents(0);
    int colour = 0;
    GetLineColourIndex(colour);
    out = VectorLoadString(IDS_VECTOR_SHAPE);
    out += L" : ";
    out += GetName();
    out += L" : ";
    // Extents are scaled by 0.001 to print as mm, so a width of 25000 shows as 25.00.
    out.AppendFormat(L"%2.2f x %2.2f mm : ", (double(e.x2) - e.x1) * 0.001,
                     (double(e.y2) - e.y1) * 0.001);
    out.AppendFormat(L"Col=%d\r\r\n", colour);
}

int CVectorArticle::GetDefaultToolId() {
    if (CVectorItem* item = GetItem())
        return item->GetDefaultToolId();
    // With no vector item, the tool id falls back to the item class's default.
    return CVectorItem::kDefaultToolId;
}

int CVectorArticle::fnGetRightClickMenu() {
    return s_nRightClickMenu;
}

int CVectorArticle::IsCVectorArticleInner(bool exact) const {
    // When exact is set, only an object whose runtime class is CVectorArticle itself answers 1;
    // otherwise every object answers 1.
    return exact ? (GetRuntimeClass() == RUNTIME_CLASS(CVectorArticle) ? 1 : 0) : 1;
}

// Style indices -----------------------------------------------------------------------------------

int CVectorArticle::PaletteIndex() {
    return m_nLinePaletteIndex;
}
int CVectorArticle::GetPaletteIndex(int& out) {
    out = m_nLinePaletteIndex;
    return 1;
}
int CVectorArticle::SetPaletteIndex(int index) {
    m_nLinePaletteIndex = index;
    return 1;
}
int CVectorArticle::FillPaletteIndex() {
    return m_nFillPaletteIndex;
}
int CVectorArticle::GetFillPaletteIndex(int& out) {
    out = m_nFillPaletteIndex;
    return 1;
}
int CVectorArticle::SetFillPaletteIndex(int index) {
    m_nFillPaletteIndex = index;
    return 1;
}

// Colours -----------------------------------------------------------------------------------------

int CVectorArticle::GetLineColourIndex(int& out) {
    // Success maps the line index through the page's style table to a palette entry. Otherwise,
    // out keeps the raw index (or 0 without a page) and the call returns 0.
    out = 0;
    CJoxPage* page = GetDocument();
    if (!page)
        return 0;
    const int i = PaletteIndex();
    if (i >= 0)
        if (CVectorStyle* style = fnGetVectorStylePB(page)->fnMap2VectorStyle(i)) {
            out = style->fnGetColPalIdx();
            return 1;
        }
    out = i;
    return 0;
}

int CVectorArticle::SetLineColourIndex(int entry) {
    CVectorStylePB* table = fnGetVectorStylePB(GetDocument());
    const int i = PaletteIndex();
    // Changes the palette entry of the shared style, so every article using that style changes
    // colour.
    if (!table || i < 0)
        return 0;
    CVectorStyle* style = table->fnMap2VectorStyle(i);
    if (!style)
        return 0;
    style->fnSetColPalIdx(entry);
    return 1;
}

namespace {

// The page palette's colour of entry, or false when the entry cannot be read.
bool PaletteColour(CJoxPage* page, int entry, COLORREF& rgb) {
    // Fails for a null page, a missing palette or a negative entry, leaving rgb untouched.
    CColourPalette* palette = page ? page->GetColourPalette(true, eColourPaletteDefault) : nullptr;
    if (!palette || entry < 0)
        return false;
    rgb = palette->GetColour(entry);
    return true;
}

} // namespace

int CVectorArticle::GetLineColour(COLORREF& rgb) {
    // An item with kNotDrawnBit set takes its line colour from the fill colour.
    if (m_pItem && m_pItem->GetProperty(CItem::kNotDrawnBit))
        return GetFillColour(rgb);
    int entry;
    if (GetLineColourIndex(entry) && PaletteColour(GetDocument(), entry, rgb))
        return 1;
    rgb = 0;
    return 0;
}

int CVectorArticle::GetShadeColour(COLORREF& rgb) {
    int entry;
    CJoxPage* page = GetDocument();
    // GetLineColourIndex fails without a page, so the page is non-null past this test.
    if (GetLineColourIndex(entry) && entry >= 0)
        if (CColourPalette* palette = page->GetColourPalette(true, eColourPaletteDefault)) {
            rgb = palette->GetShadeColour(entry);
            return 1;
        }
    rgb = 0;
    return 0;
}

int CVectorArticle::GetFillColour(COLORREF& rgb) {
    rgb = 0;
    CJoxPage* page = GetDocument();
    if (!page)
        return 0;
    if (g_usePastelFill < 0)
        g_usePastelFill = QvGetAppParam(L"Use Pastel Fill", 1) ? 1 : 0;
    // The pastel flag chooses the fill index; without it, the line index is used for the fill as
    // well.
    const int index = g_usePastelFill ? FillPaletteIndex() : PaletteIndex();
    // Any negative index means no style of its own (only -1 is written).
    if (index < 0) {
        int entry;
        if (!GetLineColourIndex(entry) || entry < 0)
            return 0;
        CColourPalette* palette = page->GetColourPalette(true, eColourPaletteDefault);
        rgb = palette->GetPastelColour(entry);
        return 1;
    }
    CVectorStyle* style = fnGetVectorStylePB(page)->fnMap2VectorStyle(index);
    if (!style || !PaletteColour(page, style->fnGetColPalIdx(), rgb))
        return 0;
    return 1;
}

namespace {

// The style of colour rgb in the page's table, made when no style has it.
int StyleOfColour(CJoxPage* page, COLORREF rgb) {
    // Finds the first palette entry equal to rgb, or adds one. It then finds the first style using
    // that entry, or adds a style, and returns the style's index.
    CVectorStylePB* table = CVectorArticle::fnGetVectorStylePB(page);
    CColourPalette* palette = page->GetColourPalette(true, eColourPaletteDefault);
    int entry = -1;
    for (int i = 0; i < palette->ColourCount() && entry < 0; ++i)
        if (palette->GetRGBColour(i) == rgb)
            entry = i;
    if (entry < 0)
        entry = palette->AddColour(rgb);
    for (int s = 0; s < table->fnGetSize(); ++s)
        if (CVectorStyle* style = table->fnMap2VectorStyle(s))
            if (style->fnGetColPalIdx() == entry)
                return s;
    return table->fnAdd(new CVectorStyle(entry));
}

} // namespace

int CVectorArticle::SetLineColour(COLORREF rgb, int& style) {
    CJoxPage* page = GetDocument();
    if (!page)
        return 0;
    // The style may be shared with other articles; only this article's line index changes.
    style = StyleOfColour(page, rgb);
    SetPaletteIndex(style);
    return 1;
}

int CVectorArticle::SetFillColour(COLORREF rgb, int& style) {
    CJoxPage* page = GetDocument();
    if (!page)
        return 0;
    style = StyleOfColour(page, rgb);
    SetFillPaletteIndex(style);
    return 1;
}

// These four setters and getters report 0 and leave their argument untouched.
int CVectorArticle::GetLineStyle(int&) {
    return 0;
}
int CVectorArticle::SetLineStyle(int) {
    return 0;
}
int CVectorArticle::GetFillColourIndex(int&) {
    return 0;
}
int CVectorArticle::SetFillColourIndex(int) {
    return 0;
}
int CVectorArticle::fnCanInsertXformLines() {
    return 1;
}
int CVectorArticle::fnCanInsertXformArcs() {
    return 1;
}

int CVectorArticle::fnMoveStart() {
    // The parent is notified only when the item allows the move, the first control point really
    // changed, and the parent is a vector article.
    CVectorItem* item = GetItem();
    if (!item || !item->fnCanMoveItemStart())
        return 0;
    const CDb before = item->VectDb(0);
    item->fnDoMoveItemStart();
    const CDb after = item->VectDb(0);
    if (before == after)
        return 0;
    auto* parent = DynamicDowncast<CVectorArticle>(m_pParent);
    if (!parent)
        return 0;
    parent->fnNotifyStartMoved();
    return 1;
}

CVectorArticle* CVectorArticle::fnNotifyStartMoved() {
    return nullptr;
}
void* CVectorArticle::PtModeAssignNewCallback() const {
    return nullptr;
}
void* CVectorArticle::PtModeDrawCallback() const {
    return nullptr;
}

// Merging -----------------------------------------------------------------------------------------

namespace {

CVectorStylePB* SourceTable(CParamBlkArray& blocks) {
    // Searches the pasted blocks by id from start. When a block under that id is not a style
    // table, start is set to its position so the loop's increment searches past it.
    for (int start = 0;; ++start) {
        CParamBlk* b = FindThisParam(blocks, CParamBlk::kVectorStyleId, start);
        if (!b)
            return nullptr;
        if (auto* table = DynamicDowncast<CVectorStylePB>(b))
            return table;
        // A foreign block under the same id: look further.
        for (INT_PTR i = start; i < blocks.GetSize(); ++i)
            if (blocks.GetAt(i) == b)
                start = int(i);
    }
}

// The page's first style table, without making one.
CVectorStylePB* PageTable(CJoxPage* page) {
    // Unlike fnGetVectorStylePB, this finds an existing table and never adds one.
    for (int i = 0; page && i < page->ParamCount(); ++i)
        if (CParamBlk* b = page->GetParam(i); b && b->Id() == CParamBlk::kVectorStyleId)
            if (auto* table = DynamicDowncast<CVectorStylePB>(b))
                return table;
    return nullptr;
}

// The source style's colour: through its own palette when one is attached.
COLORREF SourceColour(CVectorStylePB* source, int index) {
    // Reads the style through the table's own palette, falling back to the default palette of the
    // table's page. A negative index, a missing style or a missing palette gives 0.
    if (index < 0)
        return 0;
    CVectorStyle* style = source->fnMap2VectorStyle(index);
    if (!style)
        return 0;
    CColourPalette* palette = source->fnGetVectStyleColourPalette();
    if (!palette) {
        if (CJoxPage* page = source->GetDocument())
            palette = page->GetColourPalette(false, eColourPaletteDefault);
    }
    const int entry = style->fnGetColPalIdx();
    return palette && entry >= 0 ? palette->GetColour(entry) : 0;
}

} // namespace

void CVectorArticle::MergeAdjust(CParamBlkArray& blocks) {
    CJoxPage* page = GetDocument();
    CVectorStylePB* dest = PageTable(page);
    CVectorStylePB* source = SourceTable(blocks);
    if (!dest || !source)
        return;
    const int i = PaletteIndex();
    int index;
    // The parameter, which defaults to 1, chooses matching by colour. A value of 0 merges the
    // source style itself, while a negative index stays as it is.
    if (QvGetSetAppParam(L"Paste RGB Vector Colours", 1) == 0) {
        index = i >= 0 ? dest->fnMergeVectorStyle(source, i) : i;
    } else {
        const COLORREF rgb = SourceColour(source, i);
        index = dest->fnFindNearestEntry(rgb);
        // An empty destination table has no nearest style: the colour gets one of its own.
        if (index < 0)
            index = dest->fnMergeColour(rgb);
    }
    // The resulting index is applied to the whole subtree, including the draw line of every vector
    // item in it.
    SetTreeColour(index);
}

int CVectorArticle::MergeAdjustRGBColour(CJoxPage* page, CParamBlkArray& blocks) {
    CVectorStylePB* dest = PageTable(page);
    CVectorStylePB* source = SourceTable(blocks);
    if (!dest || !source)
        return -1;
    const COLORREF rgb = SourceColour(source, PaletteIndex());
    int distance = 0;
    const int near = dest->fnFindNearestEntry(rgb, distance);
    int result = dest->fnFindUnusedEntry(page);
    // A near style within distance 10 wins over the unused one only when its index is lower. For
    // example, near 3 at distance 4 against unused 7 gives 3, while near 8 against unused 2 gives
    // 2.
    if (near >= 0 && distance < 10 && (result < 0 || near < result))
        result = near;
    // Every style is in use: the colour gets a style of its own.
    if (result < 0) {
        int made = -1;
        if (!dest->fnNewVectorStyle(rgb, made))
            made = dest->fnAdd(new CVectorStyle(0));
        result = made;
    }
    // The chosen style takes the source colour and the reserved flag. Only this article's line
    // index is set, not its subtree's.
    dest->fnSetVectStyleColour(result, rgb);
    dest->fnSetRTFlag(result, CVectorStyle::kRTFlagReserved);
    m_nLinePaletteIndex = result;
    return result;
}
