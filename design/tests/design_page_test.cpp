/*
 * Exercises the design page through its own commands on a fixture page: object selection and the
 * article selection derived from it, drawing-order and glue commands, deletion, rotation,
 * grouping, hit testing, notices from a selection manager, parameter blocks, view resizing, saving
 * and loading. Most tests add box articles with the fixture's AddBox, select them with Select, run
 * one command, then compare the root's child names before and after PerformUndoTransaction. Two
 * local article subclasses override the display level and the merge hook. A recording observer
 * keeps what the page sends to other selection observers.
 */
#include "design/design_page.h"

#include "design/design_view.h"
#include "design/tests/page_fixture.h"
#include "gastelo/browser.h"
#include "pivora/area_hint.h"
#include "pivora/colour_palette.h"
#include "pivora/rec_archive.h"
#include "pivora/select.h"
#include "pivora/selection_manager.h"
#include "pivora/selection_request.h"
#include "platform/core/mem_file.h"
#include "platform/windowing/message_box.h"
#include "vector/vector_style_pb.h"

namespace {

// An article drawn above ordinary ones.
class CHighArticle : public CArticle {
public:
    // A fixed level of 500 sets this article apart from the plain boxes in the order commands.
    int GetDisplayLevel() override { return 500; }
};

using Strings = std::vector<std::wstring>;

class DesignPageTest : public PageTest {
protected:
    void Select(std::initializer_list<CArticle*> list) {
        // Clearing first makes each call replace the selection. The list's order is the selection
        // order that the glue and order commands follow. ASSERT_NE inside this void helper returns
        // only from the helper.
        m_page.RemoveAllObjectSelection();
        for (CArticle* a : list)
            ASSERT_NE(m_page.AddObjectSelection(a, CSelect::kSelectArticle, 1), nullptr);
    }
};

TEST_F(DesignPageTest, EmptyExtentsRefuseSelection) {
    CArticle* a = AddBox(CWindow(0, 0, 10, 10));
    // With no item and no children the article has inverted extents, and AddObjectSelection
    // refuses it by returning null.
    CArticle* empty = new CArticle; // no item, no children: inverted extents
    m_page.RootArticle()->AddChild(empty);
    Select({a});
    EXPECT_EQ(m_page.AddObjectSelection(empty, CSelect::kSelectArticle, 0), nullptr);
    EXPECT_EQ(m_page.GetObjectSelectionCount(), 1);
    // Adding an article that is already selected also returns null, and the count stays at 1.
    EXPECT_EQ(m_page.AddObjectSelection(a, CSelect::kSelectArticle, 1), nullptr); // twice
}

TEST_F(DesignPageTest, DrawingOrderCommands) {
    CArticle* a = AddBox(CWindow(0, 0, 1, 1), nullptr, L"a");
    CArticle* b = AddBox(CWindow(0, 0, 1, 1), nullptr, L"b");
    CArticle* c = AddBox(CWindow(0, 0, 1, 1), nullptr, L"c");
    auto* high = new CHighArticle;
    high->SetName(L"H");
    high->Item(new CBoxItem(CWindow(0, 0, 1, 1)));
    m_page.RootArticle()->AddChild(high);
    // "To start" keeps a higher level behind the lower leading children.
    Select({high, c});
    EXPECT_TRUE(m_page.ReOrderSelection(CDesignPage::ID_ORDER_TO_START, false));
    EXPECT_EQ(ChildNames(), (Strings{L"a", L"b", L"H", L"c"}));
    // Undo restores a, b, c, H in one step, so the move was a single transaction.
    m_page.PerformUndoTransaction();
    EXPECT_EQ(ChildNames(), (Strings{L"a", L"b", L"c", L"H"}));

    Select({c, a});
    // Selected as c then a, both go to the start as c, a: the selection order, not the tree order,
    // decides where they land.
    EXPECT_TRUE(m_page.ReOrderSelection(CDesignPage::ID_ORDER_TO_START, false));
    EXPECT_EQ(ChildNames(), (Strings{L"c", L"a", L"b", L"H"}));
    Select({a});
    // After the move above, a already sits right after the first child, so the command moves
    // nothing and returns false.
    EXPECT_FALSE(m_page.ReOrderSelection(CDesignPage::ID_ORDER_AFTER_FIRST, true));
    EXPECT_TRUE(m_page.ReOrderSelection(CDesignPage::ID_ORDER_TO_END, false));
    EXPECT_EQ(ChildNames(), (Strings{L"c", L"b", L"H", L"a"}));
    Select({c, b, a});
    // Every child but H is selected, so H ends up first and the three keep their selection order
    // c, b, a.
    EXPECT_TRUE(m_page.ReOrderSelection(CDesignPage::ID_ORDER_BEFORE_LAST, false));
    EXPECT_EQ(ChildNames(), (Strings{L"H", L"c", L"b", L"a"}));
    m_page.RemoveAllObjectSelection();
    // With nothing selected, the command returns false.
    EXPECT_FALSE(m_page.ReOrderSelection(CDesignPage::ID_ORDER_TO_END, true));
}

TEST_F(DesignPageTest, DeletingTheOnlyChildTakesTheEmptyGroupAndUndoBringsBoth) {
    CArticle* g = new CArticle;
    g->SetName(L"g");
    m_page.RootArticle()->AddChild(g);
    CArticle* only = AddBox(CWindow(0, 0, 5, 5), g, L"only");
    AddBox(CWindow(0, 0, 5, 5), nullptr, L"other");
    Select({only});
    // The argument 1 also removes parents left empty, so deleting the only child takes g with it.
    m_page.OnEditClear(1);
    EXPECT_EQ(ChildNames(), (Strings{L"other"}));
    // A single undo brings back both g and its child, so the two removals share one transaction.
    m_page.PerformUndoTransaction();
    EXPECT_EQ(ChildNames(), (Strings{L"g", L"other"}));
    EXPECT_EQ(ChildNames(g), (Strings{L"only"}));
    // Without takeEmptyParents the group stays.
    Select({only});
    m_page.OnEditClear(0);
    EXPECT_EQ(ChildNames(), (Strings{L"g", L"other"}));
    EXPECT_TRUE(ChildNames(g).empty());
}

TEST_F(DesignPageTest, GlueThreeAndUnglueInSelectionOrder) {
    CArticle* a = AddBox(CWindow(0, 0, 1, 1), nullptr, L"a");
    CArticle* b = AddBox(CWindow(0, 0, 1, 1), nullptr, L"b");
    CArticle* c = AddBox(CWindow(0, 0, 1, 1), nullptr, L"c");
    AddBox(CWindow(0, 0, 1, 1), nullptr, L"d");
    Select({c, a, b});
    // Glue makes a new article that holds the selected articles as children, in the selection
    // order c, a, b. The new article carries kGluedBit and replaces the three in the object
    // selection.
    m_page.GlueObjectSelection();
    ASSERT_EQ(m_page.GetObjectSelectionCount(), 1);
    POSITION pos = m_page.GetFirstObjectSelection(nullptr);
    CArticle* glued = m_page.GetNextObjectSelection(pos, nullptr)->Article();
    EXPECT_TRUE(glued->GetProperty(CDesignPage::kGluedBit));
    EXPECT_EQ(ChildNames(glued), (Strings{L"c", L"a", L"b"}));
    const std::wstring gluedName = glued->GetName().GetString();
    EXPECT_EQ(ChildNames(), (Strings{gluedName, L"d"}));

    m_page.UnGlueObjectSelection();
    // Ungluing puts the children back at top level in their glued order and selects each of them
    // again.
    EXPECT_EQ(ChildNames(), (Strings{L"c", L"a", L"b", L"d"}));
    EXPECT_EQ(m_page.GetObjectSelectionCount(), 3);
    m_page.PerformUndoTransaction(); // unglue
    EXPECT_EQ(ChildNames(), (Strings{gluedName, L"d"}));
    m_page.PerformUndoTransaction(); // glue
    // Undoing the glue itself restores the original order a, b, c, not the glued order.
    EXPECT_EQ(ChildNames(), (Strings{L"a", L"b", L"c", L"d"}));
}

TEST_F(DesignPageTest, RotateNinetyIsOneNamedTransaction) {
    CArticle* a = AddBox(CWindow(0, 0, 20, 10));
    Select({a});
    m_page.Rotate90Selection();
    // The 20 by 10 box turns about its centre (10, 5): it becomes 10 wide and 20 high around that
    // point, which gives (5, -5, 15, 15).
    EXPECT_EQ(BoxOf(a), CWindow(5, -5, 15, 15));
    ASSERT_EQ(m_page.UndoTransactionNames().GetSize(), 1);
    EXPECT_EQ(m_page.UndoTransactionNames().GetAt(0), CString(L"Rotate 90°"));
    m_page.PerformUndoTransaction();
    EXPECT_EQ(BoxOf(a), CWindow(0, 0, 20, 10));
}

TEST_F(DesignPageTest, GroupsAndLastAutoGroup) {
    CArticle* a = AddBox(CWindow(0, 0, 1, 1));
    Select({a});
    // The group name is stored in the article's "Group" string property; ungrouping removes the
    // property.
    m_page.CreateGroupFromSelection(L"G1");
    CString v;
    EXPECT_TRUE(a->fnGetString(L"Group", v));
    EXPECT_EQ(v, CString(L"G1"));
    m_page.UnGroupSelection();
    EXPECT_FALSE(a->fnGetString(L"Group", v));
    EXPECT_EQ(m_page.GetLastAutoGroup(), 1);
    m_page.SetLastAutoGroup(4);
    // Setting 4 reads back as 5: the getter reports one more than the value set.
    EXPECT_EQ(m_page.GetLastAutoGroup(), 5);
}

// Another observer of the selection manager: what the page told it.
class CRecordingObserver : public CSelectionObserver {
public:
    void UpdateSelection(UINT code, void* data) override {
        // Keeps the code and the first byte that data points to, or 0 when data is null.
        heard.push_back({code, data ? *static_cast<BYTE*>(data) : 0});
    }
    std::vector<std::pair<UINT, int>> heard;
};

// An article that takes unfixed data into its own item.
class CMergingArticle : public CArticle {
public:
    int InsertMerge(CArticle* a, int mode) override {
        // Counts only calls with a non-zero mode, and reports 1 for every call.
        if (mode)
            ++merged;
        (void)a;
        return 1;
    }
    int merged = 0;
};

TEST_F(DesignPageTest, RepeatedClicksCycleThroughStackedArticlesNearestFirst) {
    CTestDesignWindow* view = View(); // data (0, 0) at client (200, 150), 1000 per pixel
    CArticle* big = AddBox(CWindow(-50000, -50000, 80000, 80000), nullptr, L"big");
    CArticle* small = AddBox(CWindow(-5000, -5000, 5000, 5000), nullptr, L"small");
    const CPoint at(200, 150);
    // The point is data (0, 0), inside both boxes: the small box ±5 pixels and the big one from
    // -50 to 80 pixels. The first click gives the small box, and each repeat moves one further
    // down the stack, then wraps.
    EXPECT_EQ(m_page.ArticleAt(view, at), small);
    EXPECT_EQ(m_page.ArticleAt(view, at), big);
    EXPECT_EQ(m_page.ArticleAt(view, at), small);
    // Elsewhere, only the big one; nothing at all empties the remembered hits.
    EXPECT_EQ(m_page.ArticleAt(view, CPoint(260, 150)), big);
    // Client (5, 5) is data (-195000, -145000), outside both boxes, so the hit list is emptied and
    // the next click starts again with the small box.
    EXPECT_EQ(m_page.ArticleAt(view, CPoint(5, 5)), nullptr);
    EXPECT_EQ(m_page.HitList().GetCount(), 0);
    EXPECT_EQ(m_page.ArticleAt(view, at), small);
    // A deleted article leaves the hit list at once.
    m_page.DeleteArticle(small, 0, 0);
    // Deleting the small box removes it from the remembered hits at once, leaving only the big
    // one.
    EXPECT_EQ(m_page.HitList().GetCount(), 1);
    EXPECT_EQ(m_page.ArticleAt(view, at), big);
}

TEST_F(DesignPageTest, HitOrderHoldsForCornersFarOut) {
    // The corner distances of the outer box add up past 32 bits.
    CTestDesignWindow* view = View();
    view->Place(100000, 200, 150);
    CArticle* outer = AddBox(CWindow(-1000000000, -1000000000, 1000000000, 1000000000));
    CArticle* inner = AddBox(CWindow(-1000000, -1000000, 1000000, 1000000));
    // The inner box must still come first, so the hit ordering must not wrap when the outer box's
    // corner distances are summed.
    EXPECT_EQ(m_page.ArticleAt(view, CPoint(200, 150)), inner);
    EXPECT_EQ(m_page.ArticleAt(view, CPoint(200, 150)), outer);
}

TEST_F(DesignPageTest, ArticleSelectionFollowsTheObjectSelection) {
    auto* group = new CArticle;
    m_page.RootArticle()->AddChild(group);
    CArticle* a = AddBox(CWindow(0, 0, 1, 1), group, L"a");
    auto* inner = new CArticle;
    group->AddChild(inner);
    CArticle* b = AddBox(CWindow(0, 0, 1, 1), inner, L"b");
    CArticle* c = AddBox(CWindow(0, 0, 1, 1), nullptr, L"c");

    auto selection = [&] {
        std::vector<CArticle*> out;
        for (POSITION pos = m_page.GetFirstSelection(nullptr); pos;)
            out.push_back(m_page.GetNextSelection(pos, nullptr));
        return out;
    };
    // The whole object: every descendant with an item, in pre-order.
    ASSERT_NE(m_page.AddObjectSelection(group, CSelect::kSelectArticle, 0), nullptr);
    // The group and inner have no items, so selecting the whole group lists only a and b, in
    // pre-order.
    EXPECT_EQ(selection(), (std::vector<CArticle*>{a, b}));
    // The article alone, item or not; an article covered twice is listed once.
    m_page.AddObjectSelection(inner, CSelect::kSelectItem, 1);
    m_page.AddObjectSelection(c, CSelect::kSelectArticle, 1);
    EXPECT_EQ(selection(), (std::vector<CArticle*>{a, b, inner, c}));
    EXPECT_TRUE(m_page.IsSelected(b));
    // With 0 only the group's own entry goes, and b is no longer selected since inner's entry
    // covers only inner.
    m_page.RemoveObjectSelection(group, 0);
    EXPECT_FALSE(m_page.IsSelected(b));
    EXPECT_EQ(selection(), (std::vector<CArticle*>{inner, c}));
    EXPECT_EQ(m_page.GetSelectionCount(RUNTIME_CLASS(CArticle)), 2);
    // With children, the entries below go too.
    m_page.RemoveObjectSelection(group, 1);
    EXPECT_EQ(selection(), (std::vector<CArticle*>{c}));
    // c's item is a CBoxItem, so the check for that class passes while the one for CSelect does
    // not.
    EXPECT_EQ(m_page.SelectionValid(RUNTIME_CLASS(CBoxItem), 1), 1);
    EXPECT_EQ(m_page.SelectionValid(RUNTIME_CLASS(CSelect), 1), 0);
    m_page.RemoveAllSelection();
    EXPECT_EQ(m_page.GetSelectionCount(nullptr), 0);
    EXPECT_EQ(m_page.SelectionValid(RUNTIME_CLASS(CArticle), 0), 0);
}

TEST_F(DesignPageTest, SelectAllInvertAndClear) {
    CArticle* a = AddBox(CWindow(0, 0, 10, 10), nullptr, L"a");
    CArticle* hidden = AddBox(CWindow(0, 0, 10, 10), nullptr, L"hidden");
    // With this property cleared, select-all skips the article, as the count of 2 for a and b
    // shows.
    hidden->SetProperty(0x20, false);
    auto* emptyGroup = new CArticle; // no extents: never selected
    m_page.RootArticle()->AddChild(emptyGroup);
    CArticle* b = AddBox(CWindow(20, 0, 30, 10), nullptr, L"b");

    ASSERT_TRUE(m_page.ChangeObjectSelection(eSelectAllObjects));
    EXPECT_EQ(m_page.GetObjectSelectionCount(), 2);
    // A second select-all adds nothing and returns false.
    EXPECT_FALSE(m_page.ChangeObjectSelection(eSelectAllObjects)); // nothing new
    // The union of a (0, 0, 10, 10) and b (20, 0, 30, 10) is (0, 0, 30, 10). Passing b's entry
    // leaves it out, which leaves a's extents.
    EXPECT_EQ(m_page.ObjectSelectionExtents(nullptr), CWindow(0, 0, 30, 10));
    EXPECT_EQ(m_page.ObjectSelectionExtents(m_page.FindObjectSelection(b, 0)),
              CWindow(0, 0, 10, 10));
    EXPECT_EQ(m_page.SelectedObjectsValid(nullptr, 1, nullptr), 1);

    m_page.RemoveObjectSelection(a, 0);
    // With only b selected, inverting gives a alone: the hidden article and the empty group are
    // still left out.
    ASSERT_TRUE(m_page.ChangeObjectSelection(eInvertSelection));
    POSITION pos = m_page.GetFirstObjectSelection(nullptr);
    EXPECT_EQ(m_page.GetNextObjectSelection(pos, nullptr)->Article(), a);
    EXPECT_EQ(pos, nullptr);
    EXPECT_TRUE(m_page.ChangeObjectSelection(eClearSelection));
    EXPECT_EQ(m_page.GetObjectSelectionCount(), 0);
    EXPECT_EQ(m_page.SelectedObjectsValid(nullptr, 1, nullptr), 0);
    // An unknown change code returns false.
    EXPECT_FALSE(m_page.ChangeObjectSelection(eChangeObjectSelection(7)));
}

TEST_F(DesignPageTest, SelectionNoticesFromOtherObservers) {
    CSelectionManager manager;
    CRecordingObserver other;
    manager.Attach(&m_page);
    manager.Attach(&other);
    // The page and the recording observer both hear the manager only after it is made active.
    manager.SetActive(true);
    CArticle* a = AddBox(CWindow(0, 0, 10, 10), nullptr, L"a");
    CArticle* b = AddBox(CWindow(0, 0, 10, 10), nullptr, L"b");
    CArticle* c = AddBox(CWindow(0, 0, 10, 10), nullptr, L"c");

    // Hint 4 selects every shown top-level article; the others hear "erase", then "draw".
    CSelectionRequest all;
    m_page.UpdateSelection(CDesignPage::kSelectionHintAll, &all);
    EXPECT_EQ(m_page.GetSelectionCount(nullptr), 3);
    EXPECT_EQ(other.heard, (std::vector<std::pair<UINT, int>>{{128, 0}, {128, 1}}));
    // A null request clears the whole selection.
    m_page.UpdateSelection(CDesignPage::kSelectionHintAll, nullptr);
    EXPECT_EQ(m_page.GetObjectSelectionCount(), 0);

    // An array without "add" replaces the selection article by article: the last one stays.
    CPtrArray array;
    array.Add(a);
    array.Add(c);
    CSelectionRequest pick;
    // Without "add", each article in the array replaces the selection in turn, so only c, the last
    // one, stays.
    pick.Set(CDesignPage::kReqReplace, 0);
    pick.Set(CDesignPage::kReqListKind, CDesignPage::kListKindArray);
    pick.Set(CDesignPage::kReqArray, static_cast<void*>(&array));
    m_page.UpdateSelection(CDesignPage::kSelectionHintSelect, &pick);
    EXPECT_TRUE(m_page.IsObjectSelected(c, 1));
    EXPECT_EQ(m_page.GetObjectSelectionCount(), 1);
    pick.Set(CDesignPage::kReqAdd, true);
    // With "add" set, a joins c, which was already selected, giving two.
    m_page.UpdateSelection(CDesignPage::kSelectionHintSelect, &pick);
    EXPECT_EQ(m_page.GetObjectSelectionCount(), 2);

    // Hint 1024 runs a drawing-order command on the selection.
    CSelectionRequest order;
    order.Set(CDesignPage::kReqOrderCommand, CDesignPage::ID_ORDER_TO_END);
    m_page.UpdateSelection(CDesignPage::kSelectionHintOrder, &order);
    // With a and c selected, moving them to the end turns a, b, c into b, a, c.
    EXPECT_EQ(ChildNames(), (Strings{L"b", L"a", L"c"}));
    (void)b;
    // Detaching both locals means the manager holds neither of them once the test ends.
    manager.Detach(&m_page);
    manager.Detach(&other);
}

TEST_F(DesignPageTest, DeleteWithAdjustKeepsUnfixedData) {
    auto* group = new CArticle;
    group->SetName(L"g");
    m_page.RootArticle()->AddChild(group);
    AddBox(CWindow(0, 0, 1, 1), group, L"x");
    CArticle* unfixed = AddBox(CWindow(0, 0, 1, 1), group, L"u");
    unfixed->SetProperty(CArticle::kUnfixedBit | CArticle::kNoActiveDataBit, false);
    m_page.StartUndoTransaction(0);
    // Deleting the group with both flags set moves the unfixed child u up beside the group as
    // fixed data before the group and x are removed.
    m_page.DeleteArticle(group, 1, 1);
    // Set beside the group as fixed data, and the group went.
    EXPECT_EQ(ChildNames(), (Strings{L"u"}));
    // The two bits set on u are cleared by the move; undo sets them again.
    EXPECT_EQ(unfixed->GetProperties() & 0x05u, 0u);
    m_page.PerformUndoTransaction();
    EXPECT_EQ(ChildNames(), (Strings{L"g"}));
    EXPECT_EQ(ChildNames(group), (Strings{L"x", L"u"}));
    EXPECT_EQ(unfixed->GetProperties() & 0x05u, 0x05u);

    // An adjusting article that merges takes the data; the emptied article is recorded.
    auto* merging = new CMergingArticle;
    merging->Item(new CBoxItem(CWindow(0, 0, 1, 1)));
    m_page.RootArticle()->AddChild(merging);
    CArticle* u2 = AddBox(CWindow(0, 0, 1, 1), merging, L"u2");
    u2->SetProperty(CArticle::kUnfixedBit, false);
    m_page.StartUndoTransaction(0);
    // The merging article has its own item, so it takes u2 through InsertMerge with a non-zero
    // mode instead of leaving u2 on the root.
    m_page.DeleteArticle(merging, 1, 1);
    EXPECT_EQ(merging->merged, 1);
    EXPECT_EQ(ChildNames(), (Strings{L"g"}));
    m_page.PerformUndoTransaction();
    // Undo puts u2 back under the merging article.
    EXPECT_EQ(ChildNames(merging), (Strings{L"u2"}));
}

TEST_F(DesignPageTest, ParamBlocksAndTheStandardPalette) {
    m_page.fnInitParamBlocks();
    CVectorStylePB* table = m_page.StyleTable();
    ASSERT_NE(table, nullptr);
    // The style table's palette is the same object that the page returns as its colour palette.
    EXPECT_EQ(table->fnGetVectStyleColourPalette(), m_page.GetColourPalette(false, {}));
    const int blocks = m_page.ParamCount();
    // A second call adds no blocks.
    m_page.fnInitParamBlocks(); // only once
    EXPECT_EQ(m_page.ParamCount(), blocks);
    m_page.InitStandardPalette();
    EXPECT_GE(table->fnGetSize(), 1);
    // The standard palette leaves the table with at least one entry and a minimum size of 1.
    EXPECT_EQ(table->fnGetMinimumSize(), 1);
}

TEST_F(DesignPageTest, ResizingTheViewsRecordsTheOldPageFrame) {
    struct CHintLog : public CTestDesignWindow {
        void OnUpdate(CView*, LPARAM hint, CObject* object) override {
            // Only area hints sent with this hint code are logged, so other updates do not disturb
            // the comparison.
            if (auto* area = DynamicDowncast<CAreaHint>(object); area && hint == 7)
                frames.push_back(area->Area());
        }
        std::vector<CWindow> frames;
    };
    auto* view = new CHintLog;
    ASSERT_TRUE(view->CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 400, 300), nullptr, 0));
    m_page.AddView(view);
    m_pView = view;
    const CWindow before = m_page.Extents();
    // Since the data already fits, no hint is sent and no undo record is made.
    m_page.ResizeAllViews(1); // the data fits: nothing changes
    EXPECT_TRUE(view->frames.empty());
    EXPECT_EQ(m_page.GetUndoCount(), 0);

    AddBox(CWindow(0, 0, 150000, 1000));
    m_page.StartUndoTransaction(0);
    // The page grows to take in the 150000-wide box, and the views hear the old frame and the new
    // one.
    m_page.ResizeAllViews(1);
    const CWindow after = m_page.Extents();
    EXPECT_EQ(after, CWindow(0, 0, 150000, 100000));
    EXPECT_EQ(view->frames, (std::vector<CWindow>{before, after}));
    // Undo restores the old extents, so the resize was recorded in the transaction opened just
    // before.
    m_page.PerformUndoTransaction();
    EXPECT_EQ(m_page.Extents(), before);
}

TEST_F(DesignPageTest, AReadOnlyDesignIsSavedOnlyUnderAnotherName) {
    const std::string own = m_box.Path("home/own.KDX");
    const std::string other = m_box.Path("home/other.KDX");
    m_page.SetPathName(CString(own.c_str()), FALSE);
    m_page.SetFlags(kPageFlagReadOnly);
    platform::MessageBoxResponder responder;
    CString upper(own.c_str());
    upper.Replace(L"own.KDX", L"OWN.kdx");
    // The path differs from the page's own path only in letter case, so it counts as the same
    // file. The save is refused with the read-only message, and nothing is written.
    EXPECT_FALSE(m_page.OnSaveDocument(upper));
    ASSERT_EQ(responder.Shown().size(), 1u);
    EXPECT_EQ(responder.Shown()[0].stringId, CDesignPage::IDS_SAVE_READ_ONLY);
    EXPECT_EQ(responder.Shown()[0].text,
              L"ERROR- Cannot Save Design\nThe Design was opened with Read-only permission");
    EXPECT_FALSE(std::filesystem::exists(own));

    // Saving under another name succeeds, yet the page keeps its read-only flag and its own path.
    EXPECT_TRUE(m_page.OnSaveDocument(CString(other.c_str())));
    EXPECT_TRUE(std::filesystem::exists(other));
    EXPECT_TRUE(m_page.FlagsOn(kPageFlagReadOnly));
    EXPECT_EQ(m_page.GetPathName(), CString(own.c_str()));

    // A locked page keeps its window open.
    m_page.Lock();
    // While locked, SaveModified returns false and shows the locked-document message.
    EXPECT_FALSE(m_page.SaveModified());
    EXPECT_EQ(responder.Shown().back().stringId, CJoxPage::IDS_DOCUMENT_LOCKED);
    m_page.Unlock();
}

TEST_F(DesignPageTest, TheStoredDesignEndsWithItsOwnEmptyGroup) {
    auto store = [](CObject& o) {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        o.Serialize(ar);
        ar.Close();
        return file.Detach();
    };
    auto load = [](CObject& o, const std::vector<BYTE>& bytes) {
        CMemFile file(bytes.data(), UINT(bytes.size()));
        CArchive ar(&file, CArchive::load);
        o.Serialize(ar);
    };
    const std::vector<BYTE> design = store(m_page);
    auto plainPage = std::unique_ptr<CJoxPage>(static_cast<CJoxPage*>(CJoxPage::CreateObject()));
    const std::vector<BYTE> plain = store(*plainPage);
    const std::vector<BYTE> end{0xFE, 0xFE, 0, 0, 0, 0};
    ASSERT_GT(design.size(), 6u);
    EXPECT_TRUE(std::equal(end.begin(), end.end(), design.end() - 6));
    // A design stores exactly six bytes more than a plain page, and they are its last six.
    EXPECT_EQ(design.size(), plain.size() + 6);

    // Fields a later version adds to the group are skipped; a page stored without the group
    // loads too.
    std::vector<BYTE> later(design.begin(), design.end() - 6);
    // Eight extra bytes go before the closing six, where a later field of the group would be
    // stored.
    for (BYTE b : {0x07, 0x00, 0x02, 0x00, 0x00, 0x00, 0xAB, 0xCD})
        later.push_back(b);
    later.insert(later.end(), end.begin(), end.end());
    for (const std::vector<BYTE>* bytes :
         std::initializer_list<const std::vector<BYTE>*>{&design, &later, &plain}) {
        CTestDesignPage page;
        // Each form must load without throwing, including the plain page's bytes, which lack the
        // group.
        EXPECT_NO_THROW(load(page, *bytes));
    }
}

TEST_F(DesignPageTest, OpeningGivesTheParamBlocksAndADamagedFileLosesNothingElse) {
    const std::string path = m_box.Path("home/saved.KDX");
    // DetachItem hands back the item; deleting it leaves a with no item, and that article must
    // still save and load.
    delete AddBox(CWindow(0, 0, 10, 10), nullptr, L"a")->DetachItem(); // stored without one
    ASSERT_TRUE(m_page.OnSaveDocument(CString(path.c_str())));
    {
        CTestDesignPage opened;
        // Auto-delete is off because the page lives on the stack and OnCloseDocument would
        // otherwise delete it.
        opened.m_bAutoDelete = FALSE;
        ASSERT_TRUE(opened.OnOpenDocument(CString(path.c_str())));
        // Opening creates the parameter blocks, so the style table exists.
        EXPECT_NE(opened.StyleTable(), nullptr);
        EXPECT_EQ(ChildNames(opened.RootArticle()), (Strings{L"a"}));
        opened.OnCloseDocument();
    }
    const std::string damaged = m_box.Path("home/damaged.KDX");
    std::ofstream(damaged, std::ios::binary) << "not a design at all";
    platform::MessageBoxResponder responder;
    CTestDesignPage opened;
    opened.m_bAutoDelete = FALSE;
    EXPECT_FALSE(opened.OnOpenDocument(CString(damaged.c_str())));
    // A failed open leaves the root with no children.
    EXPECT_EQ(opened.RootArticle()->GetFirstChild(), nullptr);
}

// What an opened design may hold: empty groups, glued articles without children, articles
// without items, inverted extents. Every command copes, and undo brings the design back.
TEST_F(DesignPageTest, OddArticlesSurviveEveryCommandAndItsUndo) {
    auto* empty = new CArticle;
    empty->SetName(L"empty");
    m_page.RootArticle()->AddChild(empty);
    auto* glued = new CArticle;
    glued->SetName(L"glued");
    glued->SetProperty(CDesignPage::kGluedBit, false);
    m_page.RootArticle()->AddChild(glued);
    // Left and top above right and bottom give this box inverted extents.
    AddBox(CWindow(10, 10, 0, 0), nullptr, L"inverted");
    CArticle* g = AddBox(CWindow(0, 0, 5, 5), nullptr, L"g");
    // g keeps its child but loses its item.
    delete g->DetachItem();
    AddBox(CWindow(0, 0, 5, 5), g, L"child");
    AddBox(CWindow(0, 0, 5, 5), nullptr, L"box");
    const Strings start = ChildNames();

    auto selectEverything = [&] {
        m_page.RemoveAllObjectSelection();
        for (CTree* t = m_page.RootArticle()->GetFirstChild(); t; t = t->GetRsibling()) {
            // Each top-level article is offered in both modes; only g and box have extents, so
            // only they enter the selection.
            m_page.AddObjectSelection(static_cast<CArticle*>(t), CSelect::kSelectArticle, 1);
            m_page.AddObjectSelection(static_cast<CArticle*>(t), CSelect::kSelectItem, 1);
        }
    };
    selectEverything();
    EXPECT_EQ(m_page.GetObjectSelectionCount(), 2); // g and box: the others have no extents
    const std::vector<void (*)(CDesignPage&)> commands = {
        [](CDesignPage& p) { p.ChangeObjectSelection(eInvertSelection); },
        [](CDesignPage& p) { p.Rotate90Selection(); },
        [](CDesignPage& p) { p.ReOrderSelection(CDesignPage::ID_ORDER_TO_START, false); },
        [](CDesignPage& p) { p.ReOrderSelection(CDesignPage::ID_ORDER_BEFORE_LAST, false); },
        [](CDesignPage& p) { p.GlueObjectSelection(); },
        [](CDesignPage& p) { p.UnGlueObjectSelection(); },
        [](CDesignPage& p) { p.ReOrderSelection(CDesignPage::ID_ORDER_TO_END, false); },
        [](CDesignPage& p) { p.OnEditClear(1); },
    };
    int transactions = 0;
    for (auto command : commands) {
        selectEverything();
        const int before = m_page.GetUndoCount();
        command(m_page);
        // Counts the commands that added an undo transaction, so undo and redo can be checked
        // against that number.
        transactions += m_page.GetUndoCount() > before;
    }
    // OnEditClear removed g and box, leaving the three articles that never had extents.
    EXPECT_EQ(ChildNames(), (Strings{L"empty", L"glued", L"inverted"}));
    // Each undo that succeeds takes one from the count; it must reach 0 with the tree back where
    // it started.
    while (m_page.PerformUndoTransaction())
        --transactions;
    EXPECT_EQ(transactions, 0);
    EXPECT_EQ(ChildNames(), start);
    // Redo replays every transaction and ends with the same tree as before the undos.
    while (m_page.PerformRedoTransaction())
        ++transactions;
    EXPECT_EQ(ChildNames(), (Strings{L"empty", L"glued", L"inverted"}));
}

TEST_F(DesignPageTest, SavingTakesTheContextOfTheDesignView) {
    struct CContextView : public CDesignView {
        int Context() override { return context; }
        int context = 44;
    };
    auto view = std::make_unique<CContextView>();
    m_page.AddView(view.get());
    platform::MessageBoxResponder responder;
    ASSERT_TRUE(m_page.OnSaveDocument(CString(m_box.Path("home/a.KDX").c_str())));
    // Saving copies the design view's context, 44, to the page without a message.
    EXPECT_EQ(m_page.Context(), 44);
    EXPECT_TRUE(responder.Shown().empty());
    view->context = -1;
    ASSERT_TRUE(m_page.OnSaveDocument(CString(m_box.Path("home/b.KDX").c_str())));
    ASSERT_EQ(responder.Shown().size(), 1u);
    // A context of -1 still saves, but shows this warning first.
    EXPECT_EQ(responder.Shown()[0].text, L"Document Will be saved with no context");
    // The view is removed before the unique_ptr frees it.
    m_page.RemoveView(view.get());
}

// A selection holding an article and its parent: moving the parent next to its own child
// detached it for good.
TEST_F(DesignPageTest, OrderCommandsNeverLoseAnArticleSelectedWithItsParent) {
    for (UINT command : {CDesignPage::ID_ORDER_TO_START, CDesignPage::ID_ORDER_AFTER_FIRST,
                         CDesignPage::ID_ORDER_BEFORE_LAST, CDesignPage::ID_ORDER_TO_END}) {
        SCOPED_TRACE(command);
        CArticle* group = AddBox(CWindow(0, 0, 10, 10), nullptr, L"g");
        CArticle* child = AddBox(CWindow(0, 0, 5, 5), group, L"c");
        AddBox(CWindow(0, 0, 5, 5), nullptr, L"other");
        // The child is selected before its parent; after the command both must still be in the
        // active tree.
        Select({child, group});
        m_page.ReOrderSelection(command, false);
        EXPECT_TRUE(m_page.IsInActiveTree(group));
        EXPECT_TRUE(m_page.IsInActiveTree(child));
        m_page.PerformUndoTransaction();
        EXPECT_EQ(ChildNames(), (Strings{L"g", L"other"}));
        EXPECT_EQ(ChildNames(group), (Strings{L"c"}));
        m_page.RemoveAllSelection();
        // Redo records and every article are cleared, so the next command starts from an empty
        // root.
        m_page.ClearRedoTransactions();
        while (CTree* t = m_page.RootArticle()->GetFirstChild())
            m_page.DeleteArticle(static_cast<CArticle*>(t), 0, 0);
    }
}

TEST_F(DesignPageTest, InsertArticleFollowsTheTreeAndNeverAFreedArticle) {
    CArticle* group = AddBox(CWindow(0, 0, 10, 10));
    CArticle* a = AddBox(CWindow(0, 0, 1, 1), group);
    CArticle* other = AddBox(CWindow(5, 5, 6, 6));
    m_page.InsertArticle(a);
    // The page reports the insert article only while it is in the page's tree: null while it is
    // detached, back again once it is re-added.
    EXPECT_EQ(m_page.InsertArticle(), a);
    a->Detach(); // kept alive elsewhere, as an undo record keeps it
    EXPECT_EQ(m_page.InsertArticle(), nullptr);
    group->AddChild(a);
    EXPECT_EQ(m_page.InsertArticle(), a);
    // Freeing an unrelated article leaves the insert article as it is.
    m_page.DeleteArticle(other, 0, 0); // something else freed
    EXPECT_EQ(m_page.InsertArticle(), a);
    group->Detach();
    // Detaching an ancestor also takes the insert article out of the tree, so the page reports
    // null.
    EXPECT_EQ(m_page.InsertArticle(), nullptr);
    // Freed behind the page's back: the page must not follow the old address.
    delete group;
    EXPECT_EQ(m_page.InsertArticle(), nullptr);
    EXPECT_EQ(m_page.InsertOn(), 0);
}

} // namespace
