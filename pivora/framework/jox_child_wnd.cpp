/*
 * MDI child frame for page documents: it shows an asterisk in the title of a modified page, and it
 * strips moves, resizes and redraws that would change nothing. OnWndMsg sends WM_WINDOWPOSCHANGING
 * to OnWindowPosChanging first, then to the default window procedure, so the flags it adds take
 * effect.
 */
#include "pivora/jox_child_wnd.h"

#include "pivora/jox_page.h"

IMPLEMENT_DYNCREATE(CJoxChildWnd, CMDIChildWndEx)

void CJoxChildWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    auto* page = dynamic_cast<CJoxPage*>(GetActiveDocument());
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE) && page && page->IsModified()) {
        const CString title = page->GetTitle();
        // The asterisk is put on the page title only while the base class builds the frame title,
        // then the plain title goes back, so the document never keeps it.
        page->SetTitle(title + L"*", false);
        CMDIChildWndEx::OnUpdateFrameTitle(addToTitle);
        page->SetTitle(title, false);
        m_bModifiedInTitle = 1;
        return;
    }
    CMDIChildWndEx::OnUpdateFrameTitle(addToTitle);
    m_bModifiedInTitle = 0;
}

void CJoxChildWnd::OnWindowPosChanging(WINDOWPOS* pos) {
    if (!pos)
        return;
    CRect r;
    CWnd::GetClientRect(&r);
    POINT tl{r.left, r.top};
    ::ClientToScreen(m_hWnd, &tl);
    if (HWND parent = ::GetParent(m_hWnd))
        ::ScreenToClient(parent, &tl);
    // The client rectangle's top-left, in parent coordinates, and the client size are compared
    // with the request; each match sets its SWP flag. When nothing moves, resizes or reorders, the
    // redraw is skipped as well.
    if (tl.x == pos->x && tl.y == pos->y)
        pos->flags |= SWP_NOMOVE;
    if (r.Width() == pos->cx && r.Height() == pos->cy)
        pos->flags |= SWP_NOSIZE;
    const UINT still = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER;
    if ((pos->flags & still) == still)
        pos->flags |= SWP_NOREDRAW;
}

BOOL CJoxChildWnd::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    if (msg == WM_WINDOWPOSCHANGING) {
        OnWindowPosChanging(reinterpret_cast<WINDOWPOS*>(lp));
        // Default() passes the WINDOWPOS that may now be changed to the window procedure.
        // Returning TRUE keeps MFC from dispatching the message again.
        if (result)
            *result = Default();
        return TRUE;
    }
    return CMDIChildWndEx::OnWndMsg(msg, wp, lp, result);
}
