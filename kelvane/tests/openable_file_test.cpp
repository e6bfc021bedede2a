// Which files the program takes, by extension identifier, and when two paths are one file.
#include "kelvane/app/openable_file.h"

#include "gastelo/file_extensions.h"
#include "kelvane/app/design_file_dlg.h"
#include "maltrec/import_formats.h"
#include "pivora/app_params.h"
#include "platform/tests/settings_sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

namespace {

// The formats table names extensions by their text: every identifier still takes its row, and a
// file is read under the identifiers it was, whether the program or the import asks by path.
TEST(OpenableFile, EveryExtensionIdentifierTakesItsRowAndIsReadUnderItsIdentifier) {
    // Each row names an import format, the identifier its ReadAs must map back to, and the
    // identifiers that FormatOfExtId must resolve to that row; an empty list, as for ePrinterJob
    // and eOquen, means no identifier leads there.
    const struct {
        EImportFormat format;
        int readAs;
        std::vector<int> ids;
    } rows[] = {
        {EImportFormat::eDesign, kDesignFileExtID, {kDesignFileExtID}},
        {EImportFormat::eIllustrator, kFileExtIllustrator, {kFileExtIllustrator}},
        {EImportFormat::eEps, kFileExtEps, {kFileExtEps}},
        {EImportFormat::ePdf, kFileExtPdf, {kFileExtPdf}},
        {EImportFormat::eDxf, kFileExtDxf, {kFileExtDxf}},
        {EImportFormat::ePrinterJob, kFileExtPlt, {}},
        // 41 repeats 16's "HGL"; a name ending in it is 16.
        {EImportFormat::eHpgl,
         kFileExtHgl,
         {kFileExtHgl, kFileExtHglAlt, kFileExtHpg, kFileExtPlt}},
        {EImportFormat::eSpool, kFileExtSpool, {kFileExtSpool}},
        {EImportFormat::eGnM, kFileExtGnM, {kFileExtGnM}},
        {EImportFormat::eOquen, kFileExtSpool, {}},
        {EImportFormat::ePanel, kFileExtPanel, {kFileExtPanel}},
        {EImportFormat::eCutTemplate, kFileExtCutTemplate, {kFileExtCutTemplate}},
    };
    // Gathers every identifier some row claims, so the sweep below can require each unclaimed one
    // to resolve to no format.
    std::set<int> claimed;
    for (const auto& r : rows) {
        // The row's address is compared, so FormatOfExtId must hand back the table's own entry
        // rather than an equal copy.
        const SImportFormat& row = FnImportFormat(r.format);
        EXPECT_EQ(kelvane::ExtIdOf(row.ReadAs()), r.readAs) << int(r.format);
        for (int id : r.ids) {
            claimed.insert(id);
            EXPECT_EQ(kelvane::FormatOfExtId(id), &row) << id;
        }
    }
    // These paths cover a suffix after the extension, a dot in a folder name, a trailing space or
    // dot, a double extension and none at all. The sweep adds one path per identifier in its
    // listed case and one in lower case, and the path lookup and the identifier lookup must agree
    // on all of them.
    std::vector<CString> paths = {L"/x/a.kdxs", L"/x/a.eps<1",  L"/x/a<b.eps", L"/x.eps/a",
                                  L"/x/a.ai ",  L"/x/a.pdf<x>", L"/x/a.hpgl",  L"/x/a.eps.bak",
                                  L"/x/a.",     L"/x/a"};
    // The bound is inclusive, so kFileExtCount itself is swept along with kExtUnknown.
    for (int id = kelvane::kExtUnknown; id <= kFileExtCount; ++id) {
        if (!claimed.count(id)) {
            EXPECT_EQ(kelvane::FormatOfExtId(id), nullptr) << id;
        }
        CString ext;
        BrowserGetFileExt(id, ext);
        paths.push_back(L"/x/a." + ext);
        ext.MakeLower();
        paths.push_back(L"/x/a." + ext);
    }
    // The artwork import finds by the path the row the program found by the identifier.
    for (const CString& path : paths)
        EXPECT_EQ(FnImportFormatOfPath(path), kelvane::FormatOfExtId(BrowserGetFileExtID(path)))
            << path.ToUtf8();
}

// For each path, the dialog's check and FnIsOpenableFile must give the same verdict, and the
// identifier must match. A name can count with no extension match: CutLog.txt is taken as 40,
// while cutlog.txt gets -1.
TEST(OpenableFile, SupportedExtensionsIncludeTemplatesAndCutterFiles) {
    SettingsSandbox box;
    // The parameter cache is cleared once the sandbox stands, so the checks read parameters under
    // it. It is cleared again at the end so this test's values are not kept.
    QvResetAppParamCache();
    CDesignFileDlg dialog(TRUE, 0, 0);
    const struct {
        const wchar_t* path;
        bool accepted;
        int idAfter;
    } cases[] = {
        {L"a.kdx", true, 0},
        {L"a.AI", true, 11},
        {L"a.eps", true, 12},
        {L"a.pdf", true, 65},
        {L"a.cut", true, 38},
        {L"a.spl", true, 40},
        {L"a.hgl", true, 16},
        {L"a.hpg", true, 33},
        {L"a.plt", true, 42},
        {L"a.gnm", true, 54},
        {L"a.pnl", true, 60},
        {L"a.dxf", false, 14},
        {L"a.kom", false, 1},
        {L"/x/noext", false, -1},
        {L"/x/output.spl.old", true, 40},
        {L"/x/CutLog.txt", true, 40},
        {L"/x/cutlog.txt", false, -1},
    };
    for (const auto& c : cases) {
        int id = BrowserGetFileExtID(c.path);
        EXPECT_EQ(FnIsSupportedExtension(id, dialog, c.path), c.accepted) << c.path;
        EXPECT_EQ(id, c.idAfter) << c.path;
        EXPECT_EQ(FnIsOpenableFile(c.path), c.accepted) << c.path;
    }
    QvResetAppParamCache();
}

TEST(OpenableFile, PrinterJobsAreReadAsPlotsWhateverTheirExtension) {
    SettingsSandbox box;
    QvResetAppParamCache();
    CDesignFileDlg dialog(TRUE, 0, 0);
    const std::filesystem::path dir(box.Path("jobs"));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "plot.out", std::ios::binary) << "\x1b"
                                                         "E\x1b%0BIN;PD100,0;";
    std::ofstream(dir / "notes.out", std::ios::binary) << "IN;PD100,0;";
    const struct {
        std::filesystem::path path;
        bool accepted;
    } cases[] = {
        {"/x/job.pcl", true},       {"/x/job.PRN", true}, {dir / "plot.out", true},
        {dir / "notes.out", false}, // no extension of ours and no printer job
        {"/x/missing.out", false},
    };
    for (const auto& c : cases) {
        const CString path(c.path.string());
        int id = BrowserGetFileExtID(path);
        EXPECT_EQ(FnIsSupportedExtension(id, dialog, path), c.accepted) << c.path;
        EXPECT_EQ(id, c.accepted ? kelvane::kExtPlt : kelvane::kExtUnknown) << c.path;
        EXPECT_EQ(kelvane::FileExtIdOf(path), id) << c.path;
    }
    QvResetAppParamCache();
}

// Logo.kdx and logo.kdx are both written, so on a case-sensitive file system they must count as
// different files. A path through sub/.. resolves to Logo.kdx and counts as the same, and an empty
// path matches nothing.
TEST(OpenableFile, PathsNameOneFileOnlyWhenEqualOnceResolved) {
    SettingsSandbox box;
    const std::filesystem::path dir(box.Path("d"));
    std::filesystem::create_directories(dir / "sub");
    std::ofstream(dir / "Logo.kdx") << "x";
    std::ofstream(dir / "logo.kdx") << "y";
    const CString logo((dir / "Logo.kdx").string());
    const struct {
        CString other;
        bool same;
    } cases[] = {
        {CString((dir / "logo.kdx").string()), false}, // two files on this system
        {CString((dir / "sub" / ".." / "Logo.kdx").string()), true},
        {logo, true},
        {CString(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kelvane::SameFile(logo, c.other), c.same) << c.other.ToUtf8();
}

} // namespace
