#include "kelvane/app/main_menu_bar.h"

#include "kelvane/app/app_resources.h"
#include "kelvane/app/main_frame.h"
#include "platform/framework/mdi_child_wnd_ex.h"
#include "platform/windowing/menu.h"

BOOL CMainMenuBar::Create(CMainFrame* frame, DWORD style, UINT id) {
    if (!frame || !::IsWindow(frame->m_hWnd))
        return FALSE;
    m_pFrame = frame;
    m_dwStyle = style;
    m_nID = id;
    Show(true);
    return TRUE;
}

void CMainMenuBar::DestroyWindow() {
    if (!m_pFrame)
        return;
    // The menus stay with their owners: the frame's own with the frame, a design window's
    // with that window.
    if (::IsWindow(m_pFrame->m_hWnd))
        ::SetMenu(m_pFrame->m_hWnd, nullptr);
    m_pFrame = nullptr;
}

bool CMainMenuBar::IsVisible() const {
    return m_pFrame && ::GetMenu(m_pFrame->m_hWnd) != nullptr;
}

HMENU CMainMenuBar::Menu() const {
    if (!m_pFrame)
        return nullptr;
    CMDIChildWndEx* child = m_pFrame->MDIGetActive();
    return child && child->m_hMenuShared && ::IsMenu(child->m_hMenuShared)
               ? child->m_hMenuShared
               : m_pFrame->m_hMenuDefault;
}

void CMainMenuBar::Show(bool show) {
    if (!m_pFrame)
        return;
    ::SetMenu(m_pFrame->m_hWnd, show ? Menu() : nullptr);
}

void CMainMenuBar::OnRButtonUp(POINT screen) {
    if (CWnd* main = AfxGetMainWnd(); main && ::IsWindow(main->m_hWnd))
        main->SendMessage(kelvane::WM_TOOLBAR_MENU, 0, MAKELPARAM(WORD(screen.x), WORD(screen.y)));
}
