#include "maltrec/import_formats.h"

#include "maltrec/import/gnm_reader.h"
#include "maltrec/import/import_hpgl.h"
#include "maltrec/import_draw.h"
#include "maltrec/pcl_wrapper.h"
#include "maltrec/spl_import.h"

#include "gastelo/file_extensions.h"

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
    {.format = EImportFormat::eDesign,
     .road = EImportRoad::eDesign,
     .extIds = {kDesignFileExtID, -1, -1, -1},
     .filter = L"KDX Design File (*.kdx)|*.kdx|"},
    // An Illustrator file is PostScript or PDF inside; its reader tries both.
    {.format = EImportFormat::eIllustrator,
     .road = EImportRoad::eArtwork,
     .extIds = {kFileExtIllustrator, -1, -1, -1},
     .filter = L"Adobe Illustrator (*.ai)|*.ai|",
     .read = &CImportDraw::ReadIllustratorFile},
    // PostScript needs no sniff: the interpreter finds its header, and what is no PostScript
    // is better told by the reader of its own extension.
    {.format = EImportFormat::eEps,
     .road = EImportRoad::eArtwork,
     .extIds = {kFileExtEps, -1, -1, -1},
     .filter = L"Encapsulated PostScript (*.eps)|*.eps|",
     .read = &CImportDraw::ReadPostScriptFile},
    {.format = EImportFormat::ePdf,
     .road = EImportRoad::eArtwork,
     .extIds = {kFileExtPdf, -1, -1, -1},
     .filter = L"Portable Document Format (*.pdf)|*.pdf|",
     .sniff = &StartsPdf,
     .read = &CImportDraw::ReadPdfFile},
    // No reader of its own: the artwork entry says "Format Not Supported".
    {.format = EImportFormat::eDxf, .road = EImportRoad::eDxf, .extIds = {kFileExtDxf, -1, -1, -1}},
    // A printer job carries HP-GL/2, often behind a job-language header.
    {.format = EImportFormat::ePrinterJob,
     .road = EImportRoad::eCutterJob,
     .sniff = &FnStartsPcl,
     .read = &CImportHPGL::ImportHPGLDesign,
     .names = {L"pcl", L"prn", nullptr},
     .readAs = kFileExtPlt,
     .sniffsUnnamed = true},
    {.format = EImportFormat::eHpgl,
     .road = EImportRoad::eCutterJob,
     .extIds = {kFileExtHgl, kFileExtHglAlt, kFileExtHpg, kFileExtPlt},
     .filter = L"HP-GL Plotter File (*.hgl;*.hpgl;*.hpg;*.plt)|*.hgl;*.hpgl;*.hpg;*.plt|",
     .sniff = &CImportHPGL::ReadsAsHpgl,
     .read = &CImportHPGL::ImportHPGLDesign,
     .names = {L"hpgl", nullptr, nullptr},
     .roadFallback = true},
    {.format = EImportFormat::eSpool,
     .road = EImportRoad::eCutterJob,
     .extIds = {kFileExtSpool, -1, -1, -1},
     .filter = L"Cutter Spool File (*.spl)|*.spl|",
     .sniff = &FnSniffsSpool,
     .read = &FnImportSpoolFile,
     .pathHolds = {L"output.spl", L"CutLog.txt", nullptr}},
    {.format = EImportFormat::eGnM,
     .road = EImportRoad::eCutterJob,
     .extIds = {kFileExtGnM, -1, -1, -1},
     .filter = L"GnM Cutter File (*.gnm)|*.gnm|",
     .sniff = &FnSniffsGnM,
     .read = &ReadGnM},
    // The maker's own cutter files have no extension of theirs: the cutter-file road finds them.
    {.format = EImportFormat::eOquen,
     .road = EImportRoad::eCutterJob,
     .sniff = &FnSniffsOquen,
     .read = &FnImportOquenJob,
     .readAs = kFileExtSpool},
    {.format = EImportFormat::ePanel,
     .road = EImportRoad::ePanel,
     .extIds = {kFileExtPanel, -1, -1, -1},
     .filter = L"Panel File (*.pnl)|*.pnl|",
     .read = &ReadPanel},
    {.format = EImportFormat::eCutTemplate,
     .road = EImportRoad::eCutTemplate,
     .extIds = {kFileExtCutTemplate, -1, -1, -1},
     .filter = L"Design Template (*.cut)|*.cut|"},
};

// The path's extension after its last dot in the file name; empty for none.
CString NameExtension(const CString& path) {
    const int slash = std::max(path.ReverseFind(L'/'), path.ReverseFind(L'\\'));
    const int dot = path.ReverseFind(L'.');
    return dot > slash ? path.Mid(dot + 1) : CString();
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

bool FnImportFormatHasExt(const SImportFormat& row, int extId) {
    return extId >= 0 && std::find(row.extIds.begin(), row.extIds.end(), extId) != row.extIds.end();
}

const SImportFormat* FnImportFormatOfExt(int extId) {
    for (const SImportFormat& row : kFormats)
        if (FnImportFormatHasExt(row, extId))
            return &row;
    return nullptr;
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
