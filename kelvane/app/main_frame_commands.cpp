// The main frame's own commands: the cutter commands under the busy flag, silent mode, inch
// display, the help file, closing the active design window, a second window on the active
// design, the stored output settings and the lock-key indicators.
#include "design/design_view.h"
#include "gastelo/browser.h"
#include "kelvane/app/app_resources.h"
#include "kelvane/app/main_frame.h"
#include "kelvane/app/vanter_ferolin_app.h"
#include "maltrec/cut_output_sheet.h"
#include "maltrec/output_settings.h"
#include "pivora/app_params.h"
#include "pivora/jox_page.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/doc_template.h"
#include "platform/framework/document.h"
#include "platform/framework/mdi_child_wnd_ex.h"
#include "platform/framework/menu.h"
#include "platform/windowing/message_box.h"
#include "qvutils/qv_utils.h"
#include "toolbars/toolbar_registry.h"
#include "varnholm/sorvane_view.h"

#include <cstddef>

namespace {

constexpr DWORD kAllContexts = 0xFFFFFFFFu;

// The command to every window below this one, depth first.
void SendToDescendants(HWND parent, UINT command) {
    for (HWND child = ::GetWindow(parent, GW_CHILD); child;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        ::SendMessageW(child, WM_COMMAND, command, 0);
        if (::IsWindow(child))
            SendToDescendants(child, command);
    }
}

// The design of the active design window, or null.
CDocument* ActiveDocument(const CMainFrame& frame) {
    CMDIChildWndEx* child = frame.MDIGetActive();
    return child ? child->GetActiveDocument() : nullptr;
}

// The page of the active design window, or null (a tile sheet's window has none).
CJoxPage* ActivePage(const CMainFrame& frame) {
    return DynamicDowncast<CJoxPage>(ActiveDocument(frame));
}

// Save: a page opened read-only has nothing to save under its name.
bool CanSave(const CJoxPage* page) {
    return page && !page->FlagsOn(kPageFlagReadOnly) &&
           (const_cast<CJoxPage*>(page)->IsModified() || page->ViewModified());
}

// A further window on the active design, as the template frames any of its designs.
void NewWindow(const CMainFrame& frame) {
    CMDIChildWndEx* child = frame.MDIGetActive();
    CDocument* doc = child ? child->GetActiveDocument() : nullptr;
    CDocTemplate* tmpl = doc ? doc->GetDocTemplate() : nullptr;
    if (!tmpl)
        return;
    // The design stays while the frame is made, even if making it fails half way.
    const BOOL autoDelete = doc->m_bAutoDelete;
    doc->m_bAutoDelete = FALSE;
    CFrameWnd* made = tmpl->CreateNewFrame(doc, child);
    doc->m_bAutoDelete = autoDelete;
    if (!made) {
        AfxMessageBox(kelvane::IDS_TEMPLATE_FAILED);
        return;
    }
    tmpl->InitialUpdateFrame(made, doc);
}

// The stored output settings in the sheet, saved back only on OK.
void OutputSettings(CMainFrame& frame) {
    StOutputSettings settings(eGeneralMode, 0);
    settings.LoadFromReg();
    CCutOutputSheet sheet(nullptr, nullptr, CCutOutputSheet::IDS_OUTPUT_SETUP, &settings, &frame,
                          0);
    if (sheet.DoModal() == IDOK)
        settings.SaveToReg();
}

template <class Row, size_t N> constexpr bool EachIdOnce(const Row (&rows)[N]) {
    for (size_t i = 0; i < N; ++i)
        for (size_t j = i + 1; j < N; ++j)
            if (rows[i].id == rows[j].id)
                return false;
    return true;
}

} // namespace

void CMainFrame::fnRunBusy(const std::function<void()>& command) {
    // A command arriving from a nested loop of one that runs is dropped.
    if (m_bBusy || CSorvaneView::IsBusy())
        return;
    m_bBusy = true;
    command();
    m_bBusy = false;
}

void CMainFrame::fnOpenHelp(UINT cmd) {
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(0, cmd);
}

struct CMainFrame::CommandRows {
    // update: the command's update rule (null: the frame has none, and updates go on to the
    // base). run: what the command does (null: the frame leaves the command to others).
    struct Row {
        UINT id;
        void (*update)(CMainFrame&, CCmdUI*);
        void (*run)(CMainFrame&);
    };

    static const Row* Find(UINT id) {
        for (const Row& row : kRows)
            if (row.id == id)
                return &row;
        return nullptr;
    }

    // A lock key's indicator shows (enabled) while the key is on.
    template <int kKey> static void LockKey(CMainFrame&, CCmdUI* ui) {
        ui->Enable((GetKeyState(kKey) & 1) != 0);
    }
    static constexpr int kCapsLock = 0x14, kNumLock = 0x90, kInsert = 0x2D;

    static constexpr Row kRows[] = {
        {kelvane::ID_INDICATOR_CAP, LockKey<kCapsLock>, nullptr},
        {kelvane::ID_INDICATOR_NUM_LOCK, LockKey<kNumLock>, nullptr},
        {kelvane::ID_INDICATOR_INS, LockKey<kInsert>, nullptr},
        // Left out of menus: the popup hook hides a disabled item carrying the mark.
        {kelvane::ID_HIDDEN_ITEM,
         [](CMainFrame&, CCmdUI* ui) {
             if (ui->m_pMenu && !ui->m_pOther) {
                 CMenu menu;
                 menu.m_hMenu = ui->m_pMenu;
                 CDesignView::MarkMenuItemHidden(&menu, ui->m_nIndex, TRUE);
                 menu.m_hMenu = nullptr;
             }
             ui->Enable(FALSE);
         },
         nullptr},
        {kelvane::ID_NEW_WINDOW,
         [](CMainFrame& f, CCmdUI* ui) { ui->Enable(ActiveDocument(f) != nullptr); },
         [](CMainFrame& f) { NewWindow(f); }},
        {kelvane::ID_SAVE_DESIGN,
         [](CMainFrame& f, CCmdUI* ui) { ui->Enable(CanSave(ActivePage(f))); }, nullptr},
        {kelvane::ID_SAVE_DESIGN_AS,
         [](CMainFrame& f, CCmdUI* ui) { ui->Enable(ActivePage(f) != nullptr); }, nullptr},
        {kelvane::ID_TOGGLE_MENU_BAR,
         [](CMainFrame& f, CCmdUI* ui) {
             ui->SetCheck(f.IsMenuBarVisible() ? 1 : 0);
             ui->SetText(f.m_wndMenuBar.GetWindowText());
         },
         [](CMainFrame& f) { f.fnToggleMenuBar(); }},
        {kelvane::ID_SILENT_MODE,
         [](CMainFrame&, CCmdUI* ui) { ui->SetCheck(QvGetSilentModeOn() ? 1 : 0); },
         [](CMainFrame&) { QvSetSilentModeOn(QvGetSilentModeOn() ? 0 : 1); }},
        {kelvane::ID_DISPLAY_INCHES,
         [](CMainFrame&, CCmdUI* ui) { ui->SetCheck(QvGetInchDisplayOn() ? 1 : 0); },
         [](CMainFrame& f) {
             QvSetAppParam(L"Display Inches", QvGetInchDisplayOn() ? 0 : 1);
             QvCmdMsgToContextToolbars(CDesignView::ID_UNITS_CHANGED, kAllContexts);
             SendToDescendants(f.GetClientArea()->GetSafeHwnd(), CDesignView::ID_UNITS_CHANGED);
         }},
        {kelvane::ID_INSTALL_CUTTER, nullptr,
         [](CMainFrame& f) { f.fnRunBusy([] { CSorvaneView::FnInstallCutter(0); }); }},
        {kelvane::ID_SETUP_CUTTER, nullptr,
         [](CMainFrame& f) { f.fnRunBusy(&CSorvaneView::FnSetupCutter); }},
        {kelvane::ID_DELETE_CUTTER, nullptr,
         [](CMainFrame& f) { f.fnRunBusy(&CSorvaneView::FnDeleteCutter); }},
        {kelvane::ID_OUTPUT_SETTINGS, nullptr,
         [](CMainFrame& f) { f.fnRunBusy([&f] { OutputSettings(f); }); }},
        {kelvane::ID_HELP_INDEX, nullptr, [](CMainFrame& f) { f.fnOpenHelp(HELP_INDEX); }},
        {kelvane::ID_HELP_FINDER, nullptr, [](CMainFrame& f) { f.fnOpenHelp(HELP_FINDER); }},
        {kelvane::ID_CLOSE_DESIGN, nullptr,
         [](CMainFrame& f) {
             if (CMDIChildWndEx* child = f.MDIGetActive())
                 child->PostMessage(WM_CLOSE, 0, 0);
         }},
    };

    static_assert(EachIdOnce(kRows), "a second row of an id would never be reached");
};

BOOL CMainFrame::OnFrameCommand(UINT id, int code, void* extra, void* handlerInfo) {
    CCmdUI* ui = UpdateUI(code, extra);
    if (code != CN_COMMAND && !ui)
        return FALSE;
    const CommandRows::Row* row = CommandRows::Find(id);
    if (!row || (ui ? !row->update : !row->run))
        return FALSE;
    if (!IsQuery(handlerInfo)) {
        if (ui)
            row->update(*this, ui);
        else
            row->run(*this);
    }
    return TRUE;
}
