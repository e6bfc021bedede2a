/*
 * Tests CCustomToolBar inside a real frame window with one view, reading application parameters
 * from a settings sandbox. SetUp registers two one-button toolbar templates of different sizes,
 * makes a CMenuFrame the main window and gives it an active view. TearDown resets the customised
 * view, customize mode, the main window and the parameter cache, so no test leaks state into the
 * next. The tests cover one-time creation, the Undo/Redo drop-downs, view binding and listing, row
 * height, reset posting, float placement, the right-click menu and the cached button style.
 */
#include "toolbars/custom_tool_bar.h"

#include "pivora/app_params.h"
#include "pivora/jox_view.h"
#include "platform/framework/docking_manager.h"
#include "platform/framework/frame_wnd.h"
#include "platform/tests/settings_sandbox.h"
#include "platform/windowing/message.h"
#include "toolbars/undo_bar.h"
#include "toolbars/undo_button.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kSmall = 810, kTall = 811, kA = 812, kEdit = 813;

// A main window that notes the toolbar menu requests it gets.
class CMenuFrame : public CFrameWnd {
public:
    // It stores each request's lParam, the packed screen point, and still passes every message to
    // the base frame.
    BOOL OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) override {
        if (msg == CCustomToolBar::WM_TOOLBAR_MENU)
            menus.push_back(lp);
        return CFrameWnd::OnWndMsg(msg, wp, lp, result);
    }
    std::vector<LPARAM> menus;
};

class CTestView : public CJoxView {
public:
    CTestView() = default;
};

class CustomToolBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing the cache first means fnGetButtonStyle's one-time read starts fresh in this
        // test.
        QvResetAppParamCache();
        platform::RegisterToolBarTemplate({kSmall, 16, 16, {kA}});
        platform::RegisterToolBarTemplate({kTall, 24, 30, {kA}});
        frame = new CMenuFrame;
        ASSERT_TRUE(frame->Create(nullptr, L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                  CRect(100, 50, 740, 530)));
        // Toolbar code that messages the main window, such as the right-click request, reaches
        // this frame.
        AfxSetMainWnd(frame);
        view = new CTestView;
        ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200),
                                 frame, AFX_IDW_PANE_FIRST, nullptr));
        // The view must be active, because DefaultFloatRect places a floated bar inside the active
        // view.
        frame->SetActiveView(view, FALSE);
    }
    void TearDown() override {
        CCustomToolBar::s_pCustView = nullptr;
        CMFCToolBar::SetCustomizeMode(FALSE);
        AfxSetMainWnd(nullptr);
        frame->DestroyWindow();
        QvResetAppParamCache();
    }
    // Messages of one kind waiting for wnd, taken off the queue.
    int TakePosted(HWND wnd, UINT msg) {
        int n = 0;
        MSG m;
        // A null wnd takes messages for any window of this thread as well as thread messages.
        // PM_REMOVE empties the queue, so the next count starts from zero.
        while (::PeekMessageW(&m, wnd, msg, msg, PM_REMOVE))
            ++n;
        return n;
    }

    SettingsSandbox box;
    CMenuFrame* frame = nullptr;
    CJoxView* view = nullptr;
};

TEST_F(CustomToolBarTest, CreatesItsWindowOnceWithoutHideInPlace) {
    CCustomToolBar bar;
    EXPECT_FALSE(bar.IsCreated());
    ASSERT_TRUE(
        bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_HIDE_INPLACE, 60003, kSmall));
    const HWND first = bar.m_hWnd;
    EXPECT_TRUE(bar.IsCreated());
    EXPECT_EQ(bar.GetDlgCtrlID(), 60003);
    // The template lists a single button, kA.
    EXPECT_EQ(bar.GetCount(), 1);
    EXPECT_EQ(bar.GetContextMask(), 0u); // the registry gives the mask
    // A second Create on a live bar returns TRUE and keeps the first window handle.
    EXPECT_TRUE(bar.Create(frame, WS_CHILD, 60003));
    EXPECT_EQ(bar.m_hWnd, first);

    CCustomToolBar missing;
    // A missing resource makes Create return FALSE, yet the window already exists, so IsCreated
    // still reports TRUE.
    EXPECT_FALSE(missing.Create(frame, WS_CHILD, 60004, 4242)); // no such resource
    EXPECT_TRUE(missing.IsCreated());
}

// The Undo and Redo buttons of a toolbar resource carry the drop-down list of the recent
// actions; the other buttons stay plain.
TEST_F(CustomToolBarTest, UndoAndRedoButtonsGetTheirDropDowns) {
    // The 0 entry counts among the four buttons, which puts Undo and Redo at indices 2 and 3.
    platform::RegisterToolBarTemplate(
        {kEdit, 16, 16, {kA, 0, CUndoBar::ID_EDIT_UNDO, CUndoBar::ID_EDIT_REDO}});
    CCustomToolBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE | CBRS_TOP, 60005, kEdit));
    ASSERT_EQ(bar.GetCount(), 4);
    EXPECT_EQ(dynamic_cast<CUndoButton*>(bar.GetButton(0)), nullptr);
    for (const auto& [index, redo] : {std::pair{2, FALSE}, std::pair{3, TRUE}}) {
        auto* button = dynamic_cast<CUndoButton*>(bar.GetButton(index));
        ASSERT_NE(button, nullptr) << index;
        EXPECT_EQ(button->IsRedo(), redo);
        EXPECT_TRUE(button->m_bDrawDownArrow);
    }
}

// A bar created while customize mode is on takes kAllContexts and the customised view.
TEST_F(CustomToolBarTest, MadeWhileCustomisingBelongsEverywhere) {
    CCustomToolBar::SetCustomisedView(view);
    CMFCToolBar::SetCustomizeMode(TRUE);
    CCustomToolBar bar;
    ASSERT_TRUE(bar.Create(frame));
    EXPECT_EQ(bar.GetContextMask(), CCustomToolBar::kAllContexts);
    EXPECT_EQ(bar.GetView(), view);
}

// AllowShowOnList is false without a window. It is also false while the bar's view differs from
// the customised view and the mask is 0. It becomes true once either the views match or the mask
// covers every context.
TEST_F(CustomToolBarTest, BindingAndListing) {
    CCustomToolBar bar;
    EXPECT_FALSE(bar.AllowShowOnList()); // no window yet
    ASSERT_TRUE(bar.Create(frame));
    EXPECT_FALSE(bar.AllowShowOnList()); // bound to no view the menu works for
    bar.SetView(view);
    CCustomToolBar::SetCustomisedView(view);
    EXPECT_TRUE(bar.AllowShowOnList());
    bar.UnsetView(nullptr);
    EXPECT_EQ(bar.GetView(), view); // only the bound view unbinds
    bar.UnsetView(view);
    EXPECT_EQ(bar.GetView(), nullptr);
    EXPECT_FALSE(bar.AllowShowOnList());
    bar.AddContextMask(CCustomToolBar::kAllContexts);
    EXPECT_TRUE(bar.AllowShowOnList());
}

// The 16-pixel template falls below kMinRowHeight and is raised to 22. The taller template's 30 is
// kept.
TEST_F(CustomToolBarTest, RowsAreAtLeast22High) {
    const struct {
        UINT resource;
        int height;
    } cases[] = {{kSmall, 22}, {kTall, 30}};
    for (const auto& c : cases) {
        CCustomToolBar bar;
        ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE, 60001, c.resource));
        EXPECT_EQ(bar.GetRowHeight(), c.height) << c.resource;
    }
}

TEST_F(CustomToolBarTest, ResetIsPostedToALiveViewOnly) {
    // This first drain discards leftovers from earlier tests.
    TakePosted(nullptr, CCustomToolBar::WM_RESET_CONTEXT_TOOLBARS);
    CCustomToolBar bar;
    ASSERT_TRUE(bar.Create(frame));
    EXPECT_FALSE(bar.RestoreOriginalstate()); // no view: no stray thread message
    EXPECT_EQ(TakePosted(nullptr, CCustomToolBar::WM_RESET_CONTEXT_TOOLBARS), 0);
    bar.SetView(view);
    EXPECT_TRUE(bar.RestoreOriginalstate());
    EXPECT_EQ(TakePosted(view->m_hWnd, CCustomToolBar::WM_RESET_CONTEXT_TOOLBARS), 1);
    frame->SetActiveView(nullptr, FALSE);
    view->DestroyWindow(); // the design window closes without unbinding
    // The view's window is gone, so GetView returns null even though UnsetView was never called.
    EXPECT_EQ(bar.GetView(), nullptr);
    EXPECT_FALSE(bar.RestoreOriginalstate());
    EXPECT_EQ(TakePosted(nullptr, CCustomToolBar::WM_RESET_CONTEXT_TOOLBARS), 0);
}

TEST_F(CustomToolBarTest, FloatsTwoButtonsInsideTheActiveView) {
    CCustomToolBar bar;
    ASSERT_TRUE(bar.Create(frame, WS_CHILD | WS_VISIBLE, 60001, kSmall));
    CDockingManager docking(frame);
    POINT origin{0, 0};
    ::ClientToScreen(view->m_hWnd, &origin);
    // An empty rect asks for the default place. That is 32 pixels, two 16-pixel buttons, right of
    // and below the view's client origin, and the rect is remembered.
    ASSERT_TRUE(docking.FloatPane(&bar, CRect()));
    const CRect placed = docking.GetFloatRect(&bar);
    EXPECT_EQ(placed.TopLeft(), CPoint(origin.x + 32, origin.y + 32));
    EXPECT_EQ(bar.GetDefaultFloatRect(), placed);
    EXPECT_TRUE(docking.IsFloating(&bar));
    // A remembered place is kept.
    ASSERT_TRUE(docking.FloatPane(&bar, CRect(5, 6, 50, 40)));
    EXPECT_EQ(docking.GetFloatRect(&bar), CRect(5, 6, 50, 40));
}

TEST_F(CustomToolBarTest, RightClickAsksTheMainWindowForTheMenu) {
    CCustomToolBar bar;
    ASSERT_TRUE(bar.Create(frame));
    LRESULT result = 1;
    // The button-down message is consumed, but the menu is only requested on button-up. The client
    // point (3,4) is then converted to screen coordinates.
    EXPECT_TRUE(bar.OnWndMsg(WM_RBUTTONDOWN, 0, MAKELPARAM(3, 4), &result));
    EXPECT_TRUE(frame->menus.empty());
    bar.OnWndMsg(WM_RBUTTONUP, 0, MAKELPARAM(3, 4), &result);
    POINT pt{3, 4};
    ::ClientToScreen(bar.m_hWnd, &pt);
    ASSERT_EQ(frame->menus.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(frame->menus[0]), pt.x);
    EXPECT_EQ(GET_Y_LPARAM(frame->menus[0]), pt.y);
}

TEST_F(CustomToolBarTest, ButtonStyleOutOfRangeIsTheDefault) {
    QvSetAppParam(L"Tool Bar Button Style", 9);
    // 9 is out of range and falls back to 0. Because the value is cached, setting 1 afterwards is
    // not seen.
    EXPECT_EQ(CCustomToolBar::fnGetButtonStyle(), 0);
    QvSetAppParam(L"Tool Bar Button Style", 1);
    EXPECT_EQ(CCustomToolBar::fnGetButtonStyle(), 0); // read once for the program's life
}

} // namespace
