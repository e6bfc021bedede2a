// The entries of the cutter job files: FnImportSPLFile sniffs the first 20 bytes and hands the
// file to the spool, GnM, maker's or HP-GL reader; FnImportPNLFile reads a panel file (HP-GL
// after a 293-byte header); FnImportOquenFile reads the maker's cutter file.
//
// Every entry returns 1 when at least one article was added, 0 otherwise (the caller then says
// "Failed to Import"). An import that added articles is one undo transaction on the page.
#pragma once

#include "pivora/article.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class CDesignView;
class CFile;
class CDesignPage;
struct SImportFormat;
struct SImportResult;

enum class ECutterFileKind { eSpool, eGnM, eOquen, eHpgl };

// How many leading bytes the sniff looks at; a shorter file shows only what it holds.
constexpr size_t kCutterSniffBytes = 20;
constexpr size_t kPanelHeaderBytes = 293;

// The row of the formats table (maltrec/import_formats.h) whose sniff claims the first bytes,
// asked in the table's order; HP-GL when none does.
const SImportFormat& FnSniffCutterFormat(const uint8_t* bytes, size_t count);
ECutterFileKind FnSniffCutterFile(const uint8_t* bytes, size_t count);
// The sniffs of the table's rows: a DM/PL spool, a GnM file, the maker's cutter file.
bool FnSniffsSpool(std::string_view head);
bool FnSniffsGnM(std::string_view head);
bool FnSniffsOquen(std::string_view head);

// The result, when given, gets what the import road tells (maltrec/import_result.h).
int FnImportSPLFile(CDesignView* view, CDesignPage* page, CFile* file, UINT kind,
                    CArticleList* list, SImportResult* result = nullptr);
int FnImportPNLFile(CDesignView* view, CDesignPage* page, CFile* file,
                    SImportResult* result = nullptr);
int FnImportOquenFile(CDesignView* view, CDesignPage* page, CFile* file);
// The spool and the maker's readers without the sniff, with the grouping kind and the list.
int FnImportSpoolFile(CDesignView* view, CDesignPage* page, CFile* file, UINT kind,
                      CArticleList* list, SImportResult* result);
int FnImportOquenJob(CDesignView* view, CDesignPage* page, CFile* file, UINT kind,
                     CArticleList* list, SImportResult* result);
