/*
 * Main MDI frame that can hold back painting and input while WM_SETREDRAW has redraw off, and that
 * queues tab windows to be repainted at idle. While redraw is off, pretranslated WM_PAINT messages
 * are swallowed, and their windows are validated and remembered; turning redraw back on
 * invalidates them. Tab activation and moves between tab groups add window handles to
 * m_WindowList, which OnIdleUpdateCmdUI drains with RedrawWindow unless a tab drag holds the mouse
 * capture. OnWndMsg dispatches these messages by hand instead of through a message map.
 */
#include "pivora/jox_frame_wnd.h"

#include "pivora/jox_tab_ctrl.h"
#include "pivora/jox_view.h"
#include "platform/framework/mdi_child_wnd_ex.h"
#include "platform/windowing/ui_notify.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CJoxFrameWnd, CMDIFrameWndEx)

CJoxFrameWnd* JoxGetMainWnd() {
    return dynamic_cast<CJoxFrameWnd*>(AfxGetMainWnd());
}

CJoxFrameWnd::CJoxFrameWnd() {
    m_pTabCtrlClass = RUNTIME_CLASS(CJoxTabCtrl);
}

CJoxFrameWnd::~CJoxFrameWnd() = default;

BOOL CJoxFrameWnd::PreTranslateMessage(MSG* msg) {
    // The paint is swallowed here; HoldPaint validates the window so Windows stops asking, and
    // remembers it for later.
    if (msg && msg->message == WM_PAINT && m_bRedrawSuppressed) {
        HoldPaint(msg->hwnd);
        return TRUE;
    }
    return CMDIFrameWndEx::PreTranslateMessage(msg);
}

bool CJoxFrameWnd::IgnoreMessage(UINT msg) const {
    switch (msg) {
    case WM_PAINT:
    case WM_ERASEBKGND:
    case WM_SHOWWINDOW:
    case WM_WINDOWPOSCHANGED:
    case WM_NCPAINT:
        // These messages count as ignorable only while redraw is off; otherwise they are not
        // ignored.
        return m_bRedrawSuppressed;
    default:
        // Messages in the two listed numeric ranges are likewise ignored only while redraw is off.
        if ((msg >= 0x201 && msg <= 0x20D) || (msg >= 0x100 && msg <= 0x109))
            return m_bRedrawSuppressed;
        return false;
    }
}

void CJoxFrameWnd::AdjustClientArea() {
    // The base layout pass is skipped while redraw is off.
    if (!m_bRedrawSuppressed)
        CMDIFrameWndEx::AdjustClientArea();
}

void CJoxFrameWnd::HoldPaint(HWND wnd) {
    if (!::IsWindow(wnd))
        return;
    ::ValidateRect(wnd, nullptr);
    // ValidateRect has cleared the update region. The list keeps each handle once however many
    // paints arrive.
    if (std::find(m_HeldPaints.begin(), m_HeldPaints.end(), wnd) == m_HeldPaints.end())
        m_HeldPaints.push_back(wnd);
}

LRESULT CJoxFrameWnd::OnSetRedraw(WPARAM redraw, LPARAM) {
    // A wParam of 0 turns redraw off; any other value turns it on.
    m_bRedrawSuppressed = redraw == 0;
    if (!m_bRedrawSuppressed) {
        std::vector<HWND> held;
        // The held list is moved out and emptied before invalidating, and windows destroyed
        // meanwhile are skipped.
        held.swap(m_HeldPaints);
        for (HWND h : held)
            if (::IsWindow(h))
                ::InvalidateRect(h, nullptr, TRUE);
    }
    // The change is announced whether redraw went off or on.
    platform::NotifyUi(platform::UiChange::Redraw, m_hWnd, this);
    return 0;
}

LRESULT CJoxFrameWnd::OnEnterSizeMove(WPARAM, LPARAM) {
    // Default runs before the flag is set on entry, and after it is cleared on exit, so the flag
    // is set only between the two.
    Default();
    m_bResizing = true;
    return 0;
}

LRESULT CJoxFrameWnd::OnExitSizeMove(WPARAM, LPARAM) {
    m_bResizing = false;
    return Default();
}

LRESULT CJoxFrameWnd::OnActivateTopLevel(WPARAM, LPARAM) {
    Default();
    // Only when this frame is the main window does the active view get a deactivation call, naming
    // itself as both views.
    if (AfxGetMainWnd() == this) {
        CFrameWnd* active = GetActiveFrame();
        if (auto* view = dynamic_cast<CJoxView*>(active ? active->GetActiveView() : nullptr))
            view->OnActivateView(FALSE, view, nullptr);
    }
    return 0;
}

void CJoxFrameWnd::Queue(HWND wnd, bool evenWhenPresent) {
    // Null handles are never queued. evenWhenPresent allows a duplicate entry, which makes that
    // window redraw twice.
    if (wnd && (evenWhenPresent || !m_WindowList.Find(wnd)))
        m_WindowList.AddTail(wnd);
}

LRESULT CJoxFrameWnd::OnChangedActiveTab(WPARAM tabIndex, LPARAM tabControl) {
    // The lParam carries the tab control pointer, and the wParam the tab index.
    if (auto* tabs = reinterpret_cast<CMFCTabCtrl*>(tabControl))
        Queue(tabs->GetTabHwnd(int(tabIndex)), false);
    return 0;
}

LRESULT CJoxFrameWnd::OnMoveTab(WPARAM, LPARAM tabIndex) {
    // A moved tab's window is dropped from the redraw queue, at its first entry only.
    if (CMFCTabCtrl* tabs = GetActiveTabGroup())
        if (POSITION pos = m_WindowList.Find(tabs->GetTabHwnd(int(tabIndex))))
            m_WindowList.RemoveAt(pos);
    return 0;
}

LRESULT CJoxFrameWnd::OnMoveToTabGroup(WPARAM fromTabControl, LPARAM toTabControl) {
    // Handles are looked up only in MFC's permanent map; a handle with no MFC object gives null
    // and is skipped.
    auto tabsOf = [](HWND h) { return dynamic_cast<CMFCTabCtrl*>(CWnd::FromHandlePermanent(h)); };
    if (CMFCTabCtrl* from = tabsOf(reinterpret_cast<HWND>(fromTabControl)))
        Queue(from->GetTabHwnd(from->GetActiveTab()), false);
    if (CMFCTabCtrl* to = tabsOf(reinterpret_cast<HWND>(toTabControl)))
        Queue(to->GetTabHwnd(to->GetActiveTab()), true);
    return 0;
}

void CJoxFrameWnd::OnIdleUpdateCmdUI() {
    if (!m_WindowList.IsEmpty()) {
        HWND capture = ::GetCapture();
        // A tab drag means a tab control holds the capture while the left button is down; then the
        // queue is left untouched for a later idle.
        const bool tabDrag = capture &&
                             dynamic_cast<CMFCTabCtrl*>(CWnd::FromHandlePermanent(capture)) &&
                             (GetKeyState(VK_LBUTTON) & 0x8000);
        // While a tab is dragged the list waits for a later idle.
        if (!capture || !tabDrag) {
            CJoxView::SetRedrawAll(1);
            while (!m_WindowList.IsEmpty()) {
                HWND h = m_WindowList.RemoveHead();
                if (::IsWindow(h))
                    ::RedrawWindow(h, nullptr, nullptr,
                                   RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
            }
        }
    } else {
        CJoxView::SetRedrawAll(1);
    }
    // The base idle update always runs, whatever happened to the queue.
    CMDIFrameWndEx::OnIdleUpdateCmdUI();
}

BOOL CJoxFrameWnd::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    LRESULT r = 0;
    switch (msg) {
    case WM_SETREDRAW:
        r = OnSetRedraw(wp, lp);
        break;
    case WM_ENTERSIZEMOVE:
        r = OnEnterSizeMove(wp, lp);
        break;
    case WM_EXITSIZEMOVE:
        r = OnExitSizeMove(wp, lp);
        break;
    case WM_ACTIVATETOPLEVEL:
        r = OnActivateTopLevel(wp, lp);
        break;
    case AFX_WM_CHANGE_ACTIVE_TAB:
        OnChangedActiveTab(wp, lp);
        // An active-tab change is queued and still passed on, so MFC's own tab handling runs too.
        return CMDIFrameWndEx::OnWndMsg(msg, wp, lp, result);
    case AFX_WM_ON_MOVE_TAB:
        r = OnMoveTab(wp, lp);
        break;
    case AFX_WM_ON_MOVETOTABGROUP:
        r = OnMoveToTabGroup(wp, lp);
        break;
    default:
        return CMDIFrameWndEx::OnWndMsg(msg, wp, lp, result);
    }
    // Handled messages store their result and return TRUE, so MFC does not route them further.
    if (result)
        *result = r;
    return TRUE;
}
