/*
 * Builds the inside of the undo or redo drop-down. On creation it records the active design view
 * and that view's window handle. It then fills the list from the registered names callback. The
 * window is sized to at most twelve rows plus a label strip. Layout puts the label under the list;
 * OnPaint draws only that strip, since the list is its own child window. Create sizes the window
 * only after OnCreate has filled the list, because the size depends on the entries. Picking row i
 * selects the rows up to it, posts a close to the parent, then posts i + 1 commands to the
 * recorded view's window.
 */
#include "toolbars/undo_bar.h"

#include "pivora/jox_view.h"
#include "platform/framework/frame_wnd.h"
#include "platform/framework/visual_look.h"
#include "platform/graphics/dc.h"
#include "platform/graphics/gdi_objects.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CUndoBar, CWnd)

CUndoBar::TransactionNamesFn CUndoBar::s_pFnUndoTransactionNames = nullptr;

namespace {

// Falls back when the string resource is missing or loads empty, so the label and the unnamed rows
// get text either way.
CString LoadText(UINT id, const wchar_t* fallback) {
    CString text;
    if (!AfxLoadString(id, text) || text.IsEmpty())
        text = fallback;
    return text;
}

// Null when there is no main frame window, no active frame, or when the active view is not a
// design view.
CJoxView* ActiveDesignView() {
    auto* main = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    CFrameWnd* frame = main ? main->GetActiveFrame() : nullptr;
    return frame ? dynamic_cast<CJoxView*>(frame->GetActiveView()) : nullptr;
}

} // namespace

CUndoBar::~CUndoBar() {
    if (::IsWindow(m_wndList.m_hWnd))
        m_wndList.DestroyWindow();
}

// The pointer is handed out only while the window recorded at creation still exists, so a view
// closed while the drop-down is open reads as null.
CJoxView* CUndoBar::GetView() const {
    return m_hViewWnd && ::IsWindow(m_hViewWnd) ? m_pView : nullptr;
}

// The window starts at 1 by 1 because its size depends on the list that OnCreate fills; only after
// that are the size and the layout worked out.
BOOL CUndoBar::Create(CWnd* parent, CPoint topLeft) {
    if (!CreateEx(0, nullptr, L"", (parent ? WS_CHILD : WS_POPUP) | WS_VISIBLE,
                  CRect(topLeft.x, topLeft.y, topLeft.x + 1, topLeft.y + 1), parent, 0))
        return FALSE;
    const CSize size = CalcSize();
    MoveWindow(topLeft.x, topLeft.y, size.cx, size.cy);
    Layout();
    return TRUE;
}

int CUndoBar::OnCreate(CREATESTRUCTW* cs) {
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    if (!m_wndList.Create(CRect(0, 0, 1, 1), this, m_bRedo ? kRedoListId : kUndoListId))
        return -1;
    m_pView = ActiveDesignView();
    m_hViewWnd = m_pView ? m_pView->m_hWnd : nullptr;
    Fill();
    return 0;
}

void CUndoBar::Fill() {
    CDC* dc = GetDC();
    // Without a device context the text height falls back to 13. Rows are the text height plus 3,
    // so 13 gives 16-pixel rows and a 21-pixel label (13 * 5 / 3).
    const int fontHeight = dc ? std::max<int>(1, dc->GetTextExtent(L"Ag").cy) : 13;
    m_wndList.SetItemHeight(fontHeight + 3);
    int widest = 0;
    if (s_pFnUndoTransactionNames) {
        // Runs only when a callback is registered; otherwise the list stays empty and the label is
        // formatted with zero.
        const CStringArray& names = s_pFnUndoTransactionNames(GetView(), m_bRedo);
        const CString unnamed = LoadText(IDS_UNNAMED_ACTION, L"<Unnamed action>");
        for (int i = 0; i < int(names.GetSize()); ++i) {
            const CString& text = names[i].IsEmpty() ? unnamed : names[i];
            m_wndList.AddEntry(text);
            if (dc)
                widest = std::max<int>(widest, dc->GetTextExtent(text).cx);
        }
    }
    m_nListWidth = widest + 8;
    if (m_wndList.GetCount() > 0)
        m_wndList.SelectUpTo(0);
    else
        UpdateLabel(0);
    m_nLabelHeight = fontHeight * 5 / 3;
    if (dc) {
        // The width is at least one and a half times the label's text as it stands after the
        // selection above.
        m_nListWidth = std::max<int>(m_nListWidth, dc->GetTextExtent(m_strLabel).cx * 3 / 2);
        ReleaseDC(dc);
    }
}

CSize CUndoBar::CalcSize() const {
    // Example: 20 names, 16-pixel rows and a 21-pixel label give a height of 12 * 16 + 21 = 213;
    // rows past twelve are reached by scrolling.
    const int rows = std::min(m_wndList.GetCount(), nMaxShownTransactions);
    return CSize(m_nListWidth, rows * m_wndList.GetItemHeight() + m_nLabelHeight);
}

void CUndoBar::Layout() {
    CRect client;
    GetClientRect(&client);
    m_rectLabel = CRect(client.left, client.bottom - m_nLabelHeight, client.right, client.bottom);
    // The list takes the height the label leaves, clamped at zero.
    m_wndList.MoveWindow(client.left, client.top, client.Width(),
                         std::max(0, client.Height() - m_nLabelHeight));
    // Shows the newest entry at the top again after a move or resize.
    m_wndList.SetTopIndex(0);
}

void CUndoBar::UpdateLabel(int n) {
    const CString format = m_bRedo ? LoadText(IDS_REDO_ACTIONS, L"Redo %d Action(s)")
                                   : LoadText(IDS_UNDO_ACTIONS, L"Undo %d Action(s)");
    m_strLabel.Format(format, n);
    PaintLabel();
}

void CUndoBar::PaintLabel() {
    // Skipped before the window exists and before the first layout, while the strip is still
    // empty.
    if (::IsWindow(m_hWnd) && !m_rectLabel.IsRectEmpty())
        ::RedrawWindow(m_hWnd, &m_rectLabel, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void CUndoBar::OnPaint() {
    PAINTSTRUCT ps;
    HDC hdc = ::BeginPaint(m_hWnd, &ps);
    if (!hdc)
        return;
    CDC dc;
    dc.Attach(hdc);
    if (!m_rectLabel.IsRectEmpty()) {
        dc.FillSolidRect(&m_rectLabel, platform::GetBarBackgroundColour());
        CRect inner = m_rectLabel;
        inner.DeflateRect(1, 1);
        CRgn clip;
        // The text is clipped to the strip less its one-pixel edge; a strip two pixels high or
        // less gets only its background.
        if (!inner.IsRectEmpty() && clip.CreateRectRgnIndirect(&inner)) {
            dc.SelectClipRgn(&clip);
            dc.SetBkMode(TRANSPARENT);
            dc.SetTextColor(platform::GetBarTextColour());
            const CSize text = dc.GetTextExtent(m_strLabel);
            // Centring: an inner strip 100 wide with text 60 wide starts the text 20 pixels in.
            dc.TextOut(inner.left + (inner.Width() - text.cx) / 2,
                       inner.top + (inner.Height() - text.cy) / 2, m_strLabel);
            dc.SelectClipRgn(nullptr);
        }
    }
    // Detached before EndPaint so the handle from BeginPaint is ended by EndPaint alone.
    dc.Detach();
    ::EndPaint(m_hWnd, &ps);
}

void CUndoBar::DoUndo(int n) {
    // WM_CLOSE is posted, not sent, so it is queued ahead of the commands below and the parent
    // closes after this handler returns.
    if (CWnd* parent = GetParent(); parent && ::IsWindow(parent->m_hWnd))
        parent->PostMessage(WM_CLOSE);
    // The design window may have closed while the list was open: post only to a live one.
    if (!m_hViewWnd || !::IsWindow(m_hViewWnd))
        return;
    // One command per action; an n of 0 posts none.
    for (int i = 0; i < n; ++i)
        ::PostMessageW(m_hViewWnd, WM_COMMAND, m_bRedo ? ID_EDIT_REDO : ID_EDIT_UNDO, 0);
}

BOOL CUndoBar::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    // Keys and the mouse wheel go to the list, so it scrolls and selects while this window has the
    // input.
    if ((msg == WM_KEYDOWN || msg == WM_MOUSEWHEEL) && ::IsWindow(m_wndList.m_hWnd)) {
        const LRESULT r = m_wndList.SendMessage(msg, wp, lp);
        if (result)
            *result = r;
        return TRUE;
    }
    // After relayout the message still goes on to the base handler.
    if (msg == WM_SIZE) {
        Layout();
    }
    // The display's list reports a click on an entry as its choice: that many actions go.
    if (msg == WM_COMMAND && HIWORD(DWORD(wp)) == LBN_SELCHANGE &&
        LOWORD(DWORD(wp)) == (m_bRedo ? kRedoListId : kUndoListId)) {
        // Rows are newest first, so row i covers i + 1 actions: picking row 2 undoes three.
        if (const int i = m_wndList.GetCurSel(); i >= 0) {
            m_wndList.SelectUpTo(i);
            DoUndo(i + 1);
        }
        if (result)
            *result = 0;
        return TRUE;
    }
    return CWnd::OnWndMsg(msg, wp, lp, result);
}
