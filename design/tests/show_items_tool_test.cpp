/*
 * Tests the items viewer tool, which walks a design's articles one at a time, showing the current
 * one and hiding the rest. The fixture makes four boxes: a, then g with child inside it, then c,
 * placed left to right. Start clears the selection and can select one article. It then installs a
 * new viewer as the design tool and sets three options: recurse (are children visited), leave-on
 * (do passed items stay shown) and auto-pan (are off-screen items reached by panning). The tests
 * walk forwards and backwards, delete during a walk and free the tool directly, checking what is
 * hidden, what is current and its position.
 */
#include "design/show_items_tool.h"

#include "design/tests/tool_fixture.h"
#include "pivora/item.h"
#include "pivora/sb.h"
#include "vector/vector_article.h"
#include "vector/vector_item.h"

#include <vector>

namespace {

class ShowItemsToolTest : public ToolHost {
protected:
    void SetUp() override {
        ToolHost::SetUp();
        // Along x: a spans 10000..20000, g spans 30000..45000 with child at 32000..35000 inside
        // it, and c spans 60000..70000. Design order is a, g, child, c.
        a = Box(CWindow(10000, 40000, 20000, 50000));
        g = Box(CWindow(30000, 40000, 45000, 55000));
        child = Box(CWindow(32000, 42000, 35000, 45000), g);
        c = Box(CWindow(60000, 40000, 70000, 50000));
    }
    // Opening the viewer hides every article but the selection.
    void Start(int recurse = 0, int leaveOn = 0, int autoPan = 0, CArticle* selected = nullptr) {
        // Clearing first keeps a selection from an earlier Start from carrying over.
        page->RemoveAllObjectSelection();
        if (selected)
            page->AddObjectSelection(selected, 1, 1);
        viewer = new CShowItemsTool(L"Items", RUNTIME_CLASS(CArticle));
        view->SelectDesignTool(viewer, 1);
        // The options are set only after the tool is installed and messages are pumped, so they
        // act on the open viewer.
        Pump();
        viewer->SetRecurse(recurse);
        viewer->OnShowLeaveOn(leaveOn);
        viewer->OnShowAutoPan(autoPan);
    }
    static bool Hidden(CArticle* x) { return CShowItemsTool::IsHidden(x->GetItem()); }
    std::vector<bool> HiddenAll() { return {Hidden(a), Hidden(g), Hidden(child), Hidden(c)}; }
    // Null when the viewer has no current item.
    CArticle* Current() {
        return viewer->CurrentItem() ? viewer->CurrentItem()->GetArticle() : nullptr;
    }
    static CArticle* Of(CItem* item) { return item ? item->GetArticle() : nullptr; }
    // An open path of curve points (made by class name); null without the curve library.
    CArticle* Curve(std::initializer_list<CLpoint> points) {
        // The spline class is made by name, so this file builds without the curve library. A null
        // result means the library is absent.
        auto* item = DynamicDowncast<CVectorItem>(CRuntimeClass::CreateObject("CSplineItem"));
        if (!item)
            return nullptr;
        std::vector<CSb> sb;
        for (const CLpoint& p : points)
            sb.emplace_back(0x200, p);
        item->InsertElement(-1, sb.data(), int(sb.size()));
        auto* path = new CVectorArticle;
        path->Item(item);
        page->RootArticle()->AddChild(path);
        path->InvExtents(1);
        return path;
    }

    CArticle *a = nullptr, *g = nullptr, *child = nullptr, *c = nullptr;
    CShowItemsTool* viewer = nullptr;
};

TEST_F(ShowItemsToolTest, WalksOutermostArticlesOrAllWithRecurse) {
    for (int recurse : {0, 1}) {
        SCOPED_TRACE(recurse);
        Start(recurse);
        viewer->Select(view, nullptr, 1, 0);
        const std::vector<CArticle*> want =
            recurse ? std::vector<CArticle*>{a, g, child, c} : std::vector<CArticle*>{a, g, c};
        std::vector<CArticle*> got;
        // OnShowNext returns nonzero while it moves. Since got starts with a, the walk begins
        // before the first item.
        while (viewer->OnShowNext(view))
            got.push_back(Current());
        EXPECT_EQ(got, want);
        // Position counts from 1: after the last of three items it is 3.
        EXPECT_EQ(viewer->Position(), int(want.size()));
        std::vector<CArticle*> back;
        while (viewer->OnShowPrev(view))
            back.push_back(Current());
        // Walking back from the last stops at the first, so it moves one time fewer than there are
        // items.
        EXPECT_EQ(back.size(), want.size() - 1);
        EXPECT_EQ(Current(), a);
        // Going back to the select tool closes the viewer before the next round opens a new one.
        Command(CDesignView::ID_SELECT_TOOL);
        Pump();
    }
}

TEST_F(ShowItemsToolTest, NextShowsTheFollowingOneAndHidesThePreviousUnlessLeftOn) {
    for (int leaveOn : {0, 1}) {
        SCOPED_TRACE(leaveOn);
        Start(0, leaveOn, 0, a);
        // With a selected, opening hides every other article, child included.
        EXPECT_EQ(HiddenAll(), (std::vector<bool>{false, true, true, true}));
        ASSERT_EQ(viewer->OnShowNext(view), 1);
        EXPECT_EQ(Current(), g);
        // Moving on also makes the current article the only selection.
        EXPECT_EQ(Selection(), (std::vector<std::pair<CArticle*, int>>{{g, 1}}));
        EXPECT_EQ(Hidden(a), !leaveOn);
        EXPECT_FALSE(Hidden(g));
        // Without recurse, child is still shown along with its group g.
        EXPECT_FALSE(Hidden(child));
        // Escape (or any other way out) shows everything again.
        Command(CDesignView::ID_SELECT_TOOL);
        Pump();
        EXPECT_EQ(HiddenAll(), (std::vector<bool>(4, false)));
    }
}

TEST_F(ShowItemsToolTest, ItemsOffScreenAreSkippedWithoutAutoPan) {
    // This zoom covers x 0..50000, so a and g are on screen but c, at 60000, is not.
    view->Zoom(CWindow(0, 30000, 50000, 60000));
    Pump();
    Start();
    ASSERT_FALSE(viewer->ItemOnScreen(view, c->GetItem()));
    // End stops at g, the last item on screen. Next cannot pass it because c is off screen.
    viewer->OnShowEnd(view);
    EXPECT_EQ(Current(), g);
    EXPECT_EQ(viewer->OnShowNext(view), 0);
    // With auto pan it takes part, and the view pans to it (a short move: one step).
    viewer->OnShowAutoPan(1);
    ASSERT_EQ(viewer->OnShowNext(view), 1);
    EXPECT_EQ(Current(), c);
    EXPECT_TRUE(viewer->ItemOnScreen(view, c->GetItem()));
}

TEST_F(ShowItemsToolTest, DeleteFindsTheNextItemAfterTheDeleteAndTheLastLeavesNone) {
    // With recurse, two nexts go from before a to a, then to g.
    Start(1);
    viewer->OnShowNext(view);
    viewer->OnShowNext(view);
    ASSERT_EQ(Current(), g);
    // The next one as it was (the child) goes with g.
    Key(VK_DELETE);
    // Deleting g also removes child, so the walk lands on c.
    EXPECT_EQ(Current(), c);
    Key(VK_DELETE);
    // Deleting the last item leaves no current item, and only a stays in the tree.
    EXPECT_EQ(viewer->CurrentItem(), nullptr);
    EXPECT_EQ(page->RootArticle()->GetFirstChild(), a);
    EXPECT_EQ(a->GetRsibling(), nullptr);
}

TEST_F(ShowItemsToolTest, AViewerFreedWithoutLeavingShowsWhatItHid) {
    // As when the window closes: the page frees its tool while the tree is still there.
    auto* t = new CShowItemsTool(L"Items", RUNTIME_CLASS(CArticle));
    t->SetDocument(page);
    t->OnShowAutoPan(1);
    // Clear hides every item, as a's hidden flag shows.
    t->OnShowClear(nullptr);
    ASSERT_TRUE(Hidden(a));
    // Deleting the tool directly must unhide every item. The auto-pan choice stays saved in the
    // app params.
    delete t;
    EXPECT_EQ(HiddenAll(), (std::vector<bool>(4, false)));
    EXPECT_EQ(QvGetAppParam(L"ShowItemsAutoPan", -1), 1);
}

TEST_F(ShowItemsToolTest, ItemWalksGoInDesignOrderAndStayPutAtEitherEnd) {
    for (int recurse : {0, 1}) {
        SCOPED_TRACE(recurse);
        Start(recurse);
        const std::vector<CArticle*> want =
            recurse ? std::vector<CArticle*>{a, g, child, c} : std::vector<CArticle*>{a, g, c};
        // GetFirstItem puts the position at 1.
        std::vector<CArticle*> forth{Of(viewer->GetFirstItem(view))};
        EXPECT_EQ(viewer->Position(), 1);
        while (CItem* it = viewer->GetNextItem(view))
            forth.push_back(Of(it));
        EXPECT_EQ(forth, want);
        // Nothing after the last: it stays current where it stands.
        EXPECT_EQ(Current(), c);
        EXPECT_EQ(viewer->Position(), int(want.size()));
        std::vector<CArticle*> back{Of(viewer->GetLastItem(view))};
        EXPECT_EQ(viewer->Position(), int(want.size()));
        while (CItem* it = viewer->GetPrevItem(view))
            back.push_back(Of(it));
        EXPECT_EQ(back, std::vector<CArticle*>(want.rbegin(), want.rend()));
        EXPECT_EQ(Current(), a);
        EXPECT_EQ(viewer->Position(), 1);
        Command(CDesignView::ID_SELECT_TOOL);
        Pump();
    }
    // From an article inside an outermost one, without recurse: on past the outer one, or back
    // to it.
    Start(0, 0, 0, child);
    ASSERT_EQ(Current(), child);
    // Without recurse, child counts as part of g, so it stands at position 2.
    EXPECT_EQ(viewer->Position(), 2);
    EXPECT_EQ(Of(viewer->GetNextItem(view)), c);
    EXPECT_EQ(viewer->Position(), 3);
    // After SyncSelection, stepping back from c goes to g and then to a.
    ASSERT_TRUE(viewer->SyncSelection());
    EXPECT_EQ(Of(viewer->GetPrevItem(view)), g);
    EXPECT_EQ(viewer->Position(), 2);
    EXPECT_EQ(Of(viewer->GetPrevItem(view)), a);
}

TEST_F(ShowItemsToolTest, VisibleWalksPassOverItemsOffScreen) {
    // This zoom covers x 25000..75000, leaving a off screen and g and c on it.
    view->Zoom(CWindow(25000, 30000, 75000, 60000));
    Pump();
    Start();
    ASSERT_FALSE(viewer->ItemOnScreen(view, a->GetItem()));
    ASSERT_TRUE(viewer->ItemOnScreen(view, g->GetItem()));
    ASSERT_TRUE(viewer->ItemOnScreen(view, c->GetItem()));
    // The first visible item skips a, so it is g, at position 2.
    EXPECT_EQ(Of(viewer->GetFirstVisibleItem(view)), g);
    EXPECT_EQ(viewer->Position(), 2);
    EXPECT_EQ(Of(viewer->GetNextVisibleItem(view)), c);
    // Nothing visible lies after c, so the call returns null and c stays current.
    EXPECT_EQ(viewer->GetNextVisibleItem(view), nullptr);
    EXPECT_EQ(Current(), c);
    EXPECT_EQ(Of(viewer->GetLastVisibleItem(view)), c);
    EXPECT_EQ(Of(viewer->GetPrevVisibleItem(view)), g);
    // a is passed over, and as nothing is left that way the walk ends where it began.
    EXPECT_EQ(viewer->GetPrevVisibleItem(view), nullptr);
    EXPECT_EQ(Current(), g);
    EXPECT_EQ(viewer->Position(), 2);
}

TEST_F(ShowItemsToolTest, ACurveRoundTheWindowsCornerIsNotOnScreenThoughItsExtentsMeetIt) {
    view->Zoom(CWindow(0, 30000, 50000, 60000));
    Pump();
    // The window's top right corner in data units (y up).
    CRect client;
    view->GetClientRect(&client);
    CPoint corner(client.right - 1, client.top);
    view->ClientToDoc(corner);
    const LONG x = corner.x, y = corner.y;
    // Above the window, past its corner, then right of it: each line lies beyond one side.
    const CLpoint round[] = {{x - 10000, y + 5000}, {x + 5000, y + 5000}, {x + 5000, y - 10000}};
    CArticle* by = Curve({round[0], round[1], round[2]});
    if (!by)
        GTEST_SKIP() << "the curve library is not linked";
    // A straight line from inside the window out past its corner crosses the window, so it counts
    // as on screen.
    CArticle* into = Curve({{x - 10000, y - 10000}, {x + 5000, y + 5000}});
    // A plain path has no points to test: its extents decide.
    auto* plainItem = new CVectorItem;
    for (int i = 0; i < 2; ++i) {
        CPkt line;
        line.Start(round[i]);
        line.End(round[i + 1]);
        // Each packet's middle point is set to the midpoint of its ends, making every segment
        // straight.
        line.Mid(CLpoint((round[i].x + round[i + 1].x) / 2, (round[i].y + round[i + 1].y) / 2));
        plainItem->Pkt(line);
    }
    auto* plain = new CVectorArticle;
    plain->Item(plainItem);
    page->RootArticle()->AddChild(plain);
    plain->InvExtents(1);
    Start();
    // by's extents reach the corner, but its line never enters the window, so it is not on screen.
    EXPECT_FALSE(viewer->ItemOnScreen(view, by->GetItem()));
    EXPECT_TRUE(viewer->ItemOnScreen(view, into->GetItem()));
    // plain follows the same route as by, yet it counts as on screen because only its extents are
    // tested.
    EXPECT_TRUE(viewer->ItemOnScreen(view, plain->GetItem()));
}

} // namespace
