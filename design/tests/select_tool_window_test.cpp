// The select tool in a whole design window: band, drag, scale, nudge, undo, redo and saving;
// what the screen shows during and after a drag; designs with odd articles.
#include "design/select_tool.h"

#include "design/tests/saved_design.h"
#include "design/tests/tool_fixture.h"
#include "pivora/app_params.h"
#include "platform/graphics/surface.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

using SelectToolTest = SelectToolHost;

namespace {

// Three paths are saved and reopened, so the tool works on articles read back from a file. The
// test then runs one band, drag, scale and nudge through window messages and checks undo, redo,
// and that saving twice gives the same bytes.
TEST_F(SelectToolTest, BandDragScaleNudgeUndoRedoAndSaveTwiceThroughTheWindow) {
    CArticle* p[3] = {Path(CWindow(10000, 10000, 20000, 20000)),
                      Path(CWindow(30000, 10000, 40000, 20000)),
                      Path(CWindow(50000, 10000, 60000, 20000))};
    // Only the first path is checked. A null here means the curve library is absent, so the test
    // is skipped rather than failed.
    if (!p[0])
        GTEST_SKIP() << "the curve library is not linked";
    const std::string first = m_box.Path("home/first.KDX");
    ASSERT_TRUE(page->OnSaveDocument(CString(first.c_str())));
    // Reopening replaces the page's articles, so the paths made above are not the ones tested
    // below.
    ASSERT_TRUE(Open(CString(first.c_str()), false));
    // The page extents are set to 0..100000 on each axis before zooming, so that the data points
    // asked for below map into the window.
    page->Extents(CWindow(0, 0, 100000, 100000));
    view->ZoomFirst();
    Pump();
    // The reopened page has its own tool, so the select tool pointer is fetched again.
    select = dynamic_cast<CSelectTool*>(page->GetDesignTool());
    ASSERT_NE(select, nullptr);
    std::vector<CArticle*> paths;
    // The reopened tree is walked through the root's children in sibling order. The three paths
    // must be its only top-level articles.
    for (CTree* t = page->RootArticle()->GetFirstChild(); t; t = t->GetRsibling())
        paths.push_back(static_cast<CArticle*>(t));
    ASSERT_EQ(paths.size(), 3u);
    // Start points are kept so the four undos can be checked against them.
    std::vector<std::vector<CLpoint>> start;
    for (CArticle* a : paths)
        start.push_back(PointsOf(a));

    // A band from the bottom-right corner.
    SetKey(VK_LBUTTON, true);
    // The band runs from right of the third path and below all three (y 5000), up and left past
    // the first (x 5000, y 25000). It therefore encloses every path.
    Mouse(WM_LBUTTONDOWN, Client(65000, 5000), MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, Client(5000, 25000), MK_LBUTTON);
    SetKey(VK_LBUTTON, false);
    Mouse(WM_LBUTTONUP, Client(5000, 25000), 0);
    ASSERT_EQ(Selection().size(), 3u);
    EXPECT_EQ(select->ReferenceHint(), 9);

    // A body drag of 10 mm to the right, started by the drag timer.
    // On the bottom line of the first path, away from every handle.
    const CPoint from = Client(15000, 10000);
    // The start pixel is turned back into data units, and the end is placed 10000 data units right
    // of that.
    CPoint dataFrom = from;
    view->ClientToDoc(dataFrom);
    Drag(from, Client(dataFrom.x + 10000, dataFrom.y));
    // The end pixel is turned back as well. Rounding to pixels can make the real move dx, dy
    // differ slightly from 10000, 0, and the first point must move by exactly that real amount.
    CPoint dataTo = Client(dataFrom.x + 10000, dataFrom.y);
    view->ClientToDoc(dataTo);
    const LONG dx = dataTo.x - dataFrom.x, dy = dataTo.y - dataFrom.y;
    EXPECT_EQ(PointsOf(paths[0])[0], CLpoint(10000 + dx, 10000 + dy));
    std::vector<std::vector<CLpoint>> moved;
    for (CArticle* a : paths)
        moved.push_back(PointsOf(a));

    // The top-right handle with Shift: scaled about the centre.
    const CWindow e = page->ObjectSelectionExtents(nullptr);
    // Shift is held both in the key state and in every message's flags, and is released only after
    // the button-up.
    SetKey(VK_SHIFT, true);
    SetKey(VK_LBUTTON, true);
    Mouse(WM_LBUTTONDOWN, Client(e.x2, e.y2), MK_LBUTTON | MK_SHIFT);
    ASSERT_EQ(select->m_HitHandle, eHandleTopRight);
    Mouse(WM_MOUSEMOVE, Client(e.x2 + 10000, e.y2 + 2000), MK_LBUTTON | MK_SHIFT);
    SetKey(VK_LBUTTON, false);
    Mouse(WM_LBUTTONUP, Client(e.x2 + 10000, e.y2 + 2000), MK_SHIFT);
    SetKey(VK_SHIFT, false);
    const CWindow scaled = page->ObjectSelectionExtents(nullptr);
    // The selection is wider but keeps its centre within 1 unit (allowing for integer halving), so
    // the scale was about the centre and not the opposite corner.
    EXPECT_GT(scaled.x2 - scaled.x1, e.x2 - e.x1);
    EXPECT_NEAR((scaled.x1 + scaled.x2) / 2, (e.x1 + e.x2) / 2, 1);
    std::vector<std::vector<CLpoint>> afterScale;
    for (CArticle* a : paths)
        afterScale.push_back(PointsOf(a));

    // Each arrow press nudges by 1000 data units, so right then up moves the first point by +1000
    // in x and +1000 in y.
    Key(VK_RIGHT);
    Key(VK_UP);
    const CLpoint nudged = PointsOf(paths[0])[0];
    EXPECT_EQ(nudged, CLpoint(afterScale[0][0].x + 1000, afterScale[0][0].y + 1000));

    // Four undos: nudges, scale, move.
    for (int i = 0; i < 4; ++i)
        Command(CDesignView::ID_EDIT_UNDO);
    // Undoing the scale can round, so each point need only come back within 1 data unit of its
    // start.
    for (size_t i = 0; i < paths.size(); ++i) {
        const auto now = PointsOf(paths[i]);
        ASSERT_EQ(now.size(), start[i].size());
        for (size_t k = 0; k < now.size(); ++k) {
            EXPECT_NEAR(now[k].x, start[i][k].x, 1);
            EXPECT_NEAR(now[k].y, start[i][k].y, 1);
        }
    }
    for (int i = 0; i < 4; ++i)
        Command(CDesignView::ID_EDIT_REDO);
    // Redoing all four must reproduce the nudged point exactly.
    EXPECT_EQ(PointsOf(paths[0])[0], nudged);

    // Save, reload, then save again must give byte-identical files, so the round trip through a
    // file is stable.
    const std::string second = m_box.Path("home/second.KDX");
    const std::string third = m_box.Path("home/third.KDX");
    ASSERT_TRUE(page->OnSaveDocument(CString(second.c_str())));
    ASSERT_TRUE(Open(CString(second.c_str()), false));
    ASSERT_TRUE(page->OnSaveDocument(CString(third.c_str())));
    EXPECT_EQ(DesignBytes(second), DesignBytes(third));
}

} // namespace
namespace {

// Null when the window's surface is not a raster surface.
platform::RasterSurface* BackBuffer(CDesignView* v) {
    return dynamic_cast<platform::RasterSurface*>(platform::GetWindowSurface(v->m_hWnd));
}

// Twelve paths sit on a 4 by 3 grid and are all selected. During a drag only XOR'd pixels may
// change, and after the drop the screen must equal a full repaint.
TEST_F(SelectToolTest, ADragOnlyXorsTheScreenAndItsDropLeavesAFreshPaint) {
    std::vector<CArticle*> paths;
    for (int i = 0; i < 12; ++i)
        if (CArticle* p = Path(CWindow(8000 + (i % 4) * 22000, 10000 + (i / 4) * 25000,
                                       20000 + (i % 4) * 22000, 28000 + (i / 4) * 25000)))
            paths.push_back(p);
    // Path returns null without the curve library. Any path that was made is enough for this test.
    if (paths.empty())
        GTEST_SKIP() << "the curve library is not linked";
    Command(CSelectTool::ID_SELECT_ALL);
    ::InvalidateRect(view->m_hWnd, nullptr, TRUE);
    // A full repaint first, so before holds the screen with the selection drawn.
    Paint();
    platform::RasterSurface* buffer = BackBuffer(view);
    ASSERT_NE(buffer, nullptr);
    const std::vector<uint32_t> before = buffer->Pixels();

    const CPoint from = Client(14000, 10000); // on the first path's bottom line
    const CPoint to = from + CPoint(37, 23);
    SetKey(VK_LBUTTON, true);
    Mouse(WM_LBUTTONDOWN, from, MK_LBUTTON);
    // Advancing the clock by kDragStartMs fires the drag timer. Only after that does the tool hold
    // an echo for the move to drag.
    Advance(CSelectTool::kDragStartMs);
    ASSERT_NE(select->Echo(), nullptr);
    Mouse(WM_MOUSEMOVE, to, MK_LBUTTON);
    // Captured before the button-up, so it shows the screen mid-drag.
    const std::vector<uint32_t> during = buffer->Pixels();
    buffer->SavePng(std::string(TEST_BINARY_DIR) + "/select_tool_drag.png");
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i) {
        if (before[i] == during[i])
            continue;
        ++changed;
        // Each changed pixel must be the old pixel XOR 0xC0C0C0 in its low 24 bits, so the drag
        // drew only its XOR echo. The top byte is not compared.
        ASSERT_EQ(during[i] & 0xFFFFFF, (before[i] ^ 0xC0C0C0) & 0xFFFFFF) << "pixel " << i;
    }
    // More than 100 changed pixels shows that an echo was drawn at all.
    EXPECT_GT(changed, 100);

    SetKey(VK_LBUTTON, false);
    Mouse(WM_LBUTTONUP, to, 0);
    // Pumping lets the paints queued by the drop run before the screen is read.
    Pump();
    const std::vector<uint32_t> dropped = buffer->Pixels();
    ::InvalidateRect(view->m_hWnd, nullptr, TRUE);
    Paint();
    // A full repaint must leave the buffer as the drop left it, so nothing stale stays on screen.
    EXPECT_TRUE(dropped == buffer->Pixels());
}

} // namespace
namespace {

// Unusual articles are added and the same mixed gestures and keys run twice, then everything is
// undone. The test passes if nothing fails and the deepest box ends where it was made.
TEST_F(SelectToolTest, DesignsFromFilesWithOddArticlesNeverBreakTheTool) {
    // An empty group, an article without an item, a zero-sized box, a box at the data limits
    // and a deep chain of groups with a box at the bottom.
    page->RootArticle()->AddChild(new CArticle);
    // An article given no item.
    auto* bare = new CArticle;
    page->RootArticle()->AddChild(bare);
    // A zero-sized box: x1 equals x2 and y1 equals y2.
    Box(CWindow(30000, 30000, 30000, 30000));
    Box(CWindow(-99999999, -99999999, 99999999, 99999999));
    CArticle* parent = page->RootArticle();
    // 3000 groups, each the only child of the one above, so any recursive walk of the tree goes
    // 3000 levels deep.
    for (int i = 0; i < 3000; ++i) {
        auto* g = new CArticle;
        parent->AddChild(g);
        parent = g;
    }
    CArticle* deep = Box(CWindow(50000, 50000, 60000, 60000), parent);
    // A huge nudge factor, so arrow keys push coordinates toward the limits of their type.
    QvSetAppParam(L"Nudge Selection Factor", 2000000000);
    const UINT keys[] = {VK_TAB, VK_SPACE, VK_RIGHT, 'T', VK_ESCAPE};
    for (int round = 0; round < 2; ++round) {
        Command(CSelectTool::ID_SELECT_ALL);
        Click(Centre(deep));
        // A Shift-click on the zero-sized box at 30000, 30000, after a plain click on the deep
        // box.
        Click(Client(30000, 30000), MK_SHIFT);
        Drag(Centre(deep), Centre(deep) + CPoint(15, 5));
        SetKey(VK_LBUTTON, true);
        // A band from outside the page's top-left to far past its bottom-right.
        Mouse(WM_LBUTTONDOWN, Client(-5000, -5000), MK_LBUTTON);
        Mouse(WM_MOUSEMOVE, Client(120000, 120000), MK_LBUTTON);
        SetKey(VK_LBUTTON, false);
        Mouse(WM_LBUTTONUP, Client(120000, 120000), 0);
        for (UINT k : keys) {
            Key(k);
            Key(k, true);
        }
        const CWindow e = page->ObjectSelectionExtents(nullptr);
        // The handle drag runs only when the extents are not inverted.
        if (e.x2 >= e.x1) {
            SetKey(VK_LBUTTON, true);
            // Dragging the right edge's middle onto the left edge scales the width down to about
            // nothing.
            Mouse(WM_LBUTTONDOWN, Client(e.x2, (e.y1 + e.y2) / 2), MK_LBUTTON);
            Mouse(WM_MOUSEMOVE, Client(e.x1, (e.y1 + e.y2) / 2), MK_LBUTTON);
            SetKey(VK_LBUTTON, false);
            Mouse(WM_LBUTTONUP, Client(e.x1, (e.y1 + e.y2) / 2), 0);
        }
        // Round two starts from the inverted selection.
        Command(CSelectTool::ID_INVERT_SELECTION);
        Pump();
    }
    // Undoing stops when the count reaches zero or an undo reports failure, so a failing
    // transaction cannot loop forever.
    while (page->GetUndoCount() > 0 && page->PerformUndoTransaction())
        ;
    // After all undos, the deepest box must be exactly where it was made.
    EXPECT_EQ(BoxOf(deep), CWindow(50000, 50000, 60000, 60000));
}

} // namespace
namespace {

// The view shows the selection only while it is active: an undo run while it is not, then the
// view made active again and an empty place clicked, leave what a redraw paints.
TEST_F(SelectToolTest, AnInactiveViewShowsNoSelectionAndStaysWhatARedrawPaints) {
    CArticle* box = Box(CWindow(20000, 20000, 40000, 40000));
    Click(Centre(box));
    ASSERT_EQ(Selection().size(), 1u);
    // A nudge, so there is a change to undo.
    Key(VK_RIGHT);
    Key(VK_RIGHT, true);
    Pump();
    Paint();
    // The view is deactivated before the undo, so the undo's redraw happens while the selection is
    // not shown.
    view->OnActivateView(FALSE, view, nullptr);
    Command(CDesignView::ID_EDIT_UNDO);
    Pump();
    Paint();
    // Making the view active again brings the selection display back before the click.
    view->OnActivateView(TRUE, view, view);
    Pump();
    Paint();
    // A click far from the box must clear the selection.
    Click(Client(80000, 80000));
    EXPECT_TRUE(Selection().empty());
    Pump();
    Paint();
    // After the last paint, the screen must equal what a full redraw paints.
    EXPECT_TRUE(ShowsWhatARedrawPaints());
}

} // namespace
