// CVanterFerolinApp::fnImportFile: a file read into a design page by its extension identifier,
// then the page's style table tidied and the colour list brought up to date.
#include "kelvane/app/vanter_ferolin_app.h"

#include "design/design_page.h"
#include "design/design_view.h"
#include "kelvane/app/import_readers.h"
#include "kelvane/app/open_resources.h"
#include "kelvane/app/openable_file.h"
#include "maltrec/colour_box.h"
#include "maltrec/colour_tool_bar.h"
#include "maltrec/curve_utils.h"
#include "maltrec/import_formats.h"
#include "maltrec/import_result.h"
#include "pivora/app_params.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"
#include "platform/framework/wnd.h"
#include "platform/system/paths.h"
#include "platform/windowing/message_box.h"
#include "platform/windowing/resources.h"
#include "toolbars/toolbar_registry.h"
#include "vector/vector_style_pb.h"

#include <new>
#include <utility>

namespace kelvane {

namespace {

CImportFailureToCaller*& CurrentCaller() {
    static CImportFailureToCaller* current = nullptr;
    return current;
}

} // namespace

CString ImportFailureText(UINT id, const CString& path, const CString& reason) {
    const CString shown = platform::NativePath(path);
    CString text;
    text.Format(LoadAppString(id), shown.GetString());
    if (reason.IsEmpty())
        return text;
    CString first;
    first.Format(LoadAppString(IDS_IMPORT_FAILED), shown.GetString());
    // The reason goes under the first line; a question of another wording gets it at the end.
    if (id != IDS_IMPORT_FAILED && text.Left(first.GetLength()) == first)
        return first + L"\n\n" + reason + text.Mid(first.GetLength());
    return text + L"\n\n" + reason;
}

void TellImportFailure(const CString& path, const CString& reason) {
    AfxMessageBox(ImportFailureText(IDS_IMPORT_FAILED, path, reason), MB_OK | MB_ICONEXCLAMATION);
}

CString ImportLeftOutText(const CString& path, const CString& leftOut) {
    CString text;
    text.Format(LoadAppString(IDS_IMPORT_LEFT_OUT), path.GetString());
    return text + L"\n\n" + leftOut;
}

CImportFailureToCaller::CImportFailureToCaller() : m_previous(CurrentCaller()) {
    CurrentCaller() = this;
}

CImportFailureToCaller::~CImportFailureToCaller() {
    CurrentCaller() = m_previous;
}

CImportFailureToCaller* CImportFailureToCaller::Current() {
    return CurrentCaller();
}

CString CImportFailureToCaller::TakeReason() {
    CString r = m_reason;
    m_reason.Empty();
    return r;
}

} // namespace kelvane

namespace {

// Told at once, or kept for the caller that tells it.
void Failed(const wchar_t* path, const CString& reason) {
    if (kelvane::CImportFailureToCaller* caller = kelvane::CImportFailureToCaller::Current())
        caller->Keep(reason);
    else
        kelvane::TellImportFailure(path, reason);
}

CDesignView* FirstDesignView(CDesignPage* page) {
    return DynamicDowncast<CDesignView>(page->FirstView(RUNTIME_CLASS(CDesignView)));
}

int ReadFile(CDesignPage* page, int id, UINT flags, CFile& file, SImportResult& read) {
    const SImportFormat* format = kelvane::FormatOfExtId(id);
    if (!format)
        return 0;
    const kelvane::TImportReaders& readers = kelvane::ImportReaders();
    CDesignView* view = FirstDesignView(page);
    switch (format->road) {
    case EImportRoad::eArtwork: {
        const int result = readers.vectorDesign(page, &file, 0, nullptr, &read);
        if (result)
            FnReplaceBezierCircles(page);
        return result;
    }
    case EImportRoad::eDxf: {
        QvSetAppParam(L"DXF Load Inches", 0);
        if (!QvGetAppParam(L"DXF Always mm", 0) &&
            AfxMessageBox(kelvane::IDS_DXF_TO_INCHES, MB_YESNO | MB_ICONQUESTION) == IDYES)
            QvSetAppParam(L"DXF Load Inches", 1);
        const int result = readers.vectorDesign(page, &file, 0, nullptr, &read);
        if (result) {
            FnReplaceBezierCircles(page);
            if (view)
                view->ZoomResize(1, 0);
        }
        return result;
    }
    case EImportRoad::ePanel:
        return readers.panelFile(view, page, &file, &read);
    case EImportRoad::eCutterJob:
        // The cutter-file entry looks at the content and hands HP-GL and GnM files on.
        return readers.cutterFile(view, page, &file, flags, nullptr, &read);
    case EImportRoad::eDesign:
    case EImportRoad::eCutTemplate:
        break;
    }
    return 0;
}

SImportResult GaveUp(SImportResult read, const CString& reason) {
    SImportResult given;
    given.messages = std::move(read.messages);
    given.reason = reason;
    return given;
}

void TidyStyleTable(CDesignPage* page) {
    CVectorStylePB* table = page->StyleTable();
    if (!table)
        return;
    if (table->fnGetSize() == 1)
        table->fnMergeColour(0);
    if (table->fnGetSize() < table->fnGetMinimumSize())
        table->fnResize(table->fnGetMinimumSize());
}

void RefreshColourList() {
    auto* bar = dynamic_cast<CColourToolBar*>(QvGetToolBar(CColourToolBar::kSlot, 0));
    if (!bar)
        return;
    if (CColourBox* box = bar->GetColourList())
        box->ResetListFromVectorStylePB(nullptr);
    bar->OnSelectionChanged();
}

} // namespace

int CVanterFerolinApp::fnImportFile(const wchar_t* path, CDesignPage* page, int id, UINT flags) {
    if (!page || !path || !page->StyleTable())
        return 0;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        Failed(path, L"The file cannot be opened.");
        return 0;
    }
    SImportResult read;
    try {
        read.added = ReadFile(page, id, flags, file, read);
    } catch (const CException& e) {
        // A reader that gave up half-way has found nothing to tell but what it said as it read.
        read = GaveUp(std::move(read), e.GetMessageText());
    } catch (const std::bad_alloc&) {
        // What the reader made goes with the page, which the caller discards.
        read = GaveUp(std::move(read), kImportNeedsMemory);
    }
    for (const SImportMessage& m : read.messages)
        AfxMessageBox(m.text, m.type);
    // Errors the reader read past are told first, whether or not the file came in.
    if (read.errorMessage && read.errorDetail.IsEmpty())
        AfxMessageBox(read.errorMessage, MB_OK | MB_ICONEXCLAMATION);
    else if (read.errorMessage) {
        std::wstring message;
        platform::LoadResourceString(read.errorMessage, message);
        AfxMessageBox(CString(message.c_str()) + L"\n\n" + read.errorDetail,
                      MB_OK | MB_ICONEXCLAMATION);
    }
    file.Abort();
    TidyStyleTable(page);
    RefreshColourList();
    if (!read.added)
        Failed(path, read.reason);
    else {
        page->SetModifiedFlag(TRUE); // an import is not on disk until the design is saved
        if (!read.leftOut.IsEmpty())
            AfxMessageBox(kelvane::ImportLeftOutText(path, read.leftOut),
                          MB_OK | MB_ICONINFORMATION);
    }
    return read.added;
}
