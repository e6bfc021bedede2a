// The main frame's autosave timer, the recovery of an earlier run's copies at start, and their
// removal when the program closes.
#include "design/design_view.h"
#include "gastelo/browser.h"
#include "gastelo/design_param_blk.h"
#include "kelvane/app/app_resources.h"
#include "kelvane/app/auto_save.h"
#include "kelvane/app/main_frame.h"
#include "kelvane/app/vanter_ferolin_app.h"
#include "pivora/app_params.h"
#include "pivora/jox_doc_template.h"
#include "pivora/jox_page.h"
#include "pivora/jox_win_app_ex.h"
#include "platform/framework/context_menu_manager.h"
#include "platform/framework/win_app.h"
#include "platform/system/paths.h"
#include "platform/windowing/message_box.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

// Contexts whose documents are autosaved.
constexpr int kFirstAutoSaveContext = 1;
constexpr int kLastAutoSaveContext = 59;

std::filesystem::path AutoSaveFolder() {
    return std::filesystem::path(platform::MapPath(CJoxPage::AutosaveFolder()));
}

CString Text(const std::filesystem::path& p) {
    return CString(p.string());
}

} // namespace

void CMainFrame::fnStartAutoSaveTimer() {
    // The folder stands from the start, so that the close finds it even before the first copy;
    // its absence at close then means something took it away.
    std::error_code ec;
    std::filesystem::create_directories(AutoSaveFolder(), ec);
    if (!QvGetAppParam(L"AutoSaveOn", 1))
        return;
    SetTimer(kelvane::kAutoSaveTimerId,
             kelvane::AutoSaveIntervalMs(
                 QvGetAppParam(L"AutoSaveInterval", kelvane::kDefaultAutoSaveMinutes)));
}

void CMainFrame::OnTimer(UINT_PTR id) {
    if (id == kelvane::kAutoSaveTimerId) {
        KillTimer(id);
        fnAutoSave();
        fnStartAutoSaveTimer();
        return;
    }
    if (id == kelvane::kSpareTimerId) {
        KillTimer(id);
        return;
    }
    CJoxToolbarFrameWnd::OnTimer(id);
}

void CMainFrame::fnAutoSave() {
    int method = QvGetAppParam(L"AutoSaveMethod", kelvane::kAutoSaveAll);
    if (method != kelvane::kAutoSaveActive && method != kelvane::kAutoSaveAll) {
        QvSetAppParam(L"AutoSaveMethod", kelvane::kAutoSaveAll);
        AfxMessageBox(kelvane::IDS_ILLEGAL_AUTOSAVE_METHOD);
        method = kelvane::kAutoSaveAll;
    }
    std::vector<CJoxPage*> pages;
    if (method == kelvane::kAutoSaveActive) {
        CFrameWnd* active = GetActiveFrame();
        if (auto* page = dynamic_cast<CJoxPage*>(active ? active->GetActiveDocument() : nullptr))
            pages.push_back(page);
    } else {
        for (int context = kFirstAutoSaveContext; context <= kLastAutoSaveContext; ++context) {
            CJoxWinAppEx* app = JoxGetApp();
            if (!app || context >= app->ContextCount())
                break;
            CJoxDocTemplate* tmpl = GetDocTemplate(context);
            if (!tmpl || !tmpl->HasContext(context))
                continue;
            for (POSITION pos = tmpl->GetFirstDocPosition(); pos;)
                if (auto* page = dynamic_cast<CJoxPage*>(tmpl->GetNextDoc(pos)))
                    pages.push_back(page);
        }
    }
    CString failure;
    for (CJoxPage* page : pages) {
        // A page without a name gets no copy, which is no failure.
        if (page->CreateAutosaveFile(false) || page->fnGetAutosaveFile().IsEmpty())
            continue;
        if (!failure.IsEmpty())
            failure += L"\n\n";
        failure += page->GetLastErrorText();
    }
    // A full disk or a folder that cannot be written fails every few minutes alike: said once.
    if (!failure.IsEmpty() && failure != m_strAutoSaveFailure)
        AfxMessageBox(failure, MB_OK | MB_ICONEXCLAMATION);
    m_strAutoSaveFailure = failure;
}

void CMainFrame::fnRemoveAutoSaveFiles() {
    const std::filesystem::path folder = AutoSaveFolder();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        AfxMessageBox(L"The designated Autosave directory does not exist\nAutosave files will "
                      L"not be removed!!");
        return;
    }
    for (const auto& file : kelvane::FindRecoveryFiles(folder))
        std::filesystem::remove(file, ec); // one that will not go is left alone
}

void CMainFrame::fnLoadAutoSaveFiles() {
    const std::filesystem::path folder = AutoSaveFolder();
    // What a killed autosave left half written is no copy: it goes whether or not copies are
    // offered.
    kelvane::RemoveAbandonedRecoveryParts(folder);
    if (!QvGetSetAppParam(L"Load Autosave Files", 1))
        return;
    auto found = kelvane::FindRecoveryFiles(folder);
    if (found.empty())
        return;
    // A copy written before its design was last saved holds nothing the design lacks: a kill
    // between the save and the close kept it. It goes without a question.
    CString designFolder;
    BrowserGetDesignPath(designFolder);
    const std::filesystem::path designs(platform::MapPath(designFolder));
    std::erase_if(found, [&](const std::filesystem::path& file) {
        if (!kelvane::IsSupersededRecoveryCopy(file, designs))
            return false;
        std::error_code ec;
        std::filesystem::remove(file, ec);
        return true;
    });
    CJoxWinAppEx* app = JoxGetApp();
    CJoxDocTemplate* tmpl = app && app->ContextCount() > CDesignView::kContext
                                ? GetDocTemplate(CDesignView::kContext)
                                : nullptr;
    if (found.empty() || !tmpl)
        return;
    for (const auto& file : found) {
        CString name = CString::FromUtf8(kelvane::RecoveryDesignName(file));
        CString question;
        AfxLoadString(kelvane::IDS_RESTORE_AUTOSAVE, question);
        question.Replace(L"%1", name + L".KDX");
        if (AfxMessageBox(question, MB_YESNO) != IDYES) {
            // Not lost unseen: the person learns where it lies until the close removes it.
            AfxMessageBox(L"The recovery file " + Text(file) +
                          L" was not restored; it is kept there until the program closes.");
            continue;
        }
        // The copy stays under its own name until the design has a new one: a kill meanwhile
        // leaves it to be offered again.
        const std::filesystem::path opening = kelvane::OpeningNameOf(file);
        if (opening.empty()) {
            AfxMessageBox(L"The recovery file " + Text(file) +
                          L" could not be restored; it is kept.");
            continue;
        }
        tmpl->AutoLoading(true);
        auto* page = dynamic_cast<CJoxPage*>(tmpl->OpenDocumentFile(Text(opening), TRUE));
        tmpl->AutoLoading(false);
        bool saved = false;
        if (page) {
            // Saved later, it goes to the design folder under its design's name, never into the
            // recovery folder, whose copies the close removes; until then it is not saved.
            BrowserSetPathName(page, name);
            if (auto* design =
                    dynamic_cast<CDesignParamBlk*>(page->FindParam(CParamBlk::kDesignParamId)))
                design->m_nState = CDesignParamBlk::kStateNew;
            page->SetModifiedFlag(TRUE);
            saved = page->CreateAutosaveFile() != 0;
        }
        std::error_code ec;
        std::filesystem::remove(opening, ec);
        std::filesystem::remove(opening.parent_path(), ec); // when no other name is left there
        if (saved)
            std::filesystem::remove(file, ec);
    }
}

namespace {

// The designs closed as the program ends stay allocated: listed here, so that they are still
// reachable for a leak checker, and taken back by the system with the rest of the process.
void LeaveDocumentsToSystem(CWinApp* app) {
    auto* program = dynamic_cast<CVanterFerolinApp*>(app);
    if (!program || !program->EndsWithMainWindow())
        return;
    static auto* left = new std::vector<CDocument*>;
    for (POSITION t = app->GetFirstDocTemplatePosition(); t;) {
        CDocTemplate* tmpl = app->GetNextDocTemplate(t);
        for (POSITION d = tmpl->GetFirstDocPosition(); d;) {
            CDocument* doc = tmpl->GetNextDoc(d);
            if (doc->m_bAutoDelete) {
                left->push_back(doc);
                doc->m_bAutoDelete = FALSE;
            }
        }
    }
}

} // namespace

void CMainFrame::OnClose() {
    CWinApp* app = AfxGetApp();
    if (app && AfxGetMainWnd() == this) {
        if (!app->SaveAllModified())
            return;
        LeaveDocumentsToSystem(app);
        app->CloseAllDocuments(FALSE);
        if (!::IsWindow(m_hWnd))
            return;
    }
    if (CContextMenuManager* menus = AfxGetContextMenuManager())
        menus->SaveState(FnGetRegistryString(L"ContextMenu\\"));
    fnSaveWindowPlacement();
    fnRemoveAutoSaveFiles();
    CJoxToolbarFrameWnd::OnClose();
}
