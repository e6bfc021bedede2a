#include "maltrec/import_draw.h"

#include "maltrec/import/import_eps.h"
#include "maltrec/import_formats.h"
#include "maltrec/import_result.h"
#include "maltrec/pdf_manager.h"

#include "design/design_page.h"
#include "design/design_view.h"
#include "pivora/app_params.h"
#include "pivora/mat2d.h"
#include "platform/core/exceptions.h"
#include "platform/core/file.h"
#include "platform/framework/wait_cursor.h"
#include "platform/framework/wnd.h"
#include "platform/windowing/message_box.h"
#include "platform/windowing/resources.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr int kExtensionChars = 4;

const bool kRegisteredAtLoad = [] {
    platform::RegisterStrings({{CImportDraw::IDS_FORMAT_NOT_SUPPORTED, L"Format Not Supported"}});
    return true;
}();

CString LoadText(UINT id) {
    wchar_t buffer[256] = {};
    LoadStringW(nullptr, id, buffer, 256);
    return buffer;
}

bool IsNewPageExtents(const CWindow& w) {
    return int64_t(w.x2) - w.x1 == CImportDraw::kNewPageExtent &&
           int64_t(w.y2) - w.y1 == CImportDraw::kNewPageExtent;
}

void CentreOnOrigin(CArticle* root) {
    const CWindow e = root->Extents(0);
    // The sum of two far coordinates does not fit 32 bits.
    const int64_t cx = (int64_t(e.x1) + e.x2) / 2, cy = (int64_t(e.y1) + e.y2) / 2;
    if (cx == 0 && cy == 0)
        return;
    CMat2d m(CDpoint(-double(cx), -double(cy)));
    root->DoTransform(m, 1);
}

// The first bytes, the file left at its start; none when it cannot be read.
std::string ReadHead(CFile* file) {
    std::string head(kImportSniffBytes, '\0');
    try {
        head.resize(file->Read(head.data(), UINT(head.size())));
        file->SeekToBegin();
    } catch (const CException&) {
        // The reader says what is wrong with the file.
        head.clear();
    }
    return head;
}

} // namespace

int CImportDraw::ReadIllustratorFile(CDesignView* view, CDesignPage* page, CFile* file, UINT flags,
                                     CArticleList* list, SImportResult* result) {
    const CString path = file->GetFilePath();
    file->Close();
    if (CPDFManager::ReadDocument(path, page, flags, list, true, result))
        return 1;
    // The interpreter reads an Illustrator file the library could not.
    auto fallback = std::make_unique<CFile>();
    if (!fallback->Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return 0;
    return CImportEPS::ImportIllustratorFile(view, page, fallback.get(), 1, flags, list, result);
}

int CImportDraw::ReadPostScriptFile(CDesignView*, CDesignPage* page, CFile* file, UINT flags,
                                    CArticleList* list, SImportResult* result) {
    const CString path = file->GetFilePath();
    file->Close();
    return CPDFManager::ReadDocument(path, page, flags, list, false, result) ? 1 : 0;
}

int CImportDraw::ReadPdfFile(CDesignView*, CDesignPage* page, CFile* file, UINT flags,
                             CArticleList* list, SImportResult* result) {
    const CString path = file->GetFilePath();
    file->Close();
    return CPDFManager::ReadDocument(path, page, flags, list, true, result) ? 1 : 0;
}

int CImportDraw::ImportVectorDesign(CDesignPage* page, CFile* file, UINT flags, CArticleList* list,
                                    SImportResult* result) {
    if (!page || !file)
        return 0;
    CWaitCursor wait;
    page->RemoveAllObjectSelection();
    const CWindow extents = page->Extents();
    const bool hadArticles = page->RootArticle()->GetFirstChild() != nullptr;

    const CString path = file->GetFilePath();
    const CString extension = path.Right(kExtensionChars);
    auto* view = DynamicDowncast<CDesignView>(page->FirstView(RUNTIME_CLASS(CDesignView)));

    const SImportFormat* byExtension = FnImportFormatOfPath(path);
    if (!byExtension || byExtension->road != EImportRoad::eArtwork || !byExtension->read) {
        FnTellImport(result, LoadText(IDS_FORMAT_NOT_SUPPORTED) + L" " + extension, MB_OK);
        return 0;
    }
    const SImportFormat& format = FnImportFormatOfContent(*byExtension, ReadHead(file));
    const int added = format.read(view, page, file, flags, list, result);

    if (added) {
        if (QvGetSetAppParam(L"Auto Centre Vector Import", 0))
            CentreOnOrigin(page->RootArticle());
        page->SetModifiedFlag();
        page->RecalcExtents(0);
        if (hadArticles || !IsNewPageExtents(extents))
            page->Extents(extents);
    }
    return added;
}
