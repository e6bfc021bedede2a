/*
 * Implements the article node. The constructor takes an identifier from a process-wide counter.
 * The parts few articles use (name, time, data stamp, orientation, transform effects, info string)
 * live in a rare part, and setters create it only when they would store a non-default value.
 * Lookups climb parent links, while searches and bulk property changes walk the subtree through
 * the article_walk helpers. Copying carries the item, extents, properties and most of the rare
 * part into a target article. Serialize writes the tree part first and then a record group, which
 * LoadGroup reads back one field at a time.
 */
#include "pivora/article.h"

#include "pivora/document/article_fold.h"
#include "pivora/document/article_rare.h"
#include "pivora/document/article_walk.h"
#include "pivora/framework/rand_number.h"
#include "pivora/mat2d.h"
#include "pivora/rec_archive.h"
#include "pivora/record_fields.h"
#include "pivora/tx_effect.h"
#include "platform/core/archive.h"
#include "platform/core/array_archive.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

IMPLEMENT_SERIAL(CArticle, CTree, 0)

LONG CArticle::m_ID_count = 0;
int CArticle::m_nRightClickMenu = 0;

namespace {

using article_walk::ForEachDescendant;
using article_walk::PreorderNext;
using article_walk::SkipSubtree;

// Null when t is null, is not an article, or is not of the given class. With a null class any
// article matches, which is how the walks treat a null class as CArticle.
CArticle* Matching(CTree* t, const CRuntimeClass* c) {
    if (!t || !t->IsKindOf(RUNTIME_CLASS(CArticle)))
        return nullptr;
    if (c && !t->IsKindOf(c))
        return nullptr;
    return static_cast<CArticle*>(t);
}

// Seeds the identifier counter: the product of two draws from 0 to 9999.
LONG DrawSeed() {
    // With draws of at most 9999 the product is at most 99,980,001, which fits a 32-bit LONG. A
    // zero draw gives a seed of 0.
    LONG a = get_rand_number(0, 10000);
    LONG b = get_rand_number(0, 10000);
    return a * b;
}

} // namespace

// Hands out the counter and then advances it, seeding it first whenever it is 0. Example: a seed
// of 0 gives this article ID 0 and leaves the counter at 1. After 0xFFFFFFFF the counter wraps to
// 0, so the next call seeds it again.
LONG CArticle::NewID() {
    if (m_ID_count == 0)
        m_ID_count = DrawSeed();
    LONG id = m_ID_count;
    // Wraps like the 32-bit counter it is, without signed overflow.
    m_ID_count = LONG(uint32_t(m_ID_count) + 1u);
    return id;
}

// Every new article advances the shared counter, even one whose identifier a load then overwrites
// from its kRecID record.
CArticle::CArticle() : m_ID(NewID()) {}

CArticle::~CArticle() {
    // Only the article deleted first still has a parent: its children are unlinked by the
    // tree before they go, so a large subtree is not re-marked once per node.
    if (auto* parent = DynamicDowncast<CArticle>(m_pParent))
        parent->InvExtents(1);
    // The item is owned. Transform effects are removed before the rare part holding their array is
    // reset.
    delete m_pItem;
    m_pItem = nullptr;
    RemoveAllTxEffects();
    m_pRare.reset();
    m_pSharedEffects.reset();
}

// Creates the rare part on demand. Callers that would store only defaults check m_pRare first, so
// an article with nothing rare keeps no allocation.
CArticle::Rare& CArticle::RareMade() {
    if (!m_pRare)
        m_pRare = std::make_unique<Rare>();
    return *m_pRare;
}

// Called after a copy, which may have left only defaults in the rare part.
void CArticle::DropIdleRare() {
    if (m_pRare && m_pRare->HoldsNothing(m_bDefaultName))
        m_pRare.reset();
}

// A shared empty array, so TxEffects can return a reference without making a rare part.
const CTxEffectArray& CArticle::NoTxEffects() {
    static const CTxEffectArray none;
    return none;
}

const CTxEffectArray& CArticle::TxEffects() const {
    return m_pRare ? m_pRare->txEffects : NoTxEffects();
}

CArticle::ChildFold* CArticle::Fold() const {
    return m_pRare ? m_pRare->fold.get() : nullptr;
}

const CTime& CArticle::GetTime() const {
    static const CTime none;
    return m_pRare ? m_pRare->time : none;
}

// A zero time makes no rare part. Once the part exists every value, zero included, is written, so
// that a reset takes effect.
void CArticle::SetTime(const CTime& t) {
    if (m_pRare || t.GetTime() != 0)
        RareMade().time = t;
}

int CArticle::fnGetRefCount() const {
    return m_pRare ? m_pRare->refCount : 0;
}

// Same rule as SetTime: a zero count is stored only when the rare part already exists.
void CArticle::fnSetRefCount(int n) {
    if (m_pRare || n != 0)
        RareMade().refCount = n;
}

// When m_bDefaultName is set, the shared "No Name" string is returned and m_pRare may be null.
// When it is clear, SetName has made the rare part.
const CString& CArticle::GetName() const {
    static const CString noName(kNoName);
    return m_bDefaultName ? noName : m_pRare->name;
}

void CArticle::SetName(const CString& name) {
    // Setting the literal "No Name" restores the default flag and empties any stored name, so a
    // name equal to the default never makes a rare part.
    m_bDefaultName = name == kNoName;
    if (m_bDefaultName) {
        if (m_pRare)
            m_pRare->name.Empty();
    } else {
        RareMade().name = name;
    }
}

// As the copying form, but the text is moved into the rare part.
void CArticle::SetName(CString&& name) {
    m_bDefaultName = name == kNoName;
    if (m_bDefaultName) {
        if (m_pRare)
            m_pRare->name.Empty();
    } else {
        RareMade().name = std::move(name);
    }
}

// Identity and tree -------------------------------------------------------------------------

CJoxPage* CArticle::GetDocument() {
    if (m_pDocument)
        return m_pDocument;
    // Climbs parents until one with a page is found, then writes that page into every article
    // passed on the way, this one included. Example: for this → A → B where B holds the page, the
    // path is {this, A} and both get B's page. When no ancestor has a page nothing is cached and
    // null is returned.
    std::vector<CArticle*> path{this};
    CJoxPage* page = nullptr;
    for (CArticle* a = DynamicDowncast<CArticle>(m_pParent); a;
         a = DynamicDowncast<CArticle>(a->m_pParent)) {
        if (a->m_pDocument) {
            page = a->m_pDocument;
            break;
        }
        path.push_back(a);
    }
    if (page)
        for (CArticle* a : path)
            a->m_pDocument = page;
    return page;
}

// Climbs the same way but caches nothing.
CJoxPage* CArticle::GetDocument() const {
    for (const CArticle* a = this; a; a = DynamicDowncast<CArticle>(a->m_pParent))
        if (a->m_pDocument)
            return a->m_pDocument;
    return nullptr;
}

void CArticle::Detach() {
    // The parent's extents are invalidated while it is still linked.
    if (auto* parent = DynamicDowncast<CArticle>(m_pParent))
        parent->InvExtents(1);
    CTree::Detach();
    // After unlinking, the subtree drops its cached page, since the page came from the tree it has
    // left.
    m_pDocument = nullptr;
    ForEachDescendant(this, [](CArticle* a) { a->m_pDocument = nullptr; });
}

// The ancestor just below the root on this article's path. That is this article when it is the
// root's direct child, and null for a root. The cast gives null when that node is not an article.
CArticle* CArticle::TopArticle() {
    if (!m_pParent)
        return nullptr;
    CTree* t = this;
    while (t->GetParent()->GetParent())
        t = t->GetParent();
    return DynamicDowncast<CArticle>(t);
}

CArticle* CArticle::FindID(LONG id) {
    if (m_ID == id)
        return this;
    // Walks the subtree with PreorderNext bounded by this, so when identifiers repeat, the
    // earliest in walk order wins.
    for (CTree* t = m_pFirstChild; t; t = PreorderNext(t, this))
        if (auto* a = DynamicDowncast<CArticle>(t); a && a->m_ID == id)
            return a;
    return nullptr;
}

CArticle* CArticle::First(const CRuntimeClass* c, int self) {
    // self decides whether this article itself may be the answer.
    if (self)
        if (CArticle* a = Matching(this, c))
            return a;
    for (CTree* t = m_pFirstChild; t; t = PreorderNext(t, this))
        if (CArticle* a = Matching(t, c))
            return a;
    return nullptr;
}

CArticle* CArticle::Next(const CRuntimeClass* c, int self, int down) {
    if (self && down)
        if (CArticle* a = Matching(this, c))
            return a;
    // Unlike First, the walk has no bound (null root), so it goes on past this subtree into the
    // rest of the tree. With down = 0 the own subtree is skipped and self is ignored.
    CTree* t = down ? PreorderNext(this, nullptr) : SkipSubtree(this, nullptr);
    for (; t; t = PreorderNext(t, nullptr))
        if (CArticle* a = Matching(t, c))
            return a;
    return nullptr;
}

CArticle* CArticle::Last(const CRuntimeClass* c, int self) {
    // Each match overwrites the last one, so the answer is the last in walk order. This article is
    // returned only when self is set and nothing below it matches.
    CArticle* last = self ? Matching(this, c) : nullptr;
    for (CTree* t = m_pFirstChild; t; t = PreorderNext(t, this))
        if (CArticle* a = Matching(t, c))
            last = a;
    return last;
}

// Searches backward, level by level. At each level it tries the left siblings, nearest first, each
// through Last with itself included, then moves to the parent. From the second level on the node
// itself is tested too (includeSelf becomes true). Non-article siblings are passed over.
CArticle* CArticle::Previous(const CRuntimeClass* c, int self) {
    CTree* node = this;
    bool includeSelf = self != 0;
    while (node) {
        if (includeSelf)
            if (CArticle* a = Matching(node, c))
                return a;
        for (CTree* l = node->GetLsibling(); l; l = l->GetLsibling()) {
            CArticle* la = DynamicDowncast<CArticle>(l);
            if (CArticle* found = la ? la->Last(c, 1) : nullptr)
                return found;
        }
        node = node->GetParent();
        includeSelf = true;
    }
    return nullptr;
}

CArticleList* CArticle::GetArticleList(CArticleList* list, int (*filter)(CObject*, void*),
                                       void* data) {
    // Appends without emptying the list. Only descendants are visited, not this article. A null
    // list gives null.
    if (!list)
        return nullptr;
    ForEachDescendant(this, [&](CArticle* a) {
        if (!filter || filter(a, data))
            list->AddTail(a);
    });
    return list;
}

CArticleList* CArticle::GetArticleList(CArticleList* list, const CRuntimeClass* c) {
    if (!list)
        return nullptr;
    ForEachDescendant(this, [&](CArticle* a) {
        if (!c || a->IsKindOf(c))
            list->AddTail(a);
    });
    return list;
}

// 1 as soon as IsChildOf holds for any listed article; 0 for an empty list.
int CArticle::IsArticleInList(CArticleList& list) {
    for (POSITION pos = list.GetHeadPosition(); pos;)
        if (IsChildOf(list.GetNext(pos)))
            return 1;
    return 0;
}

// Descends by first child, or moves to the right sibling when an article has neither child nor
// item, until an article with an item decides. A node on the way that is not an article, is a
// root, or is inactive or hidden gives false, as does running off the end of a row.
bool CArticle::IsArticleValidForSelection(CTree* t) {
    // The right-sibling fall-back walks the row in a loop.
    while (t) {
        CArticle* a = DynamicDowncast<CArticle>(t);
        if (!a || !a->m_pParent || a->IsInActive() || a->IsHidden())
            return false;
        if (a->m_pItem)
            return !a->m_pItem->IsInActive() && !a->m_pItem->IsHidden();
        t = a->m_pFirstChild ? a->m_pFirstChild : a->m_pRsibling;
    }
    return false;
}

void GoArticleList(CArticleList& list, int (*fn)(CArticle*, CItem*, void*), void* data,
                   POSITION pos) {
    // The callback's return value is the stop signal. A null element is passed on with a null
    // item.
    if (!fn)
        return;
    if (!pos)
        pos = list.GetHeadPosition();
    while (pos) {
        CArticle* a = list.GetNext(pos);
        if (!fn(a, a ? a->GetItem() : nullptr, data))
            return;
    }
}

int CArticle::IsCArticleInner(bool exact) const {
    // IsCArticle reaches this only after the dynamic cast succeeds, so a non-article gives 0
    // there.
    return exact ? GetRuntimeClass() == RUNTIME_CLASS(CArticle) : 1;
}

int CArticle::IsCVectorArticleInner(bool) const {
    return 0;
}

int IsCArticle(const CObject* o, bool exact) {
    const CArticle* a = DynamicDowncast<CArticle>(o);
    return a ? a->IsCArticleInner(exact) : 0;
}

int IsCVectorArticle(const CObject* o, bool exact) {
    const CArticle* a = DynamicDowncast<CArticle>(o);
    return a ? a->IsCVectorArticleInner(exact) : 0;
}

// Item, name, properties ---------------------------------------------------------------------

void CArticle::Item(CItem* item) {
    // Setting the current item again keeps it; any other old item is deleted. The new item is
    // given its owner.
    if (m_pItem && m_pItem != item)
        delete m_pItem;
    m_pItem = item;
    if (item)
        item->Article(this);
}

// Ownership passes to the caller, and the item's back link is cleared.
CItem* CArticle::DetachItem() {
    CItem* item = m_pItem;
    m_pItem = nullptr;
    if (item)
        item->Article(nullptr);
    return item;
}

int CArticle::IsEmptyWithoutChild() const {
    // True for an article without an item whose only child has no right sibling.
    return !m_pItem && m_pFirstChild && !m_pFirstChild->GetRsibling();
}

void CArticle::SetProperties(DWORD w, bool recurse) {
    // Overwrites the whole word. With recurse every descendant gets the same word, not a merge.
    m_dwProperties = w;
    if (recurse)
        ForEachDescendant(this, [w](CArticle* a) { a->m_dwProperties = w; });
}

void CArticle::SetProperty(DWORD bits, bool recurse) {
    m_dwProperties |= bits;
    if (recurse)
        ForEachDescendant(this, [bits](CArticle* a) { a->m_dwProperties |= bits; });
}

void CArticle::ClrProperty(DWORD bits, bool recurse) {
    m_dwProperties &= ~bits;
    if (recurse)
        ForEachDescendant(this, [bits](CArticle* a) { a->m_dwProperties &= ~bits; });
}

// Unlike the member forms, this changes the items of a and of every descendant, not the articles'
// own bits. inval also invalidates each touched item's extents. Articles without an item are
// skipped.
void CArticle::SetProperty(CArticle* a, DWORD bits, int inval) {
    if (!a)
        return;
    auto touch = [bits, inval](CArticle* x) {
        if (CItem* item = x->m_pItem) {
            item->SetProperty(bits);
            if (inval)
                item->InvExtents(1);
        }
    };
    touch(a);
    ForEachDescendant(a, touch);
}

void CArticle::ClrProperty(CArticle* a, DWORD bits, int inval) {
    if (!a)
        return;
    auto touch = [bits, inval](CArticle* x) {
        if (CItem* item = x->m_pItem) {
            item->ClrProperty(bits);
            if (inval)
                item->InvExtents(1);
        }
    };
    touch(a);
    ForEachDescendant(a, touch);
}

int CArticle::HasActiveData(CArticle* a) {
    if (!a)
        return 0;
    // 1 when a or any descendant lacks kNoActiveDataBit; a null article gives 0.
    if (!(a->m_dwProperties & kNoActiveDataBit))
        return 1;
    for (CTree* t = a->m_pFirstChild; t; t = PreorderNext(t, a))
        if (auto* d = DynamicDowncast<CArticle>(t); d && !(d->m_dwProperties & kNoActiveDataBit))
            return 1;
    return 0;
}

void CArticle::ActivateAll(CArticle* a, int on, int self) {
    if (!a)
        return;
    // on clears kDeactivatedBit and off sets it. self decides whether a itself changes;
    // descendants always do.
    auto apply = [on](CArticle* x) {
        if (on)
            x->m_dwProperties &= ~kDeactivatedBit;
        else
            x->m_dwProperties |= kDeactivatedBit;
    };
    if (self)
        apply(a);
    ForEachDescendant(a, apply);
}

int CArticle::CanXform(int bits) {
    // Any item or child article that refuses the bits gives 0, checked recursively row by row. An
    // article with no item and no children gives 1.
    if (m_pItem && !m_pItem->CanXform(bits))
        return 0;
    for (CTree* t = m_pFirstChild; t; t = t->GetRsibling())
        if (auto* a = DynamicDowncast<CArticle>(t); a && !a->CanXform(bits))
            return 0;
    return 1;
}

LONG CArticle::fnGetDataStamp(int deep) {
    // A non-zero own stamp wins. Otherwise, with deep, the children are asked in row order, each
    // recursively, and the first non-zero is taken. Example: own 0, first child 0 with a
    // grandchild stamped 7, gives 7.
    const LONG own = m_pRare ? m_pRare->dataStamp : 0;
    if (own != 0 || !deep)
        return own;
    for (CTree* t = m_pFirstChild; t; t = t->GetRsibling())
        if (auto* a = DynamicDowncast<CArticle>(t))
            if (LONG s = a->fnGetDataStamp(deep))
                return s;
    return 0;
}

void CArticle::fnSetDataStamp(LONG stamp, int deep) {
    // Zero is not stored on an article without a rare part. With deep the same stamp goes to every
    // descendant.
    auto set = [stamp](CArticle* a) {
        if (a->m_pRare || stamp != 0)
            a->RareMade().dataStamp = stamp;
    };
    set(this);
    if (deep)
        ForEachDescendant(this, set);
}

CString& CArticle::GetInfoStr() {
    // Makes the rare part and flags the string as made; CopyObject carries the flag along with the
    // text.
    Rare& rare = RareMade();
    rare.infoMade = true;
    return rare.info;
}

// Virtual operations with base behaviour -------------------------------------------------------

void CArticle::fnSetID(LONG id, CArticleIDMap*) {
    m_ID = id;
}

CArticle* CArticle::DeleteAdjust() {
    return this;
}

int CArticle::InsertMerge(CArticle* a, int) {
    // Base behaviour links a as the right sibling and gives 0 whatever the mode.
    InsertRsibling(a);
    return 0;
}

void CArticle::PreMergeAdjust(CJoxPage*, CParamBlkArray&) {}

void CArticle::MergeAdjust(CParamBlkArray&) {}

int CArticle::GetInfo(CString&, CString&, CString&) {
    return 0;
}

void CArticle::fnGetInventoryDescription(CString& out, bool) {
    out.Empty();
}

int CArticle::GetDefaultToolId() {
    return 0;
}

int CArticle::GetDisplayLevel() {
    return 100;
}

int CArticle::fnGetRightClickMenu() {
    // Outside a group, the class-wide default. A group answers the id its children share: the
    // first child's id must be non-zero and every later child must give the same, otherwise the
    // default is returned. A group without children falls through with common still 0.
    if (!(m_dwProperties & kGroupBit))
        return m_nRightClickMenu;
    int common = 0;
    bool first = true;
    for (CTree* t = m_pFirstChild; t; t = t->GetRsibling()) {
        auto* a = DynamicDowncast<CArticle>(t);
        int id = a ? a->fnGetRightClickMenu() : 0;
        if (first) {
            common = id;
            first = false;
        }
        if (id == 0 || id != common)
            return m_nRightClickMenu;
    }
    return common;
}

void CArticle::DoTransform(CMat2d& m, int recurse) {
    bool transformed = false;
    // The item is transformed only when it is not marked kNotTransformedBit and the matrix allows
    // its transform properties.
    if (m_pItem && !m_pItem->GetProperty(CItem::kNotTransformedBit) &&
        m.XformAllowed(m_pItem->GetXformProperties())) {
        m_pItem->DoTransform(m);
        InvExtents(1);
        transformed = true;
    }
    if (recurse)
        for (CTree* t = m_pFirstChild; t; t = t->GetRsibling())
            if (auto* a = DynamicDowncast<CArticle>(t))
                a->DoTransform(m, recurse);
    // The orientation mark moves only when this article's own item was transformed and a mark is
    // set (its ends differ).
    if (transformed && m_pRare && !(m_pRare->orientStart == m_pRare->orientEnd)) {
        m_pRare->orientStart = m * m_pRare->orientStart;
        m_pRare->orientEnd = m * m_pRare->orientEnd;
    }
}

// Orientation, diagnostics, links ----------------------------------------------------------------

int CArticle::fnGetOrientation(CLpoint& a, CLpoint& b) const {
    // Both ends are zero without a rare part. The result is 1 only when the ends differ; equal
    // ends mean no mark.
    a = m_pRare ? m_pRare->orientStart : CLpoint();
    b = m_pRare ? m_pRare->orientEnd : CLpoint();
    return a == b ? 0 : 1;
}

void CArticle::fnSetOrientation(CLpoint a, CLpoint b) {
    // Clearing the mark on an article without a rare part makes none.
    if (!m_pRare && a == CLpoint() && b == CLpoint())
        return;
    Rare& rare = RareMade();
    rare.orientStart = a;
    rare.orientEnd = b;
}

void CArticle::fnSetOrientation(int on) {
    CLpoint a, b;
    if (on) {
        // The mark runs from the centre of the extents to the right edge at mid-height. The sums
        // are taken in 64 bits so that large coordinates do not overflow. Example: x 0..100 and y
        // 0..40 give (50,20) to (100,20).
        CWindow e = Extents(0);
        LONG cy = LONG((int64_t(e.y1) + e.y2) / 2);
        a = CLpoint(LONG((int64_t(e.x1) + e.x2) / 2), cy);
        b = CLpoint(e.x2, cy);
    }
    fnSetOrientation(a, b);
    // Every descendant gets the same two points. With on = 0 all marks are cleared.
    ForEachDescendant(this, [a, b](CArticle* d) { d->fnSetOrientation(a, b); });
}

CString CArticle::InfoStr(unsigned int flags) {
    // Formats into the article's own info string, creating the rare part, and returns a copy. Flag
    // value 2 leaves out the extents text.
    CString& s = GetInfoStr();
    CString className(GetRuntimeClass()->m_lpszClassName);
    s.Format(L"%s [%p ID %ld]", className.GetString(), static_cast<void*>(this), long(m_ID));
    if (!(flags & 2)) {
        CWindow e = Extents(0);
        s.AppendFormat(L"Ext:ll(%ld,%ld) ur(%ld,%ld); W %ld x H %ld", long(e.x1), long(e.y1),
                       long(e.x2), long(e.y2), long(int64_t(e.x2) - e.x1),
                       long(int64_t(e.y2) - e.y1));
    }
    return s;
}

void CArticle::BuildLinks() {
    CTree::BuildLinks();
    // Once the tree links are rebuilt, the back link of each item, here and in every descendant,
    // is set again to its article.
    BuildItemLinks();
}

void CArticle::BuildItemLinks() {
    if (m_pItem)
        m_pItem->Article(this);
    ForEachDescendant(this, [](CArticle* a) {
        if (a->m_pItem)
            a->m_pItem->Article(a);
    });
}

// Deletion support ----------------------------------------------------------------------------

CArticle* CArticle::DeleteAdjustGetUnfixed(int clear) {
    // The first unfixed descendant in walk order, with its bit cleared when clear is set. Null
    // when this article is itself unfixed or nothing below it is.
    if (m_dwProperties & kUnfixedBit)
        return nullptr;
    for (CTree* t = m_pFirstChild; t; t = PreorderNext(t, this))
        if (auto* a = DynamicDowncast<CArticle>(t); a && (a->m_dwProperties & kUnfixedBit)) {
            if (clear)
                a->m_dwProperties &= ~kUnfixedBit;
            return a;
        }
    return nullptr;
}

void CArticle::DeleteAdjustUnfixed() {
    if (m_dwProperties & kUnfixedBit)
        return;
    // Searches again from the start each time, because Detach changes the subtree. Each unfixed
    // descendant becomes a right sibling of this article. Clearing its bit afterwards keeps the
    // next search from finding it again.
    while (CArticle* a = DeleteAdjustGetUnfixed(0)) {
        a->Detach();
        AddRsibling(a);
        a->m_dwProperties &= ~kUnfixedBit;
    }
}

int CArticle::fnHasUnfixedData() {
    // 1 when this article or any descendant carries kUnfixedBit.
    if (m_dwProperties & kUnfixedBit)
        return 1;
    for (CTree* t = m_pFirstChild; t; t = PreorderNext(t, this))
        if (auto* a = DynamicDowncast<CArticle>(t); a && (a->m_dwProperties & kUnfixedBit))
            return 1;
    return 0;
}

CArticle* CArticle::DeleteAdjustParent() {
    CArticle* a = this;
    for (;;) {
        auto* parent = DynamicDowncast<CArticle>(a->m_pParent);
        // Climbs while the article is its parent's only child and that parent is an article
        // without an item that is not a root. The result is the top of that chain.
        if (!parent || !parent->m_pParent || parent->m_pItem || a->m_pLsibling || a->m_pRsibling)
            return a;
        a = parent;
    }
}

// Copying -------------------------------------------------------------------------------------

CObject* CArticle::CopyObject(CObject* obj) {
    // A target that is not an article is returned unchanged; a null target makes a new article.
    CArticle* to = obj ? DynamicDowncast<CArticle>(obj) : new CArticle;
    if (!to)
        return obj;
    if (!m_pItem) {
        // A source without an item also deletes any item the target held.
        to->Item(nullptr);
    } else {
        CItem* target = to->m_pItem;
        // Copying into an item of another class would treat it as this item's class.
        if (target && target->GetRuntimeClass() != m_pItem->GetRuntimeClass()) {
            delete to->DetachItem();
            target = nullptr;
        }
        CItem* copy = DynamicDowncast<CItem>(m_pItem->CopyObject(target));
        if (!copy) {
            // The base item gives nothing for a null target: make one of the item's class.
            copy = DynamicDowncast<CItem>(m_pItem->GetRuntimeClass()->CreateObject());
            if (copy && !m_pItem->CopyObject(copy)) {
                delete copy;
                copy = nullptr;
            }
        }
        to->Item(copy);
    }
    // Extents are copied as they are, invalid mark included.
    to->m_bInvExtents = m_bInvExtents;
    to->m_Extents = m_Extents;
    to->m_FullExtents = m_FullExtents;
    // Extents set without a mark: a fold of them in a row is stale.
    if (auto* parent = DynamicDowncast<CArticle>(to->m_pParent); parent && parent->Fold())
        parent->Fold()->open = false;
    to->m_bDefaultName = m_bDefaultName;
    to->m_dwProperties = m_dwProperties;
    // The common list of named values is shared with the source, not copied.
    to->m_pSharedEffects = m_pSharedEffects;
    // The target's own transform effects go first, so copying into an existing article replaces
    // them.
    to->RemoveAllTxEffects();
    if (!m_pRare && !to->m_pRare)
        return to;
    // The rare part but the fold, the data stamp and the reference count: those stay the
    // target's own.
    const Rare none;
    // A source without a rare part supplies the defaults, clearing what the target had.
    const Rare& from = m_pRare ? *m_pRare : none;
    Rare& rare = to->RareMade();
    rare.name = from.name;
    rare.info = from.info;
    rare.infoMade = from.infoMade;
    rare.effects.RemoveAll();
    rare.effects.Append(from.effects);
    // Each effect is copied through CopyObject(nullptr). A copy that is not a CTxEffect is left
    // out.
    for (INT_PTR i = 0; i < from.txEffects.GetSize(); ++i)
        if (auto* e = DynamicDowncast<CTxEffect>(from.txEffects.GetAt(i)->CopyObject(nullptr)))
            rare.txEffects.Add(e);
    rare.orientStart = from.orientStart;
    rare.orientEnd = from.orientEnd;
    rare.time = from.time;
    // Gives up the target's rare part when the copy left it with nothing.
    to->DropIdleRare();
    return to;
}

// Storing and loading ----------------------------------------------------------------------------

void CArticle::Serialize(CArchive& ar) {
    // The tree fields come first in both directions, so loading follows the same order as storing.
    CTree::Serialize(ar);
    if (ar.IsLoading()) {
        LoadGroup(ar);
        return;
    }
    // Each field is its own record under its kRec id, closed by an end record. A default name is
    // written as "No Name".
    CRecArchive rec(ar);
    rec.StoreField(kRecItem, static_cast<const CObject*>(m_pItem));
    rec.StoreField(kRecName, GetName());
    rec.StoreField(kRecProperties, uint32_t(m_dwProperties));
    rec.StoreField(kRecID, uint32_t(m_ID));
    rec.StoreField(kRecTime, GetTime());
    DWORD pos = rec.StartStore(kRecTxEffects);
    StoreObArray(ar, TxEffects());
    rec.EndStore(pos);
    pos = rec.StartStore(kRecEffects);
    StoreStringArray(ar, std::as_const(*this).Effects());
    rec.EndStore(pos);
    // Only the own stamp (deep 0) is stored, not one found among the children.
    rec.StoreField(kRecDataStamp, uint32_t(fnGetDataStamp(0)));
    CLpoint start, end;
    fnGetOrientation(start, end);
    // The mark is stored as four 32-bit integers in raw bytes, start then end.
    const int32_t orient[4] = {start.x, start.y, end.x, end.y};
    rec.StoreRecord(kRecOrientation, reinterpret_cast<const BYTE*>(orient), sizeof orient);
    rec.StoreField(kRecRefCount, uint32_t(fnGetRefCount()));
    rec.StoreEndRec();
}

void CArticle::LoadGroup(CArchive& ar) {
    using record_fields::LoadFixed;
    using record_fields::LoadSized;
    CRecArchive rec(ar);
    // Each record arrives with its id and length. Unknown ids return false and are left to
    // ForEach.
    record_fields::ForEach(rec, [&](WORD id, DWORD len) {
        switch (id) {
        case kRecItem:
            // The loaded item replaces, and so deletes, any item the article held.
            LoadSized(rec, len, [&] { Item(rec.LoadObject<CItem>()); });
            return true;
        case kRecName:
            LoadSized(rec, len, [&] { SetName(ar.ReadString()); });
            return true;
        case kRecProperties:
            LoadFixed(rec, len, m_dwProperties);
            return true;
        case kRecID:
            // The stored identifier overwrites the one drawn at construction; the counter is not
            // changed back.
            LoadFixed(rec, len, m_ID);
            return true;
        case kRecTime: {
            uint32_t seconds = 0;
            // The time is stored as 32-bit seconds. A zero time makes no rare part, through
            // SetTime.
            if (LoadFixed(rec, len, seconds))
                SetTime(CTime(int64_t(seconds)));
            return true;
        }
        case kRecTxEffects:
            LoadSized(rec, len, [&] {
                CObArray loaded;
                LoadObArray(ar, loaded, RUNTIME_CLASS(CTxEffect));
                RemoveAllTxEffects();
                // A null reference in the chain is dropped: every effect is applied.
                for (INT_PTR i = 0; i < loaded.GetSize(); ++i)
                    if (CObject* e = loaded.GetAt(i))
                        RareMade().txEffects.Add(static_cast<CTxEffect*>(e));
            });
            return true;
        case kRecEffects:
            LoadSized(rec, len, [&] {
                // The stored string array, each string moved into place: a design holds a few
                // per article, and copying them cost as much as reading them.
                std::vector<CString> loaded;
                const DWORD_PTR count = ar.ReadCount(1);
                // The reserve is capped at 16, so a corrupt count cannot force a large allocation
                // before any string is read.
                loaded.reserve(std::min<DWORD_PTR>(count, 16));
                for (DWORD_PTR i = 0; i < count; ++i)
                    loaded.push_back(ar.ReadString());
                // Any list shared before is dropped. An empty stored array on an article without a
                // rare part leaves it without one.
                m_pSharedEffects.reset();
                if (loaded.empty() && !m_pRare)
                    return;
                CStringArray& own = RareMade().effects;
                own.RemoveAll();
                own.SetSize(INT_PTR(loaded.size()));
                for (size_t i = 0; i < loaded.size(); ++i)
                    own[INT_PTR(i)] = std::move(loaded[i]);
                // A saved import repeats the same few entries on every path: held once.
                ShareEffects();
            });
            return true;
        case kRecDataStamp:
            if (LONG stamp = 0; LoadFixed(rec, len, stamp))
                fnSetDataStamp(stamp, 0);
            return true;
        case kRecOrientation: {
            int32_t orient[4];
            if (LoadFixed(rec, len, orient))
                fnSetOrientation(CLpoint(orient[0], orient[1]), CLpoint(orient[2], orient[3]));
            return true;
        }
        case kRecRefCount:
            if (int count = 0; LoadFixed(rec, len, count))
                fnSetRefCount(count);
            return true;
        default:
            return false;
        }
    });
}
