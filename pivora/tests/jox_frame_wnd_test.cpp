/*
 * Exercises CJoxFrameWnd as the main MDI frame of a CJoxWinAppEx with one design template. SetUp
 * registers the template's string, creates the frame and makes it the main window; TearDown
 * destroys it only if it still exists. Tests cover the message filter while redraw is off, the
 * list of tab windows waiting for an idle repaint, view activation following the main window, the
 * modified star in titles and tabs, and panes docked through the frame's docking manager.
 */
#include "pivora/jox_frame_wnd.h"

#include "design_fixture.h"
#include "pivora/jox_child_wnd.h"
#include "pivora/jox_doc_template.h"
#include "pivora/jox_tab_ctrl.h"
#include "pivora/jox_view.h"
#include "pivora/jox_win_app_ex.h"
#include "platform/framework/mfc_tool_bar.h"
#include "platform/windowing/dialog_template.h"

#include <gtest/gtest.h>

namespace {

// A view that records its last activation, so tests can see whether the frame reactivates it.
class CPlainJoxView : public CJoxView {
    DECLARE_DYNCREATE(CPlainJoxView)
public:
    void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override {
        CJoxView::OnActivateView(activate, activated, deactivated);
        active = activate != FALSE;
    }
    bool active = false;
};
IMPLEMENT_DYNCREATE(CPlainJoxView, CJoxView)

class JoxFrameTest : public DesignTest {
protected:
    void SetUp() override {
        DesignTest::SetUp();
        platform::ResetMessageQueue();
        // String 610 is the same resource id handed to the template below.
        platform::RegisterStrings({{610, L"\nDesign\nDesign"}});
        app.SetContextCount(100);
        tmpl = new CJoxDocTemplate(610, RUNTIME_CLASS(CJoxPage), RUNTIME_CLASS(CJoxChildWnd),
                                   RUNTIME_CLASS(CPlainJoxView), 1);
        app.AddDocTemplate(1, tmpl, 1);
        frame = new CJoxFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, L"Kelvane",
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE | FWS_ADDTOTITLE,
                                  CRect(0, 0, 800, 600)));
        AfxSetMainWnd(frame);
    }
    void TearDown() override {
        // Checks the handle first so a frame already gone is not destroyed twice.
        if (::IsWindow(frame->m_hWnd))
            frame->DestroyWindow();
        platform::ResetMessageQueue();
        DesignTest::TearDown();
    }
    CJoxWinAppEx app;
    CJoxDocTemplate* tmpl = nullptr;
    CJoxFrameWnd* frame = nullptr;
};

TEST_F(JoxFrameTest, RedrawOffMakesPaintInputAndShowMessagesIgnorable) {
    EXPECT_EQ(JoxGetMainWnd(), frame);
    // With redraw off, the first four cases are to be dropped and the last three not.
    frame->SendMessage(WM_SETREDRAW, FALSE);
    struct Case {
        UINT msg;
        bool ignored;
    } cases[] = {{WM_PAINT, true}, {0x201, true},  {0x109, true},   {WM_SHOWWINDOW, true},
                 {0x20E, false},   {0x10A, false}, {WM_SIZE, false}};
    for (const Case& c : cases)
        EXPECT_EQ(frame->IgnoreMessage(c.msg), c.ignored) << std::hex << c.msg;
    MSG paint{frame->m_hWnd, WM_PAINT, 0, 0, 0, {0, 0}};
    // The held paint is not asked for again (a message loop would spin) but comes back with
    // redraw.
    frame->Invalidate();
    // PreTranslateMessage swallows the held paint and its update region is cleared, yet turning
    // redraw back on invalidates the window again.
    EXPECT_TRUE(frame->PreTranslateMessage(&paint));
    RECT dirty{};
    EXPECT_FALSE(::GetUpdateRect(frame->m_hWnd, &dirty, FALSE));
    frame->SendMessage(WM_SETREDRAW, TRUE);
    EXPECT_TRUE(::GetUpdateRect(frame->m_hWnd, &dirty, FALSE));
    for (const Case& c : cases)
        EXPECT_FALSE(frame->IgnoreMessage(c.msg)) << std::hex << c.msg;
    // Once redraw is back on, the same paint passes through.
    EXPECT_FALSE(frame->PreTranslateMessage(&paint));
    frame->SendMessage(WM_ENTERSIZEMOVE);
    EXPECT_TRUE(frame->IsResizing());
    frame->SendMessage(WM_EXITSIZEMOVE);
    EXPECT_FALSE(frame->IsResizing());
}

TEST_F(JoxFrameTest, WindowsOfChangedTabsRepaintAtTheNextIdleButNotDuringATabDrag) {
    tmpl->OpenDocumentFile(nullptr);
    tmpl->OpenDocumentFile(nullptr);
    CMFCTabCtrl* tabs = frame->GetTabGroup(0);
    ASSERT_NE(dynamic_cast<CJoxTabCtrl*>(tabs), nullptr);
    HWND first = tabs->GetTabHwnd(0);
    // Idles until the repaints queued by opening two designs are flushed, so the list starts
    // empty.
    while (!const_cast<CList<HWND, HWND>&>(frame->PendingRedraws()).IsEmpty())
        frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    // Activating a tab queues exactly its window.
    tabs->SetActiveTab(0);
    ASSERT_EQ(frame->PendingRedraws().GetCount(), 1);
    EXPECT_EQ(frame->PendingRedraws().GetHead(), first);
    // A drag with the left button over the tabs keeps the list.
    tabs->SetCapture();
    platform::SetKeyDown(VK_LBUTTON, true);
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(frame->PendingRedraws().GetCount(), 1);
    platform::SetKeyDown(VK_LBUTTON, false);
    ReleaseCapture();
    // Validating first means any update region found after the idle pass was made by the flush.
    ValidateRect(first, nullptr);
    // The idle flush sets the redraw-all flag back to 1.
    CJoxView::SetRedrawAll(0);
    frame->SendMessage(WM_IDLEUPDATECMDUI, TRUE);
    EXPECT_EQ(frame->PendingRedraws().GetCount(), 0);
    EXPECT_EQ(CJoxView::GetRedrawAll(), 1);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(first, &update, FALSE));
}

// The program's activation coming and going (another program's window in between) leaves the
// active design's view active once the main window is active again.
TEST_F(JoxFrameTest, TheActiveViewIsActiveAgainWhenTheMainWindowIs) {
    tmpl->OpenDocumentFile(nullptr);
    CFrameWnd* child = frame->GetActiveFrame();
    // The view is found through the active MDI child; a null child leaves view null and stops the
    // test.
    auto* view = dynamic_cast<CPlainJoxView*>(child ? child->GetActiveView() : nullptr);
    ASSERT_NE(view, nullptr);
    ::SetActiveWindow(frame->m_hWnd);
    EXPECT_TRUE(view->active);
    ::SetActiveWindow(nullptr);
    EXPECT_FALSE(view->active);
    ::SetActiveWindow(frame->m_hWnd);
    EXPECT_TRUE(view->active);
}

TEST_F(JoxFrameTest, AModifiedPageShowsAStarInItsTitleAndTab) {
    CDocument* doc = tmpl->OpenDocumentFile(nullptr);
    auto* child = dynamic_cast<CJoxChildWnd*>(frame->MDIGetActive());
    ASSERT_NE(child, nullptr);
    doc->SetModifiedFlag(TRUE);
    app.OnIdle(0); // the view notices the difference
    CString title;
    child->GetWindowText(title);
    // The star appears in the child window's text and tab label only; the document title stays
    // plain.
    EXPECT_EQ(title, L"Design1*");
    EXPECT_EQ(doc->GetTitle(), L"Design1");
    EXPECT_EQ(child->ModifiedInTitle(), 1);
    CString label;
    frame->GetTabGroup(0)->GetTabLabel(0, label);
    EXPECT_EQ(label, L"Design1*");
    doc->SetModifiedFlag(FALSE);
    app.OnIdle(0);
    child->GetWindowText(title);
    EXPECT_EQ(title, L"Design1");
    EXPECT_EQ(child->ModifiedInTitle(), 0);
    // A move to where the child already is changes nothing and asks for no repaint.
    RECT r;
    GetWindowRect(child->m_hWnd, &r);
    POINT tl{r.left, r.top};
    // SetWindowPos on a child takes coordinates in its parent's client area, so the screen
    // rectangle is converted first.
    ScreenToClient(GetParent(child->m_hWnd), &tl);
    // Clearing the update region first makes any new one the move's doing.
    ValidateRect(child->m_hWnd, nullptr);
    child->SetWindowPos(nullptr, tl.x, tl.y, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(child->m_hWnd, &update, FALSE));
}

TEST_F(JoxFrameTest, APaneDockedThroughTheFramesDockingManagerTakesItsRoomInThatFrame) {
    CDockingManager* docking = frame->GetDockingManager();
    ASSERT_NE(docking, nullptr);
    CMFCToolBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 700));
    bar.InsertButton(CMFCToolBarButton(900));
    docking->EnableDocking(&bar, CBRS_ALIGN_ANY);
    ASSERT_TRUE(docking->DockPane(&bar));
    // The toolbar was created with id 700, which the frame now finds among its control bars.
    EXPECT_EQ(frame->GetControlBar(700), &bar);
    // The design windows' area starts below the docked bar.
    CRect barRect, area;
    bar.GetWindowRect(&barRect);
    frame->GetClientArea()->GetWindowRect(&area);
    EXPECT_GT(barRect.Height(), 0);
    // The MDI client area sits right below the docked bar.
    EXPECT_EQ(area.top, barRect.bottom);
    docking->RemovePane(&bar);
    EXPECT_EQ(frame->GetControlBar(700), nullptr);
    bar.DestroyWindow();
}

} // namespace
