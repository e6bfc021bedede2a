/*
 * Tests a design view opened by the DesignHost fixture by sending it window messages through the
 * host (Mouse, Send, Post, Pump, Wheel). Results are read from the recording tool's call log, the
 * invalid area, scroll and zoom state, and page flags. The tests cover which messages reach the
 * tool and which the view keeps (ruler presses, context menus, releases after a tool change), then
 * zoom history and limits, update-hint invalidation and painting, and what activation installs.
 * The later fixtures cover modeless dialogs held by the view, the tool swaps on context
 * deactivation and activation, and page-frame hints. Box items give articles fixed extents, so the
 * zoom and extents numbers can be predicted.
 */
#include "design/design_view.h"

#include "design/tests/design_host.h"
#include "pivora/area_hint.h"
#include "pivora/article.h"
#include "pivora/grid.h"
#include "pivora/item.h"
#include "platform/framework/context_menu_manager.h"
#include "platform/windowing/scroll_bar.h"
#include "platform/windowing/system_metrics.h"
#include "qvutils/tavrin_dialog.h"
#include "toolbars/undo_bar.h"

#include <algorithm>

namespace {

// A box item: enough for extents and zoom.
class CViewBoxItem : public CItem {
public:
    explicit CViewBoxItem(const CWindow& box) : m_box(box) {}

protected:
    // Returns the stored box each time the extents are recomputed, so the article's data extents
    // are exactly the box it was given.
    CWindow RecalcExtents() override { return m_box; }

private:
    CWindow m_box;
};

// Creates an article around a box item and hangs it under the page's root article. InvExtents(1)
// is called after AddChild so the new extents are picked up; the zoom-to-data tests depend on
// that.
CArticle* AddBox(CDesignPage* page, const CWindow& box) {
    auto* a = new CArticle;
    a->Item(new CViewBoxItem(box));
    page->RootArticle()->AddChild(a);
    a->InvExtents(1);
    return a;
}

// Each test opens the design in SetUp and fails fatally if Open returns null. It also records the
// ruler's thickness so that test points can be placed on the ruler bands or past them.
class DesignViewTest : public DesignHost {
protected:
    void SetUp() override {
        DesignHost::SetUp();
        ASSERT_NE(Open(), nullptr);
        // Ruler thickness in client pixels. A point with either coordinate below it lies on the
        // top or left ruler band, and a point below it on both axes lies in the corner square.
        ruler = view->GetRulerSize().cx;
    }
    // A point well inside the document area.
    CPoint Inside() const { return CPoint(ruler + 100, ruler + 100); }
    int ruler = 0;
};

// The design must come up as a CDesignView, with one tool shared by the page and the view, the
// view's context set on the page, rulers on, and a client area of exactly kViewWidth by
// kViewHeight.
TEST_F(DesignViewTest, TheDesignOpensThroughTheTemplateOfItsContextWithRulersAndTheToolInstalled) {
    EXPECT_TRUE(CDesignView::IsCDesignView(view));
    EXPECT_EQ(page->GetDesignTool(), tool);
    EXPECT_EQ(view->GetDesignTool(), tool);
    EXPECT_EQ(page->Context(), CDesignView::kContext);
    EXPECT_TRUE(view->Ruler());
    EXPECT_GT(ruler, 0);
    CRect client;
    // The call is qualified so that it reaches CWnd's GetClientRect whatever the view declares
    // under the same name.
    view->CWnd::GetClientRect(&client);
    EXPECT_EQ(client.Width(), kViewWidth);
    EXPECT_EQ(client.Height(), kViewHeight);
}

// Which messages reach the tool, and as what.
TEST_F(DesignViewTest, MessagesReachTheToolUnlessTheViewTakesThem) {
    // Each case sets the menu id the tool reports, clears the log and compares the whole log after
    // one press. Ruler presses leave the log empty. A right press always asks ContextMenuID first,
    // and it reaches the tool only when the id is 0; both 5 and -1 keep the press back.
    struct Case {
        const char* name;
        UINT msg;
        CPoint at;
        int contextMenu;
        std::vector<std::string> expected;
    };
    const CPoint in = Inside();
    // The expected log text uses client coordinates in the form "x,y".
    const std::string inside = std::to_string(in.x) + "," + std::to_string(in.y);
    const Case cases[] = {
        {"left press inside", WM_LBUTTONDOWN, in, 0, {"LButtonDown " + inside + " flags=1"}},
        {"left press on the top ruler", WM_LBUTTONDOWN, CPoint(ruler + 50, ruler / 2), 0, {}},
        {"left press on the left ruler", WM_LBUTTONDOWN, CPoint(ruler / 2, ruler + 50), 0, {}},
        {"right press with no menu",
         WM_RBUTTONDOWN,
         in,
         0,
         {"ContextMenuID", "RButtonDown " + inside + " flags=2"}},
        {"right press with a menu", WM_RBUTTONDOWN, in, 5, {"ContextMenuID"}},
        {"right press with a negative menu", WM_RBUTTONDOWN, in, -1, {"ContextMenuID"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tool->contextMenu = c.contextMenu;
        tool->Clear();
        // MK_LBUTTON is 1 and MK_RBUTTON is 2, which gives the "flags=1" and "flags=2" in the
        // expected entries.
        Mouse(c.msg, c.at, c.msg == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON);
        EXPECT_EQ(tool->calls, c.expected);
        // Ends whatever the press began.
        Mouse(c.msg == WM_LBUTTONDOWN ? WM_LBUTTONUP : WM_RBUTTONUP, c.at);
        ::ReleaseCapture();
    }
}

// Menu id 0 sends the release to the tool with no menu. Id 5 opens the registered template and
// keeps the release back. Id -1 opens no menu, but the release still reaches the tool, unlike the
// press.
TEST_F(DesignViewTest, RightReleaseOpensTheToolsMenuAtThePointerOrGoesToTheTool) {
    struct Case {
        int contextMenu;
        bool toTool;
        bool menu;
    } cases[] = {{0, true, false}, {5, false, true}, {-1, true, false}};
    // Template 5 is a popup with the single item 4242, which is why the last recorded popup value
    // is checked against 4242.
    platform::RegisterMenuTemplate({5, {{MF_POPUP, 0, L"Menu", {{MF_STRING, 4242, L"Item", {}}}}}});
    const CPoint in = Inside();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contextMenu);
        tool->contextMenu = c.contextMenu;
        // Only the popups added by this case are counted, so earlier entries in the shared list do
        // not matter.
        const size_t popups = Popups().size();
        Mouse(WM_RBUTTONDOWN, in, MK_RBUTTON);
        // The log is cleared after the press so that only the calls from the release are counted.
        tool->Clear();
        Mouse(WM_RBUTTONUP, in);
        EXPECT_EQ(tool->Named("RButtonUp").size(), c.toTool ? 1u : 0u);
        EXPECT_EQ(Popups().size() - popups, c.menu ? 1u : 0u);
        if (c.menu) {
            EXPECT_EQ(Popups().back(), 4242u);
            POINT screen = in;
            ::ClientToScreen(view->m_hWnd, &screen);
            EXPECT_EQ(AfxGetContextMenuManager()->LastPoint().x, screen.x);
            EXPECT_EQ(AfxGetContextMenuManager()->LastPoint().y, screen.y);
            EXPECT_EQ(AfxGetContextMenuManager()->LastOwner(), m_frame->m_hWnd);
        }
    }
    // The context-menu key opens it at the view's corner, not at the pointer.
    tool->contextMenu = 5;
    // With a menu id set, the key message opens the menu at the view's client origin in screen
    // terms; the 300,300 in lParam does not set the position.
    Send(WM_CONTEXTMENU, WPARAM(view->m_hWnd), MAKELPARAM(300, 300));
    POINT corner{0, 0};
    ::ClientToScreen(view->m_hWnd, &corner);
    EXPECT_EQ(AfxGetContextMenuManager()->LastPoint().x, corner.x);
    EXPECT_EQ(AfxGetContextMenuManager()->LastPoint().y, corner.y);
    tool->contextMenu = 0;
    const size_t popups = Popups().size();
    // With menu id 0, the key message opens nothing.
    Send(WM_CONTEXTMENU, WPARAM(view->m_hWnd), 0);
    EXPECT_EQ(Popups().size(), popups);
}

// A release, a double click or a key-up that follows a tool change is not delivered to the new
// tool, because that tool never saw the matching press. Once the tool stays the same, a press and
// release pair reaches it again.
TEST_F(DesignViewTest, ReleasesAndKeyUpsAfterAToolChangeAreDropped) {
    const CPoint in = Inside();
    Mouse(WM_LBUTTONDOWN, in, MK_LBUTTON);
    CRecordingTool* first = tool;
    InstallTool();
    EXPECT_NE(tool, first);
    Mouse(WM_LBUTTONUP, in);
    // The client coordinates are packed as WORDs into lParam, the same way a real mouse message
    // carries them.
    Send(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(WORD(in.x), WORD(in.y)));
    EXPECT_TRUE(tool->Named("LButton").empty());
    Send(WM_KEYDOWN, 'A', 1);
    InstallTool();
    Send(WM_KEYUP, 'A', 1);
    EXPECT_TRUE(tool->Named("KeyUp").empty());
    // With the same tool, the release goes through.
    Mouse(WM_LBUTTONDOWN, in, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, in);
    EXPECT_EQ(tool->Named("LButtonUp").size(), 1u);
}

// A tool that asks for its own replacement from inside its handler survives until the handler
// returns, and a new tool that happens to get the old one's address takes no release of it.
class CSelfReplacingTool : public CRecordingTool {
public:
    // The press is logged as the base class logs it before the tool replaces itself, so the log
    // reads the press first and then the marker.
    void OnLButtonDown(CDesignView* v, UINT flags, const CPoint& p) override {
        CRecordingTool::OnLButtonDown(v, flags, p);
        v->SelectDesignTool(new CRecordingTool, 1);
        // Still alive: the page keeps the replaced tool until the message is done.
        calls.push_back("after replacement");
    }
};

// After the press the page holds a different tool, and DownTool is null, so the view no longer
// points at the tool that took the press. The release that follows therefore does not reach the
// new tool, even at a reused address.
TEST_F(DesignViewTest, AToolReplacedInsideItsOwnHandlerIsFreedOnlyAfterTheMessage) {
    auto* self = new CSelfReplacingTool;
    view->SelectDesignTool(self, 1);
    Mouse(WM_LBUTTONDOWN, Inside(), MK_LBUTTON);
    auto* now = dynamic_cast<CRecordingTool*>(page->GetDesignTool());
    ASSERT_NE(now, nullptr);
    // Both pointers are cast to CDesignTool* so they are compared as the same base type.
    EXPECT_NE(static_cast<CDesignTool*>(now), static_cast<CDesignTool*>(self));
    EXPECT_EQ(view->DownTool(), nullptr);
    Mouse(WM_LBUTTONUP, Inside());
    EXPECT_TRUE(now->Named("LButtonUp").empty());
}

// With Ctrl, a positive delta logs code 0 and a negative one logs code 1 on the vertical bar. With
// Shift the mapping flips on the horizontal bar (+120 gives 1). With no key the tool gets a zoom
// in or zoom out. Every wheel message returns TRUE.
TEST_F(DesignViewTest, WheelScrollsWithCtrlOrShiftAndOtherwiseZoomsThroughTheTool) {
    struct Case {
        short delta;
        UINT keys;
        const char* expected;
    } cases[] = {{120, MK_CONTROL, "VScroll 0"},
                 {-120, MK_CONTROL, "VScroll 1"},
                 {120, MK_SHIFT, "HScroll 1"},
                 {-120, MK_SHIFT, "HScroll 0"},
                 {120, 0, "Zoom in"},
                 {-120, 0, "Zoom out"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        tool->Clear();
        EXPECT_EQ(Wheel(c.delta, c.keys), TRUE);
        ASSERT_FALSE(tool->calls.empty());
        EXPECT_EQ(tool->calls.front(), c.expected);
    }
}

// 'Q' arrives as 81 and 'q' as 113. An lParam of 1 is a repeat count of 1 with every flag bit
// clear, which gives "repeat=1 flags=0".
TEST_F(DesignViewTest, KeysCharsTimersAndCursorReachTheTool) {
    Send(WM_KEYDOWN, 'Q', 1);
    Send(WM_CHAR, 'q', 1);
    Send(WM_KEYUP, 'Q', 1);
    Send(WM_TIMER, 1001);
    EXPECT_EQ(tool->calls,
              (std::vector<std::string>{"KeyDown 81 repeat=1 flags=0", "Char 113 repeat=1 flags=0",
                                        "KeyUp 81 repeat=1 flags=0", "Timer 1001"}));
    // A cursor over the document goes to the tool; when it sets none, the view sets the arrow.
    tool->Clear();
    tool->setsCursor = FALSE;
    Pointer(Inside());
    // 1 in the low word of lParam is HTCLIENT. The tool gets exactly one call, and because it set
    // no cursor the view falls back to the arrow.
    EXPECT_EQ(Send(WM_SETCURSOR, WPARAM(view->m_hWnd), MAKELPARAM(1, WM_MOUSEMOVE)), TRUE);
    EXPECT_EQ(tool->calls.size(), 1u);
    EXPECT_EQ(platform::CursorId(::GetCursor()), IDC_ARROW);
}

// The deactivation and activation calls follow the (activate, activated view, deactivated view)
// argument order. Only the active view forwards WM_IDLEUPDATECMDUI to the tool.
TEST_F(DesignViewTest, IdleUpdatesReachTheToolOnlyWhileTheViewIsActive) {
    view->OnActivateView(FALSE, nullptr, view);
    tool->Clear();
    Send(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_TRUE(tool->Named("IdleUpdate").empty());
    view->OnActivateView(TRUE, view, nullptr);
    Send(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(tool->Named("IdleUpdate").size(), 1u);
}

// An id listed in tool->takes is handled by the tool, and the view does nothing more with it. Once
// the list is cleared, the same ZoomOut command pops one history entry, so the count goes from
// before to before - 1.
TEST_F(DesignViewTest, CommandsGoToTheToolFirst) {
    tool->takes = {CDesignView::ID_ZOOM_OUT};
    // This zoom pushes the history entry that the second ZoomOut pops.
    view->Zoom(CWindow(0, 0, 50000, 50000));
    const INT_PTR before = view->ZoomHistoryCount();
    Command(CDesignView::ID_ZOOM_OUT);
    EXPECT_EQ(tool->Named("Command").size(), 1u);
    EXPECT_EQ(view->ZoomHistoryCount(), before);
    tool->takes.clear();
    Command(CDesignView::ID_ZOOM_OUT);
    EXPECT_EQ(view->ZoomHistoryCount(), before - 1);
}

// A pointer to 1 logs DrawSelection 1 and a null pointer logs 0, so a missing argument counts as
// off. The focus notice gives the view the focus even when no window had it.
TEST_F(DesignViewTest, SelectionNoticesDrawTheSelectionTakeTheFocusAndRefresh) {
    BYTE on = 1;
    view->UpdateSelection(CDesignView::kSelDrawSelection, &on);
    view->UpdateSelection(CDesignView::kSelDrawSelection, nullptr);
    EXPECT_EQ(tool->Named("DrawSelection"),
              (std::vector<std::string>{"DrawSelection 1", "DrawSelection 0"}));
    ::SetFocus(nullptr);
    view->UpdateSelection(CDesignView::kSelTakeFocus, nullptr);
    EXPECT_EQ(::GetFocus(), view->m_hWnd);
}

// The start notice locks page updates and the end notice unlocks them. The tool sees Exit 0
// followed by Init 0, in that order, and nothing else.
TEST_F(DesignViewTest, ProcessBracketsExitAndReenterTheToolAndLockThePage) {
    view->NotifyProcessStart();
    EXPECT_TRUE(page->AreUpdatesLocked());
    view->NotifyProcessEnd();
    EXPECT_FALSE(page->AreUpdatesLocked());
    EXPECT_EQ(tool->calls, (std::vector<std::string>{"Exit 0", "Init 0"}));
}

// Zoom ------------------------------------------------------------------------------------------

TEST_F(DesignViewTest, ZoomingInThreeTimesAndOutThreeTimesReturnsThroughTheSameExtents) {
    // ZoomResize(0,0) fits the 200000 by 100000 box, and seen[0] holds the extents before any
    // zoom. Each Zoom appends its extents, and each ZoomOut must come back to the entry before.
    AddBox(page, CWindow(0, 0, 200000, 100000));
    view->ZoomResize(0, 0);
    std::vector<CWindow> seen{view->ViewExtents()};
    const CWindow steps[] = {CWindow(0, 0, 100000, 50000), CWindow(0, 0, 40000, 20000),
                             CWindow(10000, 10000, 20000, 15000)};
    for (const CWindow& w : steps) {
        view->Zoom(w);
        seen.push_back(view->ViewExtents());
    }
    EXPECT_EQ(view->ZoomHistoryCount(), 3);
    for (int i = 2; i >= 0; --i) {
        view->ZoomOut();
        const CWindow now = view->ViewExtents(), was = seen[size_t(i)];
        // Within two pixels of the extents it left.
        const double pixel = double(was.x2 - was.x1) / (kViewWidth - ruler);
        EXPECT_NEAR(now.x1, was.x1, 2 * pixel);
        EXPECT_NEAR(now.y1, was.y1, 2 * pixel);
        EXPECT_NEAR(now.x2, was.x2, 2 * pixel);
        EXPECT_NEAR(now.y2, was.y2, 2 * pixel);
    }
    EXPECT_EQ(view->ZoomHistoryCount(), 0);
}

// The page is 10000 units square. A side of 3 units is refused, and so is 100000 by 100000. 100000
// by 99999 is accepted, so reaching ten times the page on one side alone is not enough to refuse a
// zoom.
TEST_F(DesignViewTest, ZoomRefusesTinyRectanglesAndOnesTenTimesThePage) {
    page->Extents(CWindow(0, 0, 10000, 10000));
    const CWindow refused[] = {CWindow(0, 0, 3, 1000), CWindow(0, 0, 1000, 3),
                               CWindow(0, 0, 100000, 100000)};
    for (const CWindow& w : refused)
        view->Zoom(w);
    EXPECT_EQ(view->ZoomHistoryCount(), 0);
    view->Zoom(CWindow(0, 0, 100000, 99999));
    EXPECT_EQ(view->ZoomHistoryCount(), 1);
    // A page without size sets no upper limit.
    page->Extents(CWindow(0, 0, 10, 0));
    view->Zoom(CWindow(0, 0, 1000000, 1000000));
    EXPECT_EQ(view->ZoomHistoryCount(), 2);
}

// Two zooms are stacked, then the view is fitted to a window larger than both entries. The count
// is read after Paint, the step after which the test expects both entries to be gone.
TEST_F(DesignViewTest, EnlargingTheViewDropsHistoryEntriesNoLargerThanTheVisibleArea) {
    AddBox(page, CWindow(0, 0, 200000, 100000));
    view->ZoomResize(0, 0);
    view->Zoom(CWindow(0, 0, 100000, 50000));
    view->Zoom(CWindow(0, 0, 50000, 25000));
    ASSERT_EQ(view->ZoomHistoryCount(), 2);
    view->OnActivateView(TRUE, view, nullptr);
    // Zoomed out to the first entry's size: neither entry is larger any more.
    view->SetZoomToFit(CWindow(-100000, -100000, 400000, 300000), 1);
    Paint();
    EXPECT_EQ(view->ZoomHistoryCount(), 0);
}

// RecalcExtents(0) first brings the page extents in line with the box, so ZoomResize finds no size
// change. It adds no undo step and leaves the page unmodified, yet it still invalidates, which the
// Validate beforehand makes visible.
TEST_F(DesignViewTest, ZoomResizeWithUnchangedExtentsRecordsNothingButRepaints) {
    AddBox(page, CWindow(0, 0, 50000, 50000));
    page->RecalcExtents(0);
    page->SetModifiedFlag(FALSE);
    const int undo = page->GetUndoCount();
    Validate();
    view->ZoomResize(1, 0);
    EXPECT_EQ(page->GetUndoCount(), undo);
    EXPECT_FALSE(page->IsModified());
    EXPECT_FALSE(Invalid().IsRectEmpty());
}

// The three designs are zero-size, huge and a single point. Each goes through resize, zoom to all,
// first-then-out and zoom to scale, and each step must leave a usable mapping. Only the huge
// design is checked for being shown whole.
TEST_F(DesignViewTest, ADesignWithEmptyOrHugeExtentsPaintsZoomsAndFits) {
    // Zooming to all data shows a design with an area whole.
    const struct {
        CWindow extents;
        bool shownWhole;
    } designs[] = {{CWindow(0, 0, 0, 0), false},
                   {CWindow(-99999999, -99999999, 99999999, 99999999), true},
                   {CWindow(5, 5, 5, 5), false}};
    // Every zoom leaves a mapping that shows an area.
    auto expectUsable = [&](const char* step) {
        SCOPED_TRACE(step);
        // Window extents must be positive, while viewport extents only need to be nonzero, and
        // shown y1 and y2 only need to differ. The y axis may run either way, which is also why
        // the coverage check uses min and max.
        EXPECT_GT(view->GetWindowExtent().cx, 0);
        EXPECT_GT(view->GetWindowExtent().cy, 0);
        EXPECT_NE(view->GetViewportExtent().cx, 0);
        EXPECT_NE(view->GetViewportExtent().cy, 0);
        const CWindow shown = view->ViewExtents();
        EXPECT_LT(shown.x1, shown.x2);
        EXPECT_NE(shown.y1, shown.y2);
    };
    for (const auto& c : designs) {
        const CWindow& d = c.extents;
        SCOPED_TRACE(testing::Message() << d.x1 << "," << d.y1 << " " << d.x2 << "," << d.y2);
        page->Extents(d);
        view->ZoomResize(0, 0);
        expectUsable("zoom resize");
        view->ZoomAllData(1);
        expectUsable("zoom to all");
        if (c.shownWhole) {
            const CWindow shown = view->ViewExtents();
            EXPECT_LE(shown.x1, d.x1);
            EXPECT_GE(shown.x2, d.x2);
            EXPECT_LE(std::min(shown.y1, shown.y2), d.y1);
            EXPECT_GE(std::max(shown.y1, shown.y2), d.y2);
        }
        view->ZoomFirst();
        view->ZoomOut();
        expectUsable("zoom out");
        view->fnZoomToScale(1);
        expectUsable("zoom to scale");
        view->Invalidate();
        Paint();
        // Painting completes even with degenerate extents, leaving no invalid area behind.
        EXPECT_TRUE(Invalid().IsRectEmpty());
    }
}

// A monitor of zero size, together with a negative width and zero pixels, leaves ScreenWidths with
// a zero. Zoom to scale then changes neither the history nor the extents. With the monitor list
// cleared, the two parameters give the scale instead.
TEST_F(DesignViewTest, ZoomToScaleKeepsTheZoomWhenTheScreenReportsNoSize) {
    // A monitor without size, and settings out of range that count as unset.
    platform::SetMonitors({platform::Monitor{{0, 0, 0, 0}, {0, 0, 0, 0}, L"\\\\.\\DISPLAY1"}});
    int32_t mm = 0, pixels = 0;
    CDesignView::ScreenWidths(mm, pixels);
    QvSetAppParam(L"ScreenWidth", -5);
    QvSetAppParam(L"ScreenWidthPixels", 0);
    const CWindow before = view->ViewExtents();
    view->fnZoomToScale(1);
    ASSERT_TRUE(mm == 0 || pixels == 0) << mm << " " << pixels;
    EXPECT_EQ(view->ZoomHistoryCount(), 0);
    EXPECT_EQ(view->ViewExtents(), before);
    platform::SetMonitors({});
    QvSetAppParam(L"ScreenWidth", 40000);
    QvSetAppParam(L"ScreenWidthPixels", 1600);
    page->Extents(CWindow(0, 0, 100000, 100000));
    view->fnZoomToScale(1);
    // 400 mm over 1600 pixels: 250 micrometres a pixel.
    const CWindow w = view->ViewExtents();
    CRect client;
    view->GetClientRect(&client);
    // The tolerance of 2.5 is 1% of the expected 250.
    EXPECT_NEAR(double(w.x2 - w.x1) / client.Width(), 250.0, 2.5);
}

// The clock is first moved past kResetGuardMs so the first reset is accepted. A reset 500 ms later
// is ignored. Another 501 ms on, which is 1001 ms after the accepted reset, it is accepted again,
// so an ignored reset does not restart the guard.
TEST_F(DesignViewTest, AResetOfTheContextToolbarsWithinASecondIsIgnored) {
    // A rebuild lays the frame out again, which holds redrawing until the next idle.
    auto rebuilt = [&] {
        // The redraw-all flag is set to 1 beforehand, so a return to 0 shows that the rebuild
        // actually ran.
        CJoxView::SetRedrawAll(1);
        Send(CDesignView::WM_RESET_CONTEXT_TOOLBARS);
        return CJoxView::GetRedrawAll() == 0;
    };
    m_clock.Advance(CDesignView::kResetGuardMs + 1);
    EXPECT_TRUE(rebuilt());
    m_clock.Advance(500);
    EXPECT_FALSE(rebuilt());
    m_clock.Advance(501);
    EXPECT_TRUE(rebuilt());
    CJoxView::SetRedrawAll(1);
    // A waiting activation makes 32769 return at once.
    Post(CDesignView::WM_CONTEXT_ACTIVATED);
    // Pump then delivers the posted activation, so it is not left queued for later tests.
    EXPECT_EQ(Send(CDesignView::WM_CONTEXT_ACTIVATED), 1);
    Pump();
}

// The none hint invalidates nothing. The rulers hint invalidates the client inset by one pixel,
// the all hint invalidates the whole client, and the rect hint invalidates its data rectangle in
// client terms, grown and clipped.
TEST_F(DesignViewTest, UpdateHintsInvalidateTheirAreas) {
    Validate();
    view->OnUpdate(nullptr, CDesignView::kHintNone, nullptr);
    EXPECT_TRUE(Invalid().IsRectEmpty());
    view->OnUpdate(nullptr, CDesignView::kHintRulers, nullptr);
    const CRect rulers = Invalid();
    EXPECT_EQ(rulers, CRect(1, 1, kViewWidth - 1, kViewHeight - 1));
    Validate();
    view->OnUpdate(nullptr, CDesignView::kHintAll, nullptr);
    EXPECT_EQ(Invalid(), CRect(0, 0, kViewWidth, kViewHeight));
    Validate();
    CAreaHint area(CWindow(0, 0, 1000, 1000));
    view->OnUpdate(nullptr, CDesignView::kHintRect, &area);
    // The data rectangle is given with its larger y as top, the same order used for InvalRect
    // later.
    CRect expected(0, 1000, 1000, 0);
    view->DocToClient(expected);
    // The rect hint's area grows by 7 pixels on each side before it is clipped to the client.
    expected.InflateRect(7, 7);
    expected.IntersectRect(&expected, CRect(0, 0, kViewWidth, kViewHeight));
    EXPECT_EQ(Invalid(), expected);
}

// A tool that paints gets Paint, and the surface records nothing else. A tool that does not paint
// still gets Paint, and then the view draws, ends with nothing invalid and updates unlocked, and
// keeps the redraw-all flag set.
TEST_F(DesignViewTest, AToolThatPaintsTakesTheWholePaint) {
    platform::RecordingSurface& rec = Record();
    tool->paints = TRUE;
    view->Invalidate();
    Paint();
    EXPECT_EQ(tool->Named("Paint").size(), 1u);
    EXPECT_TRUE(rec.Calls().empty());
    tool->paints = FALSE;
    view->Invalidate();
    Paint();
    EXPECT_EQ(tool->Named("Paint").size(), 2u);
    EXPECT_TRUE(Invalid().IsRectEmpty());
    EXPECT_TRUE(page->AreUpdatesLocked() == 0);
    EXPECT_TRUE(CJoxView::GetRedrawAll());
    EXPECT_FALSE(rec.Calls().empty());
}

// The axis with the larger travel is kept and the other coordinate snaps back to the origin, both
// in client terms and in ExactDocPoint. For (-60, 20), |-60| > 20, so x is kept, which shows the
// sign plays no part.
TEST_F(DesignViewTest, OrthogonalPointKeepsTheAxisOfLargerTravel) {
    CPoint ref(0, 0);
    view->ClientToDoc(ref);
    struct Case {
        CPoint move;
        bool keepsX;
    } cases[] = {{CPoint(50, 10), true}, {CPoint(10, 50), false}, {CPoint(-60, 20), true}};
    const CPoint origin = Inside();
    CPoint dataOrigin = origin;
    view->ClientToDoc(dataOrigin);
    for (const Case& c : cases) {
        CPoint p = origin + c.move;
        view->OrthogonalPoint(p, dataOrigin);
        if (c.keepsX) {
            EXPECT_EQ(view->ExactDocPoint().y, dataOrigin.y);
            EXPECT_EQ(p.y, origin.y);
        } else {
            EXPECT_EQ(view->ExactDocPoint().x, dataOrigin.x);
            EXPECT_EQ(p.x, origin.x);
        }
    }
}

// Queued key-downs alone make the call return false, and a waiting WM_MOUSEMOVE makes it return
// true. Pumping afterwards delivers no KeyDown, so both queued keys were removed.
TEST_F(DesignViewTest, RemoveKeyDownMessagesDropsQueuedKeysAndReportsAWaitingMove) {
    Post(WM_KEYDOWN, 'A');
    Post(WM_KEYDOWN, 'B');
    EXPECT_FALSE(view->RemoveKeyDownMessages());
    Post(WM_MOUSEMOVE, 0, 0);
    EXPECT_TRUE(view->RemoveKeyDownMessages());
    tool->Clear();
    Pump();
    EXPECT_TRUE(tool->Named("KeyDown").empty());
}

// Deactivation clears the undo-names callback and sets the right-click menu to 0. Activation
// installs the callback, which returns no names because this view has no transactions yet. The
// tool sees Activate 0 and then Activate 1.
TEST_F(DesignViewTest, ActivationInstallsTheUndoNamesAndTheRightClickMenu) {
    view->OnActivateView(FALSE, nullptr, view);
    EXPECT_EQ(CUndoBar::s_pFnUndoTransactionNames, nullptr);
    EXPECT_EQ(CArticle::m_nRightClickMenu, 0);
    view->OnActivateView(TRUE, view, nullptr);
    EXPECT_NE(CUndoBar::s_pFnUndoTransactionNames, nullptr);
    EXPECT_EQ(CUndoBar::s_pFnUndoTransactionNames(view, FALSE).GetSize(), 0);
    EXPECT_EQ(tool->Named("Activate"), (std::vector<std::string>{"Activate 0", "Activate 1"}));
}

} // namespace

namespace {

// Each test opens the design itself, so it can register templates before opening.
class ModelessTest : public DesignHost {};

// The view keeps modeless dialogs: it skips null entries, finds a dialog by id, hides its dialogs
// on deactivation and shows them on activation. Removing a dialog destroys its window and returns
// 1 the first time and 0 for a repeat. The C++ objects are deleted by the test once their windows
// are gone.
TEST_F(ModelessTest, DialogsThatLiveWithTheViewFollowItsActivationAndAreFound) {
    constexpr UINT kFirst = 9410, kSecond = 9411;
    for (UINT id : {kFirst, kSecond})
        platform::RegisterDialogTemplate(
            DialogTemplate{id,
                           WS_POPUP | WS_CAPTION,
                           80,
                           40,
                           L"Tool",
                           L"MS Sans Serif",
                           8,
                           {{IDOK, WC_BUTTON, L"OK", WS_CHILD, 5, 20, 40, 14}}});
    ASSERT_NE(Open(), nullptr);
    auto* a = new CTavrinDialog(kFirst);
    auto* b = new CTavrinDialog(kSecond);
    ASSERT_TRUE(a->Create(kFirst));
    ASSERT_TRUE(b->Create(kSecond));
    view->fnAddModelessDlg(a);
    view->fnAddModelessDlg(nullptr); // empty entries are skipped
    view->fnAddModelessDlg(b);
    EXPECT_EQ(view->fnFindModelessDlg(kSecond), b);
    EXPECT_EQ(view->fnFindModelessDlg(1), nullptr);
    view->OnActivateView(FALSE, nullptr, view);
    EXPECT_FALSE(a->IsWindowVisible());
    view->OnActivateView(TRUE, view, nullptr);
    EXPECT_TRUE(b->IsWindowVisible());
    // The second removal of the same dialog finds nothing and returns 0.
    EXPECT_EQ(view->fnRemoveModelessDialog(a, 1), 1);
    EXPECT_EQ(view->fnRemoveModelessDialog(a, 1), 0);
    EXPECT_FALSE(::IsWindow(a->m_hWnd));
    delete a;
    // The view's end destroys what is left.
    HWND bw = b->m_hWnd;
    // This destroys the remaining dialog's window and forgets it, so it can no longer be found by
    // id.
    view->fnDeleteAllModelessDialogs();
    EXPECT_FALSE(::IsWindow(bw));
    EXPECT_EQ(view->fnFindModelessDlg(kSecond), nullptr);
    delete b;
}

} // namespace

namespace {

class ViewToolFlowTest : public DesignHost {};

// Deactivating with kDeactivateNullTool installs a plain CDesignTool, exactly that runtime class,
// and sets the first pane to "Ready". Activation returns 1 and sets the right-click menu. The
// select tool arrives only after Pump delivers its queued command, and it is checked only when its
// class is registered.
TEST_F(ViewToolFlowTest, ContextDeactivationSelectsTheNullToolAndActivationTheSelectTool) {
    ASSERT_NE(Open(), nullptr);
    Send(CDesignView::WM_CONTEXT_DEACTIVATED, CDesignView::kDeactivateNullTool);
    ASSERT_NE(page->GetDesignTool(), nullptr);
    EXPECT_EQ(page->GetDesignTool()->GetRuntimeClass(), RUNTIME_CLASS(CDesignTool));
    EXPECT_EQ(Pane(0), L"Ready");
    EXPECT_EQ(Send(CDesignView::WM_CONTEXT_ACTIVATED), 1);
    EXPECT_EQ(view->RightClickMenu(), int(CDesignView::IDR_RIGHT_CLICK_MENU));
    Pump();
    // The select tool, made by its class name, is current once its command came through.
    if (CRuntimeClass::FromName("CSelectTool")) {
        EXPECT_STREQ(page->GetDesignTool()->GetRuntimeClass()->m_lpszClassName, "CSelectTool");
    }
}

// A page of 1000 by 1000 holding a 50000 by 30000 box is enlarged by ZoomResize(1,0) as exactly
// one undo step, and the page is marked modified. One undo restores the old page extents.
TEST_F(ViewToolFlowTest, ZoomResizeRecordsAChangedDesignSizeAsOneUndoableStep) {
    ASSERT_NE(Open(), nullptr);
    page->Extents(CWindow(0, 0, 1000, 1000));
    auto* a = new CArticle;
    a->Item(new CViewBoxItem(CWindow(0, 0, 50000, 30000)));
    page->RootArticle()->AddChild(a);
    a->InvExtents(1);
    page->SetModifiedFlag(FALSE);
    const int undo = page->GetUndoCount();
    view->ZoomResize(1, 0);
    EXPECT_NE(page->Extents(), CWindow(0, 0, 1000, 1000));
    EXPECT_EQ(page->GetUndoCount(), undo + 1);
    EXPECT_TRUE(page->IsModified());
    page->PerformUndoTransaction();
    EXPECT_EQ(page->Extents(), CWindow(0, 0, 1000, 1000));
}

// InvalRect converts the data rectangle to client terms with the larger y as top, grows it by
// kInvalRectMargin and clips it to the client.
TEST_F(ViewToolFlowTest, LocalInvalidationsKeepTheirMargins) {
    ASSERT_NE(Open(), nullptr);
    Validate();
    CWindow w(10000, 10000, 20000, 15000);
    view->InvalRect(&w);
    CRect expected(w.x1, w.y2, w.x2, w.y1);
    view->DocToClient(expected);
    expected.InflateRect(CDesignView::kInvalRectMargin, CDesignView::kInvalRectMargin);
    expected.IntersectRect(&expected, CRect(0, 0, kViewWidth, kViewHeight));
    EXPECT_EQ(Invalid(), expected);
}

} // namespace

namespace {

class ViewHintTest : public DesignHost {};

// With the frame parameter off, the hint invalidates nothing. With it on, four strips along the
// frame's client rectangle, grown by 2, are invalidated, and their bounds reach one pixel further.
// The middle stays valid, which the update region shows and a bounding box could not.
TEST_F(ViewHintTest, ThePageFrameHintInvalidatesItsFourEdgesOnlyWhenTheFrameIsDrawn) {
    ASSERT_NE(Open(), nullptr);
    page->Extents(CWindow(0, 0, 50000, 40000));
    view->ZoomResize(0, 0);
    CAreaHint frame(CWindow(0, 0, 50000, 40000));
    Validate();
    view->OnUpdate(nullptr, CDesignView::kHintPageFrame, &frame);
    EXPECT_TRUE(Invalid().IsRectEmpty());
    QvSetAppParam(L"Draw Page Frame", 1);
    QvSetAppParam(L"Draw Page Frame Dashed", 1);
    view->OnUpdate(nullptr, CDesignView::kHintPageFrame, &frame);
    CRect r(0, 40000, 50000, 0);
    view->DocToClient(r);
    r.InflateRect(2, 2);
    // The four strips span the frame; its inside stays valid.
    EXPECT_EQ(Invalid(), CRect(r.left - 1, r.top - 1, r.right + 1, r.bottom + 1));
    CRgn update;
    update.CreateRectRgn(0, 0, 0, 0);
    // The update region is read, not just its bounding box, so that a point inside the frame can
    // be checked.
    view->GetUpdateRgn(&update);
    EXPECT_FALSE(update.PtInRegion((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    EXPECT_TRUE(update.PtInRegion(r.left, (r.top + r.bottom) / 2));
}

// The title name "Design" comes from the template of the view's context.
TEST_F(ViewHintTest, TheTitleNameComesFromTheTemplateOfTheViewsContext) {
    ASSERT_NE(Open(), nullptr);
    CString name;
    EXPECT_TRUE(view->GetViewTitleName(name));
    EXPECT_EQ(name, L"Design");
}

} // namespace
