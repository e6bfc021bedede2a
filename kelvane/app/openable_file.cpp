#include "kelvane/app/openable_file.h"

#include "gastelo/file_extensions.h"
#include "kelvane/app/design_file_dlg.h"
#include "kelvane/app/import_readers.h"
#include "kelvane/app/open_resources.h"
#include "maltrec/import_draw.h"
#include "maltrec/pcl_wrapper.h"
#include "pivora/jox_win_app_ex.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace kelvane {

bool IsCutterFileExt(int id) {
    switch (id) {
    case kExtSpool:
    case kExtHgl:
    case kExtHglAlt:
    case kExtHpg:
    case kExtPlt:
    case kExtGnM:
    case kExtPanel:
        return true;
    default:
        return false;
    }
}

bool NamesCutterOutput(const CString& path) {
    return path.Find(L"output.spl") >= 0 || path.Find(L"CutLog.txt") >= 0;
}

bool IsPrinterJob(const CString& path) {
    const CString name = path.Mid(std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\')) + 1);
    const int dot = name.ReverseFind(L'.');
    if (dot >= 0) {
        const CString ext = name.Mid(dot);
        if (ext.CompareNoCase(L".pcl") == 0 || ext.CompareNoCase(L".prn") == 0)
            return true;
    }
    std::ifstream in(std::filesystem::path(path.ToUtf8()), std::ios::binary);
    char head[kPrinterJobSniffBytes] = {};
    in.read(head, sizeof head);
    return FnStartsPcl(std::string_view(head, size_t(in.gcount())));
}

bool NamesHpgl(const CString& path) {
    const int dot = path.ReverseFind(L'.');
    return dot >= 0 && dot > std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\')) &&
           path.Mid(dot + 1).CompareNoCase(L"hpgl") == 0;
}

int KnownExtId(int id, const CString& path) {
    if (id != kExtUnknown)
        return id;
    if (NamesHpgl(path))
        return kExtHgl;
    if (NamesCutterOutput(path))
        return kExtSpool;
    return IsPrinterJob(path) ? kExtPlt : id;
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
