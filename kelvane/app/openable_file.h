// Which files the program opens or imports, by their extension identifier: designs, design
// templates, artwork (Illustrator, EPS, PDF) and the cutter files (spool, HP-GL, GnM, panel,
// and printer jobs that carry HP-GL/2).
#pragma once

#include "gastelo/file_extensions.h"
#include "platform/core/cstring.h"

class CDesignFileDlg;
struct SImportFormat;

namespace kelvane {

// Extension identifiers the program asks for by name (the rest are read from the formats
// table, maltrec/import_formats.h).
constexpr int kExtUnknown = -1;
constexpr int kExtDesign = kDesignFileExtID;
constexpr int kExtCutTemplate = kFileExtCutTemplate;
constexpr int kExtPlt = kFileExtPlt;

// The formats table's row of an extension identifier, by the identifier's extension; null for
// none.
const SImportFormat* FormatOfExtId(int id);
// The identifier of an extension the formats table names (a row's first, the one it is read
// as); kExtUnknown for none.
int ExtIdOf(const wchar_t* ext);
// The cutter files (the formats table's cutter-job and panel roads).
bool IsCutterFileExt(int id);
// How many leading bytes tell a file whose extension names no format (a printer job).
constexpr int kPrinterJobSniffBytes = 64;
// An identifier as the program reads the file: an unknown one is taken from the formats table
// by the path's name (HP-GL for ".hpgl", the spool identifier when the path contains
// "output.spl" or "CutLog.txt", the plot identifier for ".pcl" and ".prn"), else by its first
// bytes (the plot identifier for a printer job).
int KnownExtId(int id, const CString& path);
// The path's extension identifier, as KnownExtId reads it.
int FileExtIdOf(const CString& path);

// Whether two paths name one file: compared exactly once resolved (on this system "Logo.kdx"
// and "logo.kdx" are two files).
bool SameFile(const CString& a, const CString& b);

} // namespace kelvane

// True when id is one of the dialog's filter identifiers or a design template or cutter file;
// an unknown identifier never is. An unknown one is first read as KnownExtId reads it (HP-GL
// for ".hpgl", the spool identifier for the cutter's output files, the plot identifier for a
// printer job); on false id is given back as it came.
bool FnIsSupportedExtension(int& id, const CDesignFileDlg& dialog, const CString& path);
// Whether the path is one the program opens or imports. Every road but the Open command asks
// this first (the command line, forwarded, dropped and recent files): a path it refuses is
// told there ("Failed to Import" with "Format Not Supported").
bool FnIsOpenableFile(const CString& path);
// "Format Not Supported" with the path's extension: why a refused file was not imported.
CString FnFormatNotSupported(const CString& path);
