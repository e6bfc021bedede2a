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

constexpr std::array<int, 4> kNoExt{-1, -1, -1, -1};
constexpr std::array<const wchar_t*, 3> kNoNames{};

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
    {EImportFormat::eDesign,
     EImportRoad::eDesign,
     {kDesignFileExtID, -1, -1, -1},
     kNoNames,
     kNoNames,
     kDesignFileExtID,
     L"KDX Design File (*.kdx)|*.kdx|",
     nullptr,
     false,
     false,
     nullptr},
    // An Illustrator file is PostScript or PDF inside; its reader tries both.
    {EImportFormat::eIllustrator,
     EImportRoad::eArtwork,
     {kFileExtIllustrator, -1, -1, -1},
     kNoNames,
     kNoNames,
     kFileExtIllustrator,
     L"Adobe Illustrator (*.ai)|*.ai|",
     nullptr,
     false,
     false,
     &CImportDraw::ReadIllustratorFile},
    // PostScript needs no sniff: the interpreter finds its header, and what is no PostScript
    // is better told by the reader of its own extension.
    {EImportFormat::eEps,
     EImportRoad::eArtwork,
     {kFileExtEps, -1, -1, -1},
     kNoNames,
     kNoNames,
     kFileExtEps,
     L"Encapsulated PostScript (*.eps)|*.eps|",
     nullptr,
     false,
     false,
     &CImportDraw::ReadPostScriptFile},
    {EImportFormat::ePdf,
     EImportRoad::eArtwork,
     {kFileExtPdf, -1, -1, -1},
     kNoNames,
     kNoNames,
     kFileExtPdf,
     L"Portable Document Format (*.pdf)|*.pdf|",
     &StartsPdf,
     false,
     false,
     &CImportDraw::ReadPdfFile},
    // No reader of its own: the artwork entry says "Format Not Supported".
    {EImportFormat::eDxf,
     EImportRoad::eDxf,
     {kFileExtDxf, -1, -1, -1},
     kNoNames,
     kNoNames,
     kFileExtDxf,
     nullptr,
     nullptr,
     false,
     false,
     nullptr},
    // A printer job carries HP-GL/2, often behind a job-language header.
    {EImportFormat::ePrinterJob,
     EImportRoad::eCutterJob,
     kNoExt,
     {L"pcl", L"prn", nullptr},
     kNoNames,
     kFileExtPlt,
     nullptr,
     &FnStartsPcl,
     true,
     false,
     &CImportHPGL::ImportHPGLDesign},
    {EImportFormat::eHpgl,
     EImportRoad::eCutterJob,
     {kFileExtHgl, kFileExtHglAlt, kFileExtHpg, kFileExtPlt},
     {L"hpgl", nullptr, nullptr},
     kNoNames,
     kFileExtHgl,
     L"HP-GL Plotter File (*.hgl;*.hpgl;*.hpg;*.plt)|*.hgl;*.hpgl;*.hpg;*.plt|",
     &CImportHPGL::ReadsAsHpgl,
     false,
     true,
     &CImportHPGL::ImportHPGLDesign},
    {EImportFormat::eSpool,
     EImportRoad::eCutterJob,
     {kFileExtSpool, -1, -1, -1},
     kNoNames,
     {L"output.spl", L"CutLog.txt", nullptr},
     kFileExtSpool,
     L"Cutter Spool File (*.spl)|*.spl|",
     &FnSniffsSpool,
     false,
     false,
     &FnImportSpoolFile},
    {EImportFormat::eGnM,
     EImportRoad::eCutterJob,
     {kFileExtGnM, -1, -1, -1},
     kNoNames,
     kNoNames,
     kFileExtGnM,
     L"GnM Cutter File (*.gnm)|*.gnm|",
     &FnSniffsGnM,
     false,
     false,
     &ReadGnM},
    // The maker's own cutter files have no extension of theirs: the cutter-file road finds them.
    {EImportFormat::eOquen, EImportRoad::eCutterJob, kNoExt, kNoNames, kNoNames, kFileExtSpool,
     nullptr, &FnSniffsOquen, false, false, &FnImportOquenJob},
    {EImportFormat::ePanel,
     EImportRoad::ePanel,
     {kFileExtPanel, -1, -1, -1},
     kNoNames,
     kNoNames,
     kFileExtPanel,
     L"Panel File (*.pnl)|*.pnl|",
     nullptr,
     false,
     false,
     &ReadPanel},
    {EImportFormat::eCutTemplate,
     EImportRoad::eCutTemplate,
     {kFileExtCutTemplate, -1, -1, -1},
     kNoNames,
     kNoNames,
     kFileExtCutTemplate,
     L"Design Template (*.cut)|*.cut|",
     nullptr,
     false,
     false,
     nullptr},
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
