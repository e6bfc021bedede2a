/*
 * Toolbar base whose buttons are flat or classic according to the "Flat Toolbar Buttons" setting,
 * which defaults to on. Layout changes go through Relayout: it resizes immediately when the bar is
 * attached and visible, and otherwise sets a pending flag that a later SetRedraw with a nonzero
 * value honours. HideButton and HideDuplicateSeparators both call Relayout only when they actually
 * changed a visibility.
 */
#include "pivora/jox_toolbar.h"

#include "pivora/app_params.h"

#include <vector>

IMPLEMENT_SERIAL(CJoxToolbar, CMFCToolBar, 1)

namespace {
bool FlatButtons() {
    return QvGetAppParam(L"Flat Toolbar Buttons", 1) != 0;
}
} // namespace

BOOL CJoxToolbar::Create(CWnd* parent, DWORD style, UINT id) {
    // The flat path goes through CreateEx with 1-pixel borders and CBRS_HIDE_INPLACE added.
    if (FlatButtons())
        return CMFCToolBar::CreateEx(parent, TBSTYLE_FLAT, style | CBRS_HIDE_INPLACE,
                                     CRect(1, 1, 1, 1), id);
    return CMFCToolBar::Create(parent, style, id);
}

BOOL CJoxToolbar::CreateEx(CWnd* parent, DWORD ctrlStyle, DWORD style, CRect borders, UINT id) {
    // When the setting is off, a caller's request for flat buttons gives classic buttons instead.
    if (!FlatButtons())
        ctrlStyle &= ~TBSTYLE_FLAT;
    return CMFCToolBar::CreateEx(parent, ctrlStyle, style | CBRS_HIDE_INPLACE, borders, id);
}

void CJoxToolbar::Relayout() {
    if (IsAttached() && m_hWnd && IsWindowVisible())
        AdjustSizeImmediate(TRUE);
    else
        m_bLayoutPending = 1;
}

void CJoxToolbar::SetRedraw(int redraw) {
    if (m_hWnd)
        SendMessage(WM_SETREDRAW, WPARAM(redraw));
    if (redraw && IsAttached() && m_bLayoutPending)
        AdjustSizeImmediate(TRUE);
    // The pending flag is cleared whether or not the resize ran.
    m_bLayoutPending = 0;
}

int CJoxToolbar::HideButton(UINT commandId, int hide) {
    CMFCToolBarButton* b = GetButton(CommandToIndex(commandId, 0));
    // Returns 0 for an unknown command or when the button is already in the requested state; a
    // nonzero hide hides it.
    if (!b || (b->IsVisible() != 0) != (hide != 0))
        return 0;
    b->SetVisible(hide == 0);
    Relayout();
    return 1;
}

// Shows a separator only if a visible, non-hidden button came after the start or the previous
// separator, and hides the last shown separator when nothing visible follows it. For example,
// [sep, A, sep, sep, B, sep] shows only the second separator. Returns 1 and relays out if any
// separator changed.
int CJoxToolbar::HideDuplicateSeparators() {
    std::vector<std::pair<CMFCToolBarButton*, BOOL>> separators;
    bool afterSeparator = true; // at the start, or since the last separator
    CMFCToolBarButton* lastShown = nullptr;
    for (int i = 0; i < GetCount(); ++i) {
        CMFCToolBarButton* b = GetButton(i);
        if (b->m_nStyle == TBBS_SEPARATOR) {
            separators.emplace_back(b, b->IsVisible());
            b->SetVisible(!afterSeparator);
            if (b->IsVisible())
                lastShown = b;
            afterSeparator = true;
        } else if (afterSeparator && b->IsVisible() && !b->IsHidden()) {
            afterSeparator = false;
        }
    }
    // Handles the trailing case: the walk ended with no visible button after the last shown
    // separator.
    if (lastShown && afterSeparator)
        lastShown->SetVisible(FALSE);
    for (auto& [sep, was] : separators)
        if (sep->IsVisible() != was) {
            Relayout();
            return 1;
        }
    return 0;
}
