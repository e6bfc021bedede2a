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

    // The bar on the frame, shown.
    BOOL Create(CMainFrame* frame);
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
};
