#include "maltrec/pdf_manager.h"

#include "maltrec/import/import_eps.h"
#include "maltrec/import/pdf_doc.h"
#include "maltrec/import/pdf_library_binding.h"
#include "maltrec/import_result.h"

#include "design/design_page.h"
#include "design/design_view.h"
#include "pivora/app_params.h"
#include "pivora/percentage_dlg.h"
#include "platform/core/file.h"
#include "platform/framework/file_dialog.h"
#include "platform/system/file_names.h"

namespace {

constexpr const wchar_t* kEpsExtension = L".EPS";
// The interpreter's kind for a file that came through this road.
constexpr int kEpsReadKind = 2;

// The last article at the top of the page, or null: an import adds its articles after it.
CTree* LastTopLevel(CDesignPage* page) {
    CTree* last = nullptr;
    for (CTree* t = page->RootArticle()->GetFirstChild(); t; t = t->GetRsibling())
        last = t;
    return last;
}

} // namespace

CPDFManager::EManagerStatus CPDFManager::m_eManagerStatus = CPDFManager::eNotStarted;
CPercentageDlg* CPDFManager::m_pProgDlg = nullptr;
bool CPDFManager::m_bDeleteNewEPS = true;

CPDFManager::CPDFManager() {
    m_bDeleteNewEPS = QvGetSetAppParam(L"Delete New EPS", 1) == 1;
}

bool CPDFManager::StartPDFManager() {
    if (m_eManagerStatus != eNotStarted)
        return m_eManagerStatus == eRunning;
    const bool ok = FnLoadPDFLibrary();
    m_eManagerStatus = ok ? eRunning : eFailedToStart;
    return ok;
}

void CPDFManager::StopPDFManager() {
    StopProgress();
    FnReleasePDFLibrary();
}

bool CPDFManager::ReadPDFDocument(const CString& path, CDesignPage* page, UINT flags,
                                  CArticleList* list, SImportResult* result) {
    CString extension = platform::SplitPathParts(path).extension;
    extension.MakeUpper();
    return ReadDocument(path, page, flags, list, extension != kEpsExtension, result);
}

bool CPDFManager::ReadDocument(const CString& path, CDesignPage* page, UINT flags, CArticleList*,
                               bool convert, SImportResult* result) {
    SImportResult unused;
    SImportResult& out = FnResultOr(result, unused);
    if (!page)
        return false;
    if (m_eManagerStatus == eNotStarted)
        StartPDFManager();
    // Stopped (the library released) reads nothing either.
    if (m_eManagerStatus != eRunning || !FnGetPDFLibrary()) {
        out.reason = L"The PDF library could not be loaded.";
        return false;
    }

    CString readPath = path;
    bool converted = false;
    if (convert) {
        if (!CDebenuPDF().CheckDocument(path, page, flags | CDebenuPDF::kCheckImport) ||
            !PdfToFormat(path, &readPath, kEpsExtension)) {
            CPDFLibraryBinding* lib = FnGetPDFLibrary();
            if (lib->DPLLastErrorCode(lib->Instance()) == kDplErrorPageTreeLoop)
                out.reason = L"The file's page tree points back to itself, so none of its "
                             L"pages can be found.";
            else
                out.reason = L"The file cannot be read as a PDF document.";
            return false;
        }
        converted = true;
    }
    // A converted file goes on every road, also when it cannot be opened or read.
    struct RemoveConverted {
        const CString& file;
        bool on;
        ~RemoveConverted() {
            if (on)
                DeleteFileW(file);
        }
    } cleanup{readPath, converted && m_bDeleteNewEPS};

    auto* view = DynamicDowncast<CDesignView>(page->FirstView(RUNTIME_CLASS(CDesignView)));
    CFile file;
    if (!file.Open(readPath, CFile::modeRead | CFile::shareDenyWrite)) {
        out.reason = L"The file cannot be opened.";
        return false;
    }
    // The library writes nothing at all for a page it cannot find or draw.
    if (converted && file.GetLength() == 0) {
        out.reason = L"Page 1 of the document cannot be read.";
        return false;
    }
    CTree* const last = LastTopLevel(page);
    int kind = kEpsReadKind;
    CImportEPS::ImportEPS3File(view, page, &file, 1, readPath, kind, &out);
    // Success is an article added, not merely one already there; what the import adds follows
    // those there before, so the many it may add are not walked.
    return (last ? last->GetRsibling() : page->RootArticle()->GetFirstChild()) != nullptr;
}

bool CPDFManager::PdfToFormat(const CString& source, CString* destination,
                              const wchar_t* extension) {
    return CDebenuPDF().ConvertToFile(source, destination, extension);
}

bool CPDFManager::GetFileName(CString& path, UINT kind) {
    path.Empty();
    CString filter = kind ? L"Adobe Illustrator (*.ai)|*.ai|" : L"PDF (*.pdf)|*.pdf|";
    filter += L"All Files (*.*)|*.*|";
    filter += L"|";
    CFileDialog dialog(FALSE, kind ? L"ai" : L"pdf", nullptr,
                       OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_EXPLORER, filter);
    if (dialog.DoModal() == IDOK)
        path = dialog.GetPathName();
    return !path.IsEmpty();
}

void CPDFManager::StartProgress() {
    StopProgress();
    m_pProgDlg = new CPercentageDlg(0, CPercentageDlg::IDD_PERCENTAGE);
    m_pProgDlg->Create(nullptr);
}

void CPDFManager::StopProgress() {
    if (!m_pProgDlg)
        return;
    m_pProgDlg->DestroyWindow();
    delete m_pProgDlg;
    m_pProgDlg = nullptr;
}
