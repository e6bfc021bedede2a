/*
 * Implements the toolbar registry held by the main frame. Three parallel 70-entry arrays hold each
 * slot's toolbar object, display name and resource id. Their accessors ignore writes to slots out
 * of range and return null, an empty name or -1 for them. The constructor publishes the frame
 * through s_pFrmWnd so free functions can reach it. OnDestroy and the destructor both delete the
 * toolbars. OnCmdMsg claims the main toolbar's menu item and the per-slot ids 60001 to 60069: it
 * toggles a slot through the docking manager, sets check marks, and rebuilds the toolbar list in
 * the menu that holds the main item.
 */
#include "toolbars/jox_toolbar_frame_wnd.h"

#include "pivora/jox_view.h"
#include "platform/framework/cmd_ui.h"
#include "platform/windowing/menu.h"
#include "toolbars/custom_tool_bar.h"

IMPLEMENT_DYNAMIC(CJoxToolbarFrameWnd, CJoxFrameWnd)

CJoxToolbarFrameWnd* CJoxToolbarFrameWnd::s_pFrmWnd = nullptr;

// The last frame constructed becomes the registry. A -1 resource id matches what
// GetToolbarResourceId returns for a slot out of range.
CJoxToolbarFrameWnd::CJoxToolbarFrameWnd() {
    m_nResourceIds.fill(-1);
    InitContents();
    s_pFrmWnd = this;
}

// DeleteContents may already have run from OnDestroy; a second pass does nothing because deleted
// slots were nulled. s_pFrmWnd is cleared only if no later frame has taken it.
CJoxToolbarFrameWnd::~CJoxToolbarFrameWnd() {
    DeleteContents(0);
    if (s_pFrmWnd == this)
        s_pFrmWnd = nullptr;
}

CCustomToolBar* CJoxToolbarFrameWnd::GetSlot(int slot) const {
    return IsSlot(slot) ? m_pToolbars[size_t(slot)] : nullptr;
}

void CJoxToolbarFrameWnd::SetSlot(int slot, CCustomToolBar* toolbar) {
    if (IsSlot(slot))
        m_pToolbars[size_t(slot)] = toolbar;
}

// The static empty string gives a slot out of range a reference that stays valid after the call
// returns.
const CString& CJoxToolbarFrameWnd::GetToolbarName(int slot) const {
    static const CString none;
    return IsSlot(slot) ? m_strNames[size_t(slot)] : none;
}

// A null name is stored as an empty string, so menu text is never built from null.
void CJoxToolbarFrameWnd::SetToolbarName(int slot, const wchar_t* name) {
    if (IsSlot(slot))
        m_strNames[size_t(slot)] = name ? name : L"";
}

int CJoxToolbarFrameWnd::GetToolbarResourceId(int slot) const {
    return IsSlot(slot) ? m_nResourceIds[size_t(slot)] : -1;
}

void CJoxToolbarFrameWnd::SetToolbarResourceId(int slot, int resourceId) {
    if (IsSlot(slot))
        m_nResourceIds[size_t(slot)] = resourceId;
}

void CJoxToolbarFrameWnd::InitContents() {
    m_pToolbars.fill(nullptr);
}

// Each bar leaves the docking manager before its window is destroyed and the object deleted.
// Nulling the slot makes repeated calls harmless. With keepFirst nonzero, the loop starts at 1 and
// slot 0 survives.
void CJoxToolbarFrameWnd::DeleteContents(int keepFirst) {
    for (int slot = keepFirst ? 1 : 0; slot < kSlotCount; ++slot) {
        CCustomToolBar*& bar = m_pToolbars[size_t(slot)];
        if (!bar)
            continue;
        m_docking.RemovePane(bar);
        if (::IsWindow(bar->m_hWnd))
            bar->DestroyWindow();
        delete bar;
        bar = nullptr;
    }
}

// The slot number is unused here; an override can return its own toolbar class for chosen slots.
CCustomToolBar* CJoxToolbarFrameWnd::NewToolbar(int) {
    return new CCustomToolBar;
}

void CJoxToolbarFrameWnd::RecalcLayoutEx(BOOL notify) {
    CRect before;
    const bool hasClient = ::IsWindow(m_wndClientArea.m_hWnd);
    if (hasClient)
        m_wndClientArea.GetWindowRect(&before);
    CJoxView::SetRedrawAll(0);
    RecalcLayout(notify);
    if (!hasClient)
        return;
    CRect after;
    m_wndClientArea.GetWindowRect(&after);
    // The client rect counts as moved when any one of its four edges differs. When all four match,
    // SetRedrawAll stays 0 and m_WindowList is left untouched.
    const bool moved = after.left != before.left || after.top != before.top ||
                       after.right != before.right || after.bottom != before.bottom;
    if (moved) {
        // Every design window moved or resized: they repaint whole, not from the queue.
        m_WindowList.RemoveAll();
        CJoxView::SetRedrawAll(1);
        ::RedrawWindow(m_wndClientArea.m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

// Empty or uncreated slots are skipped. The new visibility is the inverse of the current one.
void CJoxToolbarFrameWnd::ToggleSlot(int slot) {
    CCustomToolBar* bar = GetSlot(slot);
    if (!bar || !bar->IsCreated())
        return;
    m_docking.ShowPane(bar, !bar->IsWindowVisible(), FALSE);
}

void CJoxToolbarFrameWnd::UpdateToolbarMenu(HMENU menu) {
    if (!menu || !::IsMenu(menu))
        return;
    // DeleteMenu removes one matching item per call, so the while loop repeats until no item with
    // that id is left. This clears duplicates from earlier rebuilds.
    for (UINT id = kFirstToolbarId + 1; id < kFirstToolbarId + kSlotCount; ++id)
        while (::DeleteMenu(menu, id, MF_BYCOMMAND)) {
        }
    // Listing is judged for the design window the user is looking at.
    CJoxView* saved = CCustomToolBar::s_pCustView;
    CFrameWnd* active = GetActiveFrame();
    CCustomToolBar::s_pCustView =
        active ? dynamic_cast<CJoxView*>(active->GetActiveView()) : nullptr;
    // Slot 0 is not listed because ID_VIEW_MAIN_TOOLBAR already stands for it. For example, slot
    // 12 is listed as id 60012, and OnCmdMsg maps that id back to slot 12.
    for (int slot = 1; slot < kSlotCount; ++slot) {
        CCustomToolBar* bar = GetSlot(slot);
        if (!bar || !bar->AllowShowOnList())
            continue;
        const UINT flags = MF_STRING | (bar->IsWindowVisible() ? MF_CHECKED : MF_UNCHECKED);
        ::AppendMenuW(menu, flags, kFirstToolbarId + UINT(slot), GetToolbarName(slot));
    }
    // Restoring the saved pointer leaves the customised view as it was before the menu was
    // rebuilt.
    CCustomToolBar::s_pCustView = saved;
}

BOOL CJoxToolbarFrameWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    // Both bounds are exclusive, so the range is 60001 to 60069. An IsQuery probe is answered TRUE
    // so the framework sees the command as handled here.
    const bool listed = id > kFirstToolbarId && id < kFirstToolbarId + kSlotCount;
    if (id == ID_VIEW_MAIN_TOOLBAR || listed) {
        if (IsQuery(handlerInfo))
            return TRUE;
        const int slot = listed ? int(id - kFirstToolbarId) : 0;
        if (code == CN_COMMAND) {
            ToggleSlot(slot);
            return TRUE;
        }
        if (CCmdUI* ui = UpdateUI(code, extra)) {
            CCustomToolBar* bar = GetSlot(slot);
            const bool shown = bar && bar->IsCreated() && bar->IsWindowVisible();
            // For the main item, the text is reset to slot 0's name and the list is rebuilt. The
            // list is therefore fresh each time the menu is updated.
            if (!listed) {
                ui->SetText(GetToolbarName(0));
                ui->SetCheck(shown ? 1 : 0);
                UpdateToolbarMenu(ui->m_pMenu);
            } else {
                ui->SetCheck(shown ? 1 : 0);
            }
            return TRUE;
        }
    }
    return CJoxFrameWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

void CJoxToolbarFrameWnd::OnDestroy() {
    // The toolbars go while their windows still exist.
    DeleteContents(0);
    // The base OnDestroy runs only after every toolbar is gone.
    CJoxFrameWnd::OnDestroy();
}
