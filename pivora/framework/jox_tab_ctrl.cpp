/*
 * Keeps CMFCTabCtrl's last-active index on the same tab when tabs move or are deleted, and can
 * cancel splitter or resize tracking.
 */
#include "pivora/jox_tab_ctrl.h"

IMPLEMENT_DYNCREATE(CJoxTabCtrl, CMFCTabCtrl)

void CJoxTabCtrl::MoveTab(int from, int to) {
    const int before = m_iLastActiveTab;
    HWND moved = GetTabHwnd(from);
    CMFCTabCtrl::MoveTab(from, to);
    // Adjusts only if the base call left the index unchanged, the tab really moved, and the moved
    // window ended at `to`. For example, from 1 to 4 with last 3 gives last 2.
    if (m_iLastActiveTab != before || from == to || !moved || GetTabHwnd(to) != moved)
        return;
    // The tabs between the two places shift by one towards the place the moved tab left.
    if (m_iLastActiveTab == from)
        m_iLastActiveTab = to;
    else if (to < from && m_iLastActiveTab >= to && m_iLastActiveTab < from)
        ++m_iLastActiveTab;
    else if (from < to && m_iLastActiveTab > from && m_iLastActiveTab <= to)
        --m_iLastActiveTab;
}

// Before a non-active tab is deleted, the current active tab is stored as the last active one.
void CJoxTabCtrl::PreDeleteTab(int index) {
    if (index != GetActiveTab())
        m_iLastActiveTab = GetActiveTab();
}

bool CJoxTabCtrl::StopSplitOrResize() {
    // Returns false when nothing was being tracked; otherwise clears both flags, releases this
    // window's capture and repaints at once.
    if (!m_bTrackSplitter && !m_bTrackResize)
        return false;
    m_bTrackSplitter = false;
    m_bTrackResize = false;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    UpdateWindow();
    return true;
}
