#include "maltrec/spl_import.h"

#include "maltrec/import/cutter_job_reader.h"
#include "maltrec/import/gnm_reader.h"
#include "maltrec/import/import_group.h"
#include "maltrec/import/import_hpgl.h"
#include "maltrec/import_formats.h"
#include "maltrec/import_result.h"
#include "maltrec/pcl_wrapper.h"

#include "design/design_page.h"
#include "felgrin/dmpl_cutter.h"

#include "platform/core/file.h"
#include "platform/windowing/message_box.h"

#include <string>
#include <string_view>

namespace {

// Reads the rest of the file and closes it; false (reported) on failure.
bool ReadAll(CFile* file, std::string& text, CString& path, SImportResult* result) {
    CString error;
    path = file ? file->GetFilePath() : CString();
    const bool read = FnReadImportFile(file, text, error);
    if (file)
        file->Abort();
    if (!read)
        FnTellImport(result, error, MB_OK | MB_ICONEXCLAMATION);
    return read;
}

enum class Reader { eSpool, eOquen };

int RunReader(CDesignView* view, CDesignPage* page, CFile* file, UINT kind, CArticleList* list,
              SImportResult* result, Reader which) {
    std::string text;
    CString path;
    if (!page || !ReadAll(file, text, path, result))
        return 0;
    CImportWaitCursor wait;
    CImportGroup group(page, kind);
    CCutterJobReader reader(view, group, text, path);
    const bool progress = CCutterJobReader::ProgressShown();
    if (which == Reader::eSpool)
        reader.ReadSpool(progress);
    else
        reader.ReadOquen(progress);
    group.End(list);
    if (reader.Kept() == 0) {
        // The page is as it was: nothing to redraw or measure.
        if (result)
            result->reason = L"The file holds no cuts that can be imported.";
        return 0;
    }
    page->UpdateAllViews(nullptr);
    page->RecalcExtents(0);
    return 1;
}

// ";:" switches a cutter into DM/PL; what follows is one of the spool reader's commands
// (";:HAL0EC1", ";:ECN A L0"). HP-GL has no ":" command.
bool StartsDmpl(std::string_view head) {
    size_t i = 0;
    while (i < head.size() && (head[i] == ' ' || head[i] == '\r' || head[i] == '\n'))
        ++i;
    if (!head.substr(i).starts_with(DMPL_MODE))
        return false;
    for (i += std::size(DMPL_MODE) - 1; i < head.size() && head[i] == ' '; ++i) {
    }
    constexpr std::string_view kCommands = "\x1b@ABCDEFHILPRSUVdpu";
    return i == head.size() || kCommands.find(head[i]) != std::string_view::npos;
}

} // namespace

// Any "@" (a job-language line without its escape) or "ER" goes to the spool reader.
bool FnSniffsSpool(std::string_view head) {
    auto has = [&](std::string_view s) { return head.find(s) != std::string_view::npos; };
    return has(DMPL_DESELECT) || has(DMPL_EXTENTS) || has(DMPL_HOME) || has(DMPL_STEPS_METRIC) ||
           StartsDmpl(head);
}

bool FnSniffsGnM(std::string_view head) {
    return head.starts_with("M33") || head.starts_with("!Ss");
}

bool FnSniffsOquen(std::string_view head) {
    return head.find("FileStart") != std::string_view::npos;
}

int FnImportSpoolFile(CDesignView* view, CDesignPage* page, CFile* file, UINT kind,
                      CArticleList* list, SImportResult* result) {
    return RunReader(view, page, file, kind, list, result, Reader::eSpool);
}

int FnImportOquenJob(CDesignView* view, CDesignPage* page, CFile* file, UINT kind,
                     CArticleList* list, SImportResult* result) {
    return RunReader(view, page, file, kind, list, result, Reader::eOquen);
}

const SImportFormat& FnSniffCutterFormat(const uint8_t* bytes, size_t count) {
    const std::string_view head(reinterpret_cast<const char*>(bytes),
                                std::min(count, kCutterSniffBytes));
    // A printer job and a file whose first commands are HP-GL's come first, whatever "@" or
    // "ER" they hold (an edge rectangle, a label); a file no sniff claims is read as HP-GL.
    return FnImportFormatOfContent(FnImportFormat(EImportFormat::eSpool), head);
}

ECutterFileKind FnSniffCutterFile(const uint8_t* bytes, size_t count) {
    switch (FnSniffCutterFormat(bytes, count).format) {
    case EImportFormat::eSpool:
        return ECutterFileKind::eSpool;
    case EImportFormat::eGnM:
        return ECutterFileKind::eGnM;
    case EImportFormat::eOquen:
        return ECutterFileKind::eOquen;
    default:
        return ECutterFileKind::eHpgl;
    }
}

int FnImportSPLFile(CDesignView* view, CDesignPage* page, CFile* file, UINT kind,
                    CArticleList* list, SImportResult* result) {
    if (!page || !file)
        return 0;
    CImportWaitCursor wait;
    uint8_t head[kCutterSniffBytes] = {};
    UINT n = 0;
    try {
        n = file->Read(head, sizeof head);
        file->SeekToBegin();
    } catch (const CException& e) {
        FnTellImport(result, e.GetMessageText(), MB_OK | MB_ICONEXCLAMATION);
        file->Abort();
        return 0;
    }
    return FnSniffCutterFormat(head, n).read(view, page, file, kind, list, result);
}

int FnImportPNLFile(CDesignView* view, CDesignPage* page, CFile* file, SImportResult* result) {
    if (!page || !file)
        return 0;
    uint8_t header[kPanelHeaderBytes];
    try {
        if (file->Read(header, sizeof header) < sizeof header) {
            file->Abort();
            return 0; // a panel file holds at least its header
        }
    } catch (const CException& e) {
        FnTellImport(result, e.GetMessageText(), MB_OK | MB_ICONEXCLAMATION);
        file->Abort();
        return 0;
    }
    return CImportHPGL::ImportHPGLDesign(view, page, file, 0, nullptr, result);
}

int FnImportOquenFile(CDesignView* view, CDesignPage* page, CFile* file) {
    return FnImportOquenJob(view, page, file, 0, nullptr, nullptr);
}
