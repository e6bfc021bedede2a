// The design as the main window's title and a tab's tooltip name it: "*" when it is changed.
#include "kelvane/app/main_frame.h"
#include "pivora/jox_page.h"
#include "platform/framework/mdi_child_wnd_ex.h"
#include "platform/framework/mfc_tab_ctrl.h"

void CMainFrame::OnGetTabToolTip(TabToolTipRequest& request) {
    auto* tabs = dynamic_cast<CMFCTabCtrl*>(CWnd::FromHandlePermanent(request.tabs));
    CWnd* tab = tabs ? tabs->GetTabWnd(request.index) : nullptr;
    if (!tab)
        return;
    auto* frame = dynamic_cast<CFrameWnd*>(tab);
    CDocument* doc = frame && frame->GetActiveView() ? frame->GetActiveDocument() : nullptr;
    if (!doc) {
        tab->GetWindowText(request.text);
        return;
    }
    request.text = doc->GetTitle();
    if (auto* page = dynamic_cast<CJoxPage*>(doc); page && page->IsModified())
        request.text += L"*";
}

void CMainFrame::OnUpdateFrameTitle(BOOL addToTitle) {
    CMDIChildWndEx* child = MDIGetActive();
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    if (!addToTitle || !(GetStyle() & FWS_ADDTOTITLE) || !doc) {
        CJoxToolbarFrameWnd::OnUpdateFrameTitle(addToTitle);
        return;
    }
    // The design is named as its window's tab names it, where its window marks it changed;
    // a tab that names another design (renamed by a save) is brought up to date first, and
    // calls back here.
    CString text;
    child->GetWindowText(text);
    if (text.Find(doc->GetTitle()) != 0 && !m_bTitling) {
        m_bTitling = true;
        child->OnUpdateFrameTitle(TRUE);
        m_bTitling = false;
        child->GetWindowText(text);
    }
    UpdateFrameTitleForDocument(text.IsEmpty() ? doc->GetTitle() : text);
}
