#include "platform/framework/win_app_ex.h"

#include "platform/framework/context_menu_manager.h"
#include "platform/framework/tooltip_manager.h"
#include "platform/system/app_registry.h"

IMPLEMENT_DYNAMIC(CWinAppEx, CWinApp)

CWinAppEx::~CWinAppEx() {
    delete m_pContextMenuManager;
    delete m_pTooltipManager;
}

void CWinAppEx::SetRegistryBase(LPCWSTR base) {
    m_strRegistryBase = base && *base ? base : L"Workspace";
}

int CWinAppEx::GetInt(LPCWSTR entry, int defaultValue) {
    CAppRegistry* store = CAppRegistry::Current();
    return store ? int(store->GetProfileInt(m_strRegistryBase, entry, defaultValue)) : defaultValue;
}

BOOL CWinAppEx::WriteInt(LPCWSTR entry, int value) {
    CAppRegistry* store = CAppRegistry::Current();
    return store ? store->WriteProfileInt(m_strRegistryBase, entry, value) : FALSE;
}

BOOL CWinAppEx::InitTooltipManager() {
    if (!m_pTooltipManager)
        m_pTooltipManager = new CTooltipManager;
    return TRUE;
}

BOOL CWinAppEx::InitContextMenuManager() {
    if (!m_pContextMenuManager)
        m_pContextMenuManager = new CContextMenuManager;
    return TRUE;
}
