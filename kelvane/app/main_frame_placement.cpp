// The main frame's stored place: read and checked at start, written at close.
#include "kelvane/app/main_frame.h"
#include "kelvane/app/window_pos.h"
#include "kelvane/app/workspace_settings.h"
#include "platform/windowing/system_metrics.h"

namespace {

const wchar_t* const kSettingsSection = L"Settings";
const wchar_t* const kWindowPosEntry = L"WindowPos";

} // namespace

bool CMainFrame::fnReadWindowPlacement(WINDOWPLACEMENT& wp) {
    CString text;
    return kelvane::ReadWorkspaceString(kSettingsSection, kWindowPosEntry, text) &&
           kelvane::ParseWindowPlacement(text, wp);
}

void CMainFrame::fnRestoreWindowPlacement(int showCmd) {
    WINDOWPLACEMENT wp;
    if (fnReadWindowPlacement(wp) && kelvane::WindowPlacementFits(wp)) {
        // The place comes from the record; how it shows is the caller's, so a stored hidden
        // or minimised state never flashes first.
        wp.showCmd = UINT(showCmd);
        ::SetWindowPlacement(m_hWnd, &wp);
    } else if (::GetWindowPlacement(m_hWnd, &wp)) {
        // Without a record a restore goes to three quarters of the screen's free area, in its
        // middle, the menu bar on the screen too.
        MONITORINFOEXW info{};
        info.cbSize = sizeof info;
        ::GetMonitorInfoW(::MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &info);
        const RECT& work = info.rcWork;
        const int width = (work.right - work.left) * 3 / 4;
        const int height = (work.bottom - work.top) * 3 / 4;
        const int left = work.left + (work.right - work.left - width) / 2;
        const int top = work.top + (work.bottom - work.top - height) / 2;
        wp.rcNormalPosition =
            RECT{left, top + ::GetSystemMetrics(SM_CYMENU), left + width, top + height};
        wp.showCmd = UINT(showCmd);
        ::SetWindowPlacement(m_hWnd, &wp);
    }
    ShowWindow(showCmd);
}

void CMainFrame::fnSaveWindowPlacement() {
    WINDOWPLACEMENT wp;
    if (::GetWindowPlacement(m_hWnd, &wp))
        kelvane::WriteWorkspaceString(kSettingsSection, kWindowPosEntry,
                                      kelvane::FormatWindowPlacement(wp));
}
