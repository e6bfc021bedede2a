// CMainMenuBar: the main frame's menu bar. It shows the menu of the active design window, or the
// frame's own while none is open, and is shown and hidden as a whole; a right button released on
// it asks the main window for the toolbar menu (message 40013) at that point of the screen.
#pragma once

#include "platform/core/cstring.h"
#include "platform/windowing/window.h"

class CMainFrame;

class CMainMenuBar {
public:
    // The bar's name, as the toolbar menu's item for it says.
    static constexpr const wchar_t* kName = L"Menu Bar";
    // The bar's id and style: a visible child of the frame, aligned to its top, with tool tips,
    // sized to its contents.
    static constexpr UINT kId = 59398;
    static constexpr DWORD kStyle = 0x5040280C;

    // The bar on the frame, shown.
    BOOL Create(CMainFrame* frame, DWORD style = kStyle, UINT id = kId);
    UINT GetDlgCtrlID() const { return m_nID; }
    DWORD GetStyle() const { return m_dwStyle; }
    bool IsCreated() const { return m_pFrame != nullptr; }
    // Takes the bar off the frame for good: it shows nothing any more.
    void DestroyWindow();
    bool IsVisible() const;
    void Show(bool show);
    // What the bar shows while visible.
    HMENU Menu() const;
    CString GetWindowText() const { return kName; }
    // A right button released on the bar, at a point of the screen.
    void OnRButtonUp(POINT screen);

private:
    CMainFrame* m_pFrame = nullptr;
    UINT m_nID = 0;
    DWORD m_dwStyle = 0;
};
