#include "maltrec/import_formats.h"

#include "maltrec/import/gnm_reader.h"
#include "maltrec/import/import_hpgl.h"
#include "maltrec/import_draw.h"
#include "maltrec/pcl_wrapper.h"
#include "maltrec/spl_import.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// A PDF header opens a line within the first bytes (some writers put a few bytes before it).
bool StartsPdf(std::string_view head) {
    for (size_t at = head.find("%PDF-"); at != std::string_view::npos;
         at = head.find("%PDF-", at + 1))
        if (at == 0 || head[at - 1] == '\n' || head[at - 1] == '\r')
            return true;
    return false;
}

int ReadGnM(CDesignView* view, CDesignPage* page, CFile* file, UINT, CArticleList*,
            SImportResult* result) {
    return FnImportGnMFile(view, page, file, 0, result);
}

int ReadPanel(CDesignView* view, CDesignPage* page, CFile* file, UINT, CArticleList*,
              SImportResult* result) {
    return FnImportPNLFile(view, page, file, result);
}

// Artwork rows first, then the cutter files in the order their sniffs are asked (a printer
// job and HP-GL before the spool's looser marks), the templates last: the order of the open
// dialog's list when it is not sorted.
const SImportFormat kFormats[] = {
    // Names ending in ".Kdxs" are designs too.
    {.format = EImportFormat::eDesign,
     .road = EImportRoad::eDesign,
     .exts = {L"KDX", L"KDXS"},
     .filter = L"KDX Design File (*.kdx)|*.kdx|"},
    // An Illustrator file is PostScript or PDF inside; its reader tries both.
    {.format = EImportFormat::eIllustrator,
     .road = EImportRoad::eArtwork,
     .exts = {L"AI"},
     .filter = L"Adobe Illustrator (*.ai)|*.ai|",
     .read = &CImportDraw::ReadIllustratorFile},
    // PostScript needs no sniff: the interpreter finds its header, and what is no PostScript
    // is better told by the reader of its own extension.
    {.format = EImportFormat::eEps,
     .road = EImportRoad::eArtwork,
     .exts = {L"EPS"},
     .filter = L"Encapsulated PostScript (*.eps)|*.eps|",
     .read = &CImportDraw::ReadPostScriptFile},
    {.format = EImportFormat::ePdf,
     .road = EImportRoad::eArtwork,
     .exts = {L"PDF"},
     .filter = L"Portable Document Format (*.pdf)|*.pdf|",
     .sniff = &StartsPdf,
     .read = &CImportDraw::ReadPdfFile},
    // No reader of its own: the artwork entry says "Format Not Supported".
    {.format = EImportFormat::eDxf, .road = EImportRoad::eDxf, .exts = {L"DXF"}},
    // A printer job carries HP-GL/2, often behind a job-language header.
    {.format = EImportFormat::ePrinterJob,
     .road = EImportRoad::eCutterJob,
     .sniff = &FnStartsPcl,
     .read = &CImportHPGL::ImportHPGLDesign,
     .names = {L"pcl", L"prn", nullptr},
     .readAs = L"PLT",
     .sniffsUnnamed = true},
    {.format = EImportFormat::eHpgl,
     .road = EImportRoad::eCutterJob,
     .exts = {L"HGL", L"HPG", L"PLT"},
     .filter = L"HP-GL Plotter File (*.hgl;*.hpgl;*.hpg;*.plt)|*.hgl;*.hpgl;*.hpg;*.plt|",
     .sniff = &CImportHPGL::ReadsAsHpgl,
     .read = &CImportHPGL::ImportHPGLDesign,
     .names = {L"hpgl", nullptr, nullptr},
     .roadFallback = true},
    {.format = EImportFormat::eSpool,
     .road = EImportRoad::eCutterJob,
     .exts = {L"SPL"},
     .filter = L"Cutter Spool File (*.spl)|*.spl|",
     .sniff = &FnSniffsSpool,
     .read = &FnImportSpoolFile,
     .pathHolds = {L"output.spl", L"CutLog.txt", nullptr}},
    {.format = EImportFormat::eGnM,
     .road = EImportRoad::eCutterJob,
     .exts = {L"GNM"},
     .filter = L"GnM Cutter File (*.gnm)|*.gnm|",
     .sniff = &FnSniffsGnM,
     .read = &ReadGnM},
    // The maker's own cutter files have no extension of theirs: the cutter-file road finds them.
    {.format = EImportFormat::eOquen,
     .road = EImportRoad::eCutterJob,
     .sniff = &FnSniffsOquen,
     .read = &FnImportOquenJob,
     .readAs = L"SPL"},
    {.format = EImportFormat::ePanel,
     .road = EImportRoad::ePanel,
     .exts = {L"PNL"},
     .filter = L"Panel File (*.pnl)|*.pnl|",
     .read = &ReadPanel},
    {.format = EImportFormat::eCutTemplate,
     .road = EImportRoad::eCutTemplate,
     .exts = {L"CUT"},
     .filter = L"Design Template (*.cut)|*.cut|"},
};

// The path's extension after its last dot in the file name; empty for none.
CString NameExtension(const CString& path) {
    const int slash = std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
    const int dot = path.ReverseFind(L'.');
    return dot > slash ? path.Mid(dot + 1) : CString();
}

// The extension as the program's extension table reads a name: text from the last "<" on is not
// part of it.
CString TableExtension(const CString& path) {
    const int dot = path.ReverseFind(L'.');
    if (dot < 0)
        return CString();
    const int angle = path.ReverseFind(L'<');
    if (angle < 0)
        return path.Mid(dot + 1);
    return angle > dot ? path.Mid(dot + 1, angle - dot - 1) : CString();
}

// Only ASCII letters fold: the listed extensions are ASCII, and no other character may stand in
// for one of them.
bool SameExtension(const CString& ext, const wchar_t* listed) {
    auto fold = [](wchar_t c) { return c >= L'a' && c <= L'z' ? wchar_t(c - L'a' + L'A') : c; };
    const std::wstring_view a(ext.GetString(), size_t(ext.GetLength())), b(listed);
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](wchar_t x, wchar_t y) { return fold(x) == fold(y); });
}

bool HasExtension(const SImportFormat& row, const CString& ext) {
    return std::any_of(row.exts.begin(), row.exts.end(),
                       [&](const wchar_t* listed) { return listed && SameExtension(ext, listed); });
}

} // namespace

std::span<const SImportFormat> FnImportFormats() {
    return kFormats;
}

const SImportFormat& FnImportFormat(EImportFormat format) {
    for (const SImportFormat& row : kFormats)
        if (row.format == format)
            return row;
    return kFormats[0];
}

const SImportFormat* FnImportFormatOfExtension(const CString& ext) {
    for (const SImportFormat& row : kFormats)
        if (HasExtension(row, ext))
            return &row;
    return nullptr;
}

const SImportFormat* FnImportFormatOfPath(const CString& path) {
    return FnImportFormatOfExtension(TableExtension(path));
}

const SImportFormat* FnImportFormatOfName(const CString& path) {
    const CString ext = NameExtension(path);
    for (const SImportFormat& row : kFormats) {
        for (const wchar_t* name : row.names)
            if (name && !ext.IsEmpty() && ext.CompareNoCase(name) == 0)
                return &row;
        for (const wchar_t* part : row.pathHolds)
            if (part && path.Find(part) >= 0)
                return &row;
    }
    return nullptr;
}

const SImportFormat* FnImportFormatOfUnnamed(const CString& path, std::string_view head) {
    if (const SImportFormat* row = FnImportFormatOfName(path))
        return row;
    for (const SImportFormat& row : kFormats)
        if (row.sniffsUnnamed && row.sniff && row.sniff(head))
            return &row;
    return nullptr;
}

const SImportFormat& FnImportFormatOfContent(const SImportFormat& byExtension,
                                             std::string_view head) {
    for (const SImportFormat& row : kFormats)
        if (row.road == byExtension.road && row.sniff && row.sniff(head))
            return row;
    for (const SImportFormat& row : kFormats)
        if (row.road == byExtension.road && row.roadFallback)
            return row;
    return byExtension;
}

std::string FnReadImportHead(const CString& path, size_t count) {
    std::ifstream in(std::filesystem::path(path.ToUtf8()), std::ios::binary);
    std::string head(count, '\0');
    in.read(head.data(), std::streamsize(count));
    head.resize(size_t(std::max<std::streamsize>(in.gcount(), 0)));
    return head;
}
