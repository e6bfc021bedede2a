// The tab control, kept headless: a row of tabs with texts, one of them current. When the person
// picks another tab the parent is asked first (WM_NOTIFY / TCN_SELCHANGING; a nonzero answer keeps
// the current tab), then the tab changes and the parent hears TCN_SELCHANGE. Setting the current
// tab by message (TCM_SETCURSEL) tells nobody, as on the platform.
#pragma once

#include "platform/windowing/notify.h"
#include "platform/windowing/window.h"

#define WC_TABCONTROL L"SysTabControl32"

constexpr UINT TCM_FIRST = 0x1300;
constexpr UINT TCM_GETITEMCOUNT = TCM_FIRST + 4;
constexpr UINT TCM_DELETEITEM = TCM_FIRST + 8;
constexpr UINT TCM_DELETEALLITEMS = TCM_FIRST + 9;
constexpr UINT TCM_GETCURSEL = TCM_FIRST + 11;
constexpr UINT TCM_SETCURSEL = TCM_FIRST + 12;
constexpr UINT TCM_GETITEMW = TCM_FIRST + 60;
constexpr UINT TCM_SETITEMW = TCM_FIRST + 61;
constexpr UINT TCM_INSERTITEMW = TCM_FIRST + 62;

constexpr UINT TCIF_TEXT = 0x0001;

struct TCITEMW {
    UINT mask;
    DWORD dwState;
    DWORD dwStateMask;
    LPWSTR pszText;
    int cchTextMax;
    int iImage;
    LPARAM lParam;
};

constexpr UINT TCN_FIRST = 0U - 550U;
constexpr UINT TCN_SELCHANGE = TCN_FIRST - 1;
constexpr UINT TCN_SELCHANGING = TCN_FIRST - 2;

namespace platform {

// The person picked tab `index`. False when the control is disabled, not a tab control, the index
// is out of range or already current, or the parent kept the current tab.
bool SelectTab(HWND tabs, int index);
// The tab `step` places on from the current one, round the row (Ctrl+Tab is +1, Ctrl+Shift+Tab
// -1), picked as the person picks it.
bool StepTab(HWND tabs, int step);

namespace detail {
void RegisterTabControl();
}

} // namespace platform
