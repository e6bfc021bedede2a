/*
 * Hosts the colour list as a CMFCToolBarColourBox button under ID_COLOUR_LIST and keeps it in step
 * with the active design view. OnReset puts that button in place, and SetView rebuilds its rows
 * when the design view changes. Each executed ID_SELECTION_CHANGED command reselects the row that
 * matches the selection. The list's draw, measure and selection-change messages are handed on to
 * its CColourBox.
 */
#include "maltrec/colour_tool_bar.h"

#include "maltrec/colour_box.h"
#include "maltrec/mfc_tool_bar_colour_box.h"

#include "design/design_view.h"
#include "platform/windowing/list_controls.h"
#include "platform/windowing/resources.h"

IMPLEMENT_SERIAL(CColourToolBar, CCustomToolBar, 1)

namespace {

// The list's prompt and tip; a language library registered later replaces them.
const bool kRegistered = [] {
    platform::RegisterStrings({{CColourToolBar::ID_COLOUR_LIST, L"Colour List\nColour List"}});
    return true;
}();

} // namespace

BOOL CColourToolBar::Create(CWnd* parent, DWORD style, UINT id, UINT resourceId) {
    if (!CCustomToolBar::Create(parent, style, id, resourceId))
        return FALSE;
    EnableWindow(TRUE);
    return TRUE;
}

// The requested alignment is ignored; the bar always docks with kDockAlignment.
DWORD CColourToolBar::EnableDocking(DWORD) {
    m_dwDockAlignment = kDockAlignment;
    return m_dwDockAlignment;
}

// Swaps whatever button holds ID_COLOUR_LIST for the colour box button and keeps that button's
// image, or uses -1 when no such button is on the bar.
void CColourToolBar::OnReset() {
    const int at = CommandToIndex(ID_COLOUR_LIST);
    const int image = at >= 0 ? GetButton(at)->GetImage() : -1;
    CMFCToolBarColourBox button(ID_COLOUR_LIST, image, CBS_DROPDOWNLIST, kListWidth);
    button.SetDropDownHeight(kDropDownHeight);
    ReplaceButton(ID_COLOUR_LIST, button);
    AdjustLocations();
}

CMFCToolBarColourBox* CColourToolBar::GetMFCColourList() const {
    const int at = CommandToIndex(ID_COLOUR_LIST);
    return at >= 0 ? dynamic_cast<CMFCToolBarColourBox*>(GetButton(at)) : nullptr;
}

CColourBox* CColourToolBar::GetColourList() const {
    CMFCToolBarColourBox* button = GetMFCColourList();
    return button ? button->GetColourBox() : nullptr;
}

void CColourToolBar::SetView(CJoxView* view) {
    if (CColourBox* box = GetColourList()) {
        auto* designView = DynamicDowncast<CDesignView>(view);
        // No view means the bar's view went: its rows go with it, as they are drawn from its
        // page. Another kind of view leaves the list as it was.
        if (!view ? box->GetView() != nullptr : designView && designView != box->GetView())
            box->SetView(designView, 1);
    }
    // The base class sees every view change, whether or not the list was rebuilt.
    CCustomToolBar::SetView(view);
}

// When SetSelectedStatus returns -1, or no row's item data equals its result, the current row
// stays. The list and the button are enabled afterwards whatever the selection holds.
void CColourToolBar::OnSelectionChanged() {
    CMFCToolBarColourBox* button = GetMFCColourList();
    CColourBox* box = GetColourList();
    if (!button || !box)
        return;
    const int style = box->SetSelectedStatus();
    if (style >= 0)
        for (int i = 0; i < button->GetCount(); ++i)
            if (int(button->GetItemData(i)) == style) {
                button->SelectItem(i);
                break;
            }
    box->EnableWindow(TRUE);
    button->m_nStyle &= ~TBBS_DISABLED;
}

// Gives the item data of the chosen row; with no button or no chosen row it gives 1.
int CColourToolBar::fnCurrentColourIdx() const {
    CMFCToolBarColourBox* button = GetMFCColourList();
    const int at = button ? button->GetCurSel() : -1;
    return at >= 0 ? int(button->GetItemData(at)) : 1;
}

// Always starts on the first row; nothing stored is read back.
void CColourToolBar::LoadState() {
    if (CMFCToolBarColourBox* button = GetMFCColourList())
        button->SelectItem(0);
}

// Only executed commands refresh the list, not update-UI queries. The base class still gets the
// command, so its other handlers run.
BOOL CColourToolBar::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    if (id == CDesignView::ID_SELECTION_CHANGED && code == CN_COMMAND && !IsQuery(handlerInfo))
        OnSelectionChanged();
    return CCustomToolBar::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CColourToolBar::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    // The list's own notices come back to it, as the class library reflects them.
    CColourBox* box = GetColourList();
    if (box && msg == WM_DRAWITEM && lp &&
        reinterpret_cast<DRAWITEMSTRUCT*>(lp)->CtlID == ID_COLOUR_LIST) {
        box->DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lp));
        if (result)
            *result = TRUE;
        return TRUE;
    }
    if (box && msg == WM_MEASUREITEM && lp &&
        reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->CtlID == ID_COLOUR_LIST) {
        box->MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lp));
        if (result)
            *result = TRUE;
        return TRUE;
    }
    // The result is left unset here, unlike for the draw and measure messages.
    if (box && msg == WM_COMMAND && LOWORD(wp) == ID_COLOUR_LIST && HIWORD(wp) == CBN_SELCHANGE) {
        box->OnSelchange();
        return TRUE;
    }
    return CCustomToolBar::OnWndMsg(msg, wp, lp, result);
}
