// The kinds of file the program opens or imports, one row each: the extensions that name it, the
// names outside the program's extension table that do, its "Files of type" text, what its
// first bytes look like, the road the program takes it by and the reader that reads it. Every
// place that decides a file's kind reads this table, so a new kind is one row and one reader.
#pragma once

#include "pivora/article.h"
#include "platform/core/cstring.h"
#include "platform/core/types.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

class CDesignPage;
class CDesignView;
class CFile;
struct SImportResult;

enum class EImportFormat {
    eDesign,
    eIllustrator,
    eEps,
    ePdf,
    eDxf,
    ePrinterJob,
    eHpgl,
    eSpool,
    eGnM,
    eOquen,
    ePanel,
    eCutTemplate
};

// How the program takes a file: opened as a design, or read into a new page by one of the
// import entries (artwork, DXF with its unit question, cutter job files, panel files).
enum class EImportRoad { eDesign, eCutTemplate, eArtwork, eDxf, eCutterJob, ePanel };

// A reader: 1 when the file came in. flags are the artwork flags or the cutter files' grouping
// kind; the list receives the top article where the reader hands one back; the result gets
// what the import road tells (maltrec/import_result.h).
using FnImportReader = int (*)(CDesignView* view, CDesignPage* page, CFile* file, UINT flags,
                               CArticleList* list, SImportResult* result);

struct SImportFormat {
    EImportFormat format;
    EImportRoad road;
    // Extensions of the program's extension table, without the dot, compared without regard to
    // ASCII case; null ends the list. The first is the one the row's files are known by.
    std::array<const wchar_t*, 4> exts{};
    // The "Files of type" entry (description, "|", patterns, "|"), null when it has none.
    const wchar_t* filter = nullptr;
    // Whether the first bytes are of this kind; null when only the name tells.
    bool (*sniff)(std::string_view head) = nullptr;
    // Null for the kinds that are opened, not read (designs, templates), and for DXF, which the
    // artwork entry refuses.
    FnImportReader read = nullptr;
    // Extensions the extension table does not hold ("hpgl"), and texts a path holds when it is
    // a cutter's own output ("output.spl"); null ends each list.
    std::array<const wchar_t*, 3> names{};
    std::array<const wchar_t*, 3> pathHolds{};
    // The extension a file found by name or content is read under when the row has none of its
    // own.
    const wchar_t* readAs = nullptr;
    // Whether the sniff also claims a file whose extension names no row.
    bool sniffsUnnamed = false;
    // The road's reader when no row's sniff claims the content.
    bool roadFallback = false;

    const wchar_t* ReadAs() const { return readAs ? readAs : exts[0]; }
};

std::span<const SImportFormat> FnImportFormats();
const SImportFormat& FnImportFormat(EImportFormat format);
// The row that lists the extension (without the dot); null for none.
const SImportFormat* FnImportFormatOfExtension(const CString& ext);
// The row of the path's extension, read as the program's extension table reads a name: after the
// last dot, up to the last "<" when one follows it (one before the dot leaves none); null for none.
const SImportFormat* FnImportFormatOfPath(const CString& path);
// The row that claims a path by its name alone (an extension outside the table, a cutter's
// output file); null for none.
const SImportFormat* FnImportFormatOfName(const CString& path);
// The row of a file whose extension names no row, by its name, else by its first bytes (head);
// null when neither tells.
const SImportFormat* FnImportFormatOfUnnamed(const CString& path, std::string_view head);
// Within the road of byExtension, the first row whose sniff claims the head; else the road's
// fallback row; else byExtension.
const SImportFormat& FnImportFormatOfContent(const SImportFormat& byExtension,
                                             std::string_view head);

// How many leading bytes a path's sniff reads.
constexpr size_t kImportSniffBytes = 1024;
// The first bytes of the file at path (fewer when it is shorter; none when it cannot be read).
std::string FnReadImportHead(const CString& path, size_t count = kImportSniffBytes);
