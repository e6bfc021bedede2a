// Lists of named values held once for many articles, and the default name held by none: each
// article still reads and writes its own.
#include "pivora/article.h"
#include "pivora/tx_effect.h"

#include "archive_round_trip.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Returns the list by reference, so comparing addresses tells whether two articles hold one list.
const CStringArray& Held(const CArticle& a) {
    return a.Effects();
}

} // namespace

TEST(ArticleSharedValues, EqualListsAreHeldOnceAndAWriteChangesOnlyItsArticle) {
    CArticle a, b, c;
    for (CArticle* x : {&a, &b}) {
        x->fnSaveValue(L".Line Width", 1, 0);
        x->fnSaveString(L".Pen", L"Red", 0);
    }
    // Two articles that saved the same entries end up holding the same list object.
    EXPECT_EQ(&Held(a), &Held(b));

    // Written in place, as an importer fills a new article's list: shared once it is marked.
    CStringArray& own = c.Effects();
    own.SetSize(2);
    own[0] = L"1.Line Width";
    own[1] = L"Red.Pen";
    c.InvExtents(1);
    // c's entries match a's exactly, so after the mark c holds a's list.
    EXPECT_EQ(&Held(c), &Held(a));

    struct Write {
        const char* what;
        void (*write)(CArticle&);
    };
    // Each kind of write is applied to a fresh copy that starts out holding a's list. Afterwards
    // only the copy reads 2, and the untouched ".Pen" entry survives the write.
    const Write writes[] = {
        {"saved value", [](CArticle& x) { x.fnSaveValue(L".Line Width", 2, 0); }},
        {"set effect", [](CArticle& x) { x.SetEffect(L"2", L".Line Width", 0); }},
        {"written in place", [](CArticle& x) { x.Effects()[0] = L"2.Line Width"; }},
        {"renamed", [](CArticle& x) { x.fnRenameEffect(L"Line Width", L"1", L"2"); }},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.what);
        // CopyObject with a null target allocates the copy; the unique_ptr owns it.
        std::unique_ptr<CArticle> x(static_cast<CArticle*>(a.CopyObject(nullptr)));
        EXPECT_EQ(&Held(*x), &Held(a));
        w.write(*x);
        EXPECT_EQ(x->fnGetValue(L".Line Width", 0), 2);
        EXPECT_EQ(a.fnGetValue(L".Line Width", 0), 1);
        EXPECT_EQ(b.fnGetValue(L".Line Width", 0), 1);
        CString pen;
        x->fnGetString(L".Pen", pen);
        EXPECT_EQ(pen, CString(L"Red"));
    }
    // Clearing a's entries leaves b holding the two shared entries.
    a.RemoveAllEffects();
    EXPECT_EQ(Held(a).GetSize(), 0);
    EXPECT_EQ(Held(b).GetSize(), 2);
}

TEST(ArticleSharedValues, TheDefaultNameIsReadAndCopiedLikeAnyOther) {
    CArticle a;
    // A new article reads the default name; an empty name is a distinct value, not the default.
    EXPECT_EQ(a.GetName(), CString(CArticle::kNoName));
    a.SetName(L"");
    EXPECT_EQ(a.GetName(), CString(L""));
    a.SetName(L"Frame");
    std::unique_ptr<CArticle> copy(static_cast<CArticle*>(a.CopyObject(nullptr)));
    EXPECT_EQ(copy->GetName(), CString(L"Frame"));
    copy->SetName(CArticle::kNoName);
    EXPECT_EQ(copy->GetName(), CString(CArticle::kNoName));
    EXPECT_EQ(a.GetName(), CString(L"Frame"));
}

TEST(ArticleSharedValues, SharingAListKeepsTheArticlesOtherRareParts) {
    CArticle a;
    a.SetName(L"");
    a.fnSetOrientation(CLpoint(1, 2), CLpoint(3, 4));
    a.AddTxEffect(new CTxEffect);
    a.SetTime(CTime(int64_t(1000)));
    a.fnSetRefCount(3);
    a.fnSaveValue(L".Line Width", 1, 0);
    a.Effects()[0] = L"2.Line Width";
    // The in-place write followed by the mark shares the list; the checks below show the name,
    // orientation, effect, time and value all survive.
    a.InvExtents(1);
    EXPECT_EQ(a.GetName(), CString(L""));
    CLpoint start, end;
    EXPECT_EQ(a.fnGetOrientation(start, end), 1);
    EXPECT_EQ(end, CLpoint(3, 4));
    EXPECT_EQ(a.TxEffectCount(), 1);
    EXPECT_EQ(a.fnGetValue(L".Line Width", 0), 2);
    EXPECT_EQ(a.GetTime().GetTime(), 1000);

    // A copy of an article without any of them takes them all away, but for the count of
    // references, which is never copied.
    CArticle plain;
    // Copies plain into a, so a loses each of those parts while its reference count stays 3.
    plain.CopyObject(&a);
    EXPECT_EQ(a.GetName(), CString(CArticle::kNoName));
    EXPECT_EQ(a.fnGetOrientation(start, end), 0);
    EXPECT_EQ(a.TxEffectCount(), 0);
    EXPECT_EQ(a.fnGetValue(L".Line Width", 0), 0);
    EXPECT_EQ(a.GetTime().GetTime(), 0);
    EXPECT_EQ(a.fnGetRefCount(), 3);
}

TEST(ArticleSharedValues, LoadedArticlesHoldAnEqualListOnceAndWriteTheirOwn) {
    CArticle a;
    a.fnSaveValue(L".Line Width", 1, 0);
    const std::vector<BYTE> bytes = StoreObject(&a);
    std::unique_ptr<CArticle> x(LoadObjectAs<CArticle>(bytes));
    std::unique_ptr<CArticle> y(LoadObjectAs<CArticle>(bytes));
    ASSERT_TRUE(x && y);
    // Two loads of the same bytes hold one list. A write to x leaves y's value, and y's stored
    // bytes, unchanged.
    EXPECT_EQ(&Held(*x), &Held(*y));
    x->fnSaveValue(L".Line Width", 2, 0);
    EXPECT_EQ(x->fnGetValue(L".Line Width", 0), 2);
    EXPECT_EQ(y->fnGetValue(L".Line Width", 0), 1);
    EXPECT_EQ(StoreObject(y.get()), bytes);
}

TEST(ArticleSharedValues, AnAdoptedListIsTheArticlesOwnToReadStoreAndWrite) {
    CStringArray entries;
    entries.SetSize(2);
    entries[0] = L"1.Line Width";
    entries[1] = L"Red.Pen";
    const CSharedStringList list = CSharedStringList::Of(entries);
    CArticle adopted, other;
    // An article with a list of its own gives it up for the adopted one.
    other.fnSaveString(L".Old", L"x", 0);
    for (CArticle* a : {&adopted, &other}) {
        // After adoption the article holds the given list object itself. Storing and loading keep
        // both entries, even for the article that had a list of its own.
        a->AdoptEffects(list);
        EXPECT_EQ(&Held(*a), &*list);
        std::unique_ptr<CArticle> loaded(LoadObjectAs<CArticle>(StoreObject(a)));
        ASSERT_TRUE(loaded);
        ASSERT_EQ(Held(*loaded).GetSize(), 2);
        EXPECT_EQ(Held(*loaded).GetAt(0), entries[0]);
        EXPECT_EQ(Held(*loaded).GetAt(1), entries[1]);
    }
    adopted.fnSaveValue(L".Line Width", 2, 0);
    EXPECT_EQ(adopted.fnGetValue(L".Line Width", 0), 2);
    EXPECT_EQ(other.fnGetValue(L".Line Width", 0), 1);
    // The write to adopted left the adopted list and the other article as they were.
    EXPECT_EQ((*list).GetAt(0), entries[0]);
}
