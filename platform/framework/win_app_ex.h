// CWinAppEx: the application object of tabbed frames.
#pragma once

#include "platform/core/cstring.h"
#include "platform/framework/win_app.h"

class CContextMenuManager;
class CTooltipManager;

class CWinAppEx : public CWinApp {
    DECLARE_DYNAMIC(CWinAppEx)

public:
    // Smart update keeps toolbars as their resources define them after a resource change.
    explicit CWinAppEx(BOOL resourceSmartUpdate = FALSE, LPCWSTR appName = nullptr)
        : CWinApp(appName), m_bResourceSmartUpdate(resourceSmartUpdate) {}
    ~CWinAppEx() override;

    // The right-click menu manager: made once by InitContextMenuManager, null before.
    BOOL InitContextMenuManager();
    CContextMenuManager* GetContextMenuManager() const { return m_pContextMenuManager; }
    // The tooltips' looks: made once by InitTooltipManager, null before.
    BOOL InitTooltipManager();
    CTooltipManager* GetTooltipManager() const { return m_pTooltipManager; }

    // The section of the application's own per-user key where the class library keeps its
    // state (the look, the panes): "Workspace" unless set; null sets it back to that.
    void SetRegistryBase(LPCWSTR base = nullptr);
    const CString& GetRegistryBase() const { return m_strRegistryBase; }
    // An integer of that section; the default, or FALSE, without the application's store.
    int GetInt(LPCWSTR entry, int defaultValue = 0);
    BOOL WriteInt(LPCWSTR entry, int value);

    BOOL m_bResourceSmartUpdate;

private:
    CString m_strRegistryBase{L"Workspace"};
    CContextMenuManager* m_pContextMenuManager = nullptr; // owned
    CTooltipManager* m_pTooltipManager = nullptr;         // owned
};
