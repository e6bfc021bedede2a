#include "kelvane/app/openable_file.h"

#include "gastelo/file_extensions.h"
#include "kelvane/app/design_file_dlg.h"
#include "kelvane/app/import_readers.h"
#include "kelvane/app/open_resources.h"
#include "maltrec/import_draw.h"
#include "maltrec/import_formats.h"
#include "pivora/jox_win_app_ex.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kelvane {

const SImportFormat* FormatOfExtId(int id) {
    // Identifiers that share a text (16 and 41, "HGL") share a row.
    CString ext;
    BrowserGetFileExt(id, ext);
    return FnImportFormatOfExtension(ext);
}

int ExtIdOf(const wchar_t* ext) {
    // The table's first row of the text, as for a file of that name.
    return ext ? BrowserGetFileExtID(CString(L".") + ext) : kExtUnknown;
}

bool IsCutterFileExt(int id) {
    const SImportFormat* format = FormatOfExtId(id);
    return format &&
           (format->road == EImportRoad::eCutterJob || format->road == EImportRoad::ePanel);
}

int KnownExtId(int id, const CString& path) {
    if (id != kExtUnknown)
        return id;
    // The name is asked before a byte of the file is read.
    if (const SImportFormat* format = FnImportFormatOfName(path))
        return ExtIdOf(format->ReadAs());
    const std::string head = FnReadImportHead(path, kPrinterJobSniffBytes);
    const SImportFormat* format = FnImportFormatOfUnnamed(path, head);
    return format ? ExtIdOf(format->ReadAs()) : id;
}

int FileExtIdOf(const CString& path) {
    return KnownExtId(BrowserGetFileExtID(path), path);
}

bool SameFile(const CString& a, const CString& b) {
    if (a.IsEmpty() || b.IsEmpty())
        return false;
    std::error_code ec;
    const std::filesystem::path pa(a.ToUtf8()), pb(b.ToUtf8());
    const std::filesystem::path ra = std::filesystem::weakly_canonical(pa, ec);
    const bool resolvedA = !ec;
    const std::filesystem::path rb = std::filesystem::weakly_canonical(pb, ec);
    if (!resolvedA || ec)
        return pa.lexically_normal() == pb.lexically_normal();
    return ra == rb;
}

} // namespace kelvane

bool FnIsSupportedExtension(int& id, const CDesignFileDlg& dialog, const CString& path) {
    const int given = id;
    id = kelvane::KnownExtId(id, path);
    if (id == kelvane::kExtUnknown)
        return false;
    if (id == kelvane::kExtCutTemplate || kelvane::IsCutterFileExt(id))
        return true;
    for (const CFilterInfo& f : dialog.Filters())
        if (f.m_nExtID == id)
            return true;
    id = given;
    return false;
}

bool FnIsOpenableFile(const CString& path) {
    CJoxWinAppEx* app = JoxGetApp();
    CDesignFileDlg dialog(TRUE, 0, app ? app->ImportFlags() : 0);
    int id = BrowserGetFileExtID(path);
    if (FnIsSupportedExtension(id, dialog, path))
        return true;
    kelvane::TellImportFailure(path, FnFormatNotSupported(path));
    return false;
}

CString FnFormatNotSupported(const CString& path) {
    CString text = kelvane::LoadAppString(CImportDraw::IDS_FORMAT_NOT_SUPPORTED);
    if (text.IsEmpty())
        text = L"Format Not Supported";
    const CString name = path.Mid(std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\')) + 1);
    const int dot = name.ReverseFind(L'.');
    return dot < 0 ? text : text + L" " + name.Mid(dot);
}
