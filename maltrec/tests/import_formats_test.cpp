// The formats table: every row's extensions, names and first bytes lead to that row and its
// reader, and a file whose content is of another kind than its name reaches the reader of its
// content.
#include "maltrec/import_formats.h"

#include "maltrec/import_draw.h"
#include "maltrec/spl_import.h"
#include "maltrec/tests/pdf_fixture.h"

#include "platform/core/file.h"
#include "platform/windowing/message_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

// First bytes of each kind that has a sniff.
const std::map<EImportFormat, std::string> kHeads = {
    {EImportFormat::ePdf, "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"},
    {EImportFormat::ePrinterJob, "\x1b%-12345X@PJL ENTER LANGUAGE=PCL\r\n"},
    {EImportFormat::eHpgl, "IN;SP1;PU0,0;PD400,0;"},
    {EImportFormat::eSpool, ";:HOA,ECN,U,0,0,D,4"},
    {EImportFormat::eGnM, "M33\r\nM65\r\nG01X10Y20"},
    {EImportFormat::eOquen, "FileStart\nU,0,0\nD,4"},
};

TEST(ImportFormats, EveryRowsExtensionsNamesAndContentLeadToItsReader) {
    std::set<std::wstring> exts;
    for (const SImportFormat& row : FnImportFormats()) {
        SCOPED_TRACE(int(row.format));
        EXPECT_EQ(&FnImportFormat(row.format), &row);
        ASSERT_NE(row.exts[0] != nullptr, row.readAs != nullptr);
        for (const wchar_t* ext : row.exts) {
            if (!ext)
                continue;
            CString upper(ext), lower(ext);
            upper.MakeUpper();
            lower.MakeLower();
            EXPECT_TRUE(exts.insert(upper.GetString()).second) << upper.ToUtf8() << " in two rows";
            EXPECT_EQ(FnImportFormatOfExtension(upper), &row);
            EXPECT_EQ(FnImportFormatOfExtension(lower), &row);
            EXPECT_EQ(FnImportFormatOfPath(L"/x/file." + lower), &row);
        }
        for (const wchar_t* name : row.names) {
            if (name) {
                EXPECT_EQ(FnImportFormatOfName(CString(L"/x/file.") + name), &row);
            }
        }
        for (const wchar_t* part : row.pathHolds) {
            if (part) {
                EXPECT_EQ(FnImportFormatOfName(CString(L"/x/") + part), &row);
            }
        }
        // A row found by name or content is read under an extension of its own road.
        const SImportFormat* readAs = FnImportFormatOfExtension(row.ReadAs());
        ASSERT_NE(readAs, nullptr);
        EXPECT_EQ(readAs->road, row.road);
        // Every import road has its reader; designs and templates are opened, not read.
        const bool opened = row.road == EImportRoad::eDesign ||
                            row.road == EImportRoad::eCutTemplate || row.road == EImportRoad::eDxf;
        EXPECT_EQ(row.read == nullptr, opened);
        if (row.filter) {
            const std::wstring filter = row.filter;
            EXPECT_EQ(std::count(filter.begin(), filter.end(), L'|'), 2) << filter;
        }
        // Content of this kind is this row whatever row of its road named the file.
        const auto head = kHeads.find(row.format);
        ASSERT_EQ(row.sniff != nullptr, head != kHeads.end());
        if (!row.sniff)
            continue;
        EXPECT_TRUE(row.sniff(head->second));
        for (const SImportFormat& other : FnImportFormats()) {
            if (other.road == row.road) {
                EXPECT_EQ(&FnImportFormatOfContent(other, head->second), &row) << int(other.format);
            }
        }
    }
    // Content no sniff claims: HP-GL among the cutter files, the extension's own kind among
    // artwork.
    const SImportFormat& spool = FnImportFormat(EImportFormat::eSpool);
    const SImportFormat& eps = FnImportFormat(EImportFormat::eEps);
    EXPECT_EQ(FnImportFormatOfContent(spool, "").format, EImportFormat::eHpgl);
    EXPECT_EQ(FnImportFormatOfContent(eps, kLineEps).format, EImportFormat::eEps);
    EXPECT_EQ(FnImportFormatOfContent(FnImportFormat(EImportFormat::ePdf), kLineEps).format,
              EImportFormat::ePdf);
    // A file whose extension names no row: by its name, else a printer job by its content.
    EXPECT_EQ(FnImportFormatOfUnnamed(L"/x/job.out", kHeads.at(EImportFormat::ePrinterJob)),
              &FnImportFormat(EImportFormat::ePrinterJob));
    EXPECT_EQ(FnImportFormatOfUnnamed(L"/x/notes.out", kHeads.at(EImportFormat::eHpgl)), nullptr);
    EXPECT_EQ(FnImportFormatOfUnnamed(L"/x/output.spl.old", ""),
              &FnImportFormat(EImportFormat::eSpool));
    EXPECT_EQ(FnImportFormatOfUnnamed(L"/x/cutlog.txt", ""), nullptr);
}

TEST(ImportFormats, APathsExtensionIsReadAsTheExtensionTableReadsIt) {
    const struct {
        const wchar_t* path;
        const SImportFormat* row;
    } cases[] = {
        {L"/x/logo.Eps", &FnImportFormat(EImportFormat::eEps)},
        {L"/x/logo.kdxs", &FnImportFormat(EImportFormat::eDesign)},
        {L"/x/logo.pdf<2>", &FnImportFormat(EImportFormat::ePdf)}, // text from the last "<" on
        {L"/x/a<b.eps", nullptr},                                  // "<" before the dot
        {L"/x/logo.eps.bak", nullptr},
        {L"/x.eps/logo", nullptr},
        {L"/x/logo.ai ", nullptr},
        {L"/x/logo.", nullptr},
        {L"/x/logo.hpgl", nullptr},     // known by its name only, not as an extension
        {L"/x/logo.\u212Adx", nullptr}, // KELVIN SIGN folds to "k" outside ASCII
    };
    for (const auto& c : cases)
        EXPECT_EQ(FnImportFormatOfPath(c.path), c.row) << CString(c.path).ToUtf8();
}

class ImportFormatsFiles : public PdfImportTest {
protected:
    // Imports the file by the entry of its name's road, as the program does.
    int Import(const std::string& path) {
        CFile file;
        if (!file.Open(CString::FromUtf8(path), CFile::modeRead))
            return -1;
        const SImportFormat* road = FnImportFormatOfPath(file.GetFilePath());
        if (!road)
            return -1;
        if (road->road == EImportRoad::eArtwork)
            return CImportDraw::ImportVectorDesign(m_page.get(), &file, 0, nullptr);
        return FnImportSPLFile(nullptr, m_page.get(), &file, 0, nullptr);
    }

    platform::MessageBoxResponder m_boxes;
};

TEST_F(ImportFormatsFiles, AFileNamedAsAnotherKindReachesTheReaderOfItsContent) {
    const struct {
        const char* name;
        EImportFormat content;
    } cases[] = {
        {"gnm.plt", EImportFormat::eGnM},        {"spool.gnm", EImportFormat::eSpool},
        {"maker.hgl", EImportFormat::eOquen},    {"hpgl.spl", EImportFormat::eHpgl},
        {"job.gnm", EImportFormat::ePrinterJob}, {"pdf.eps", EImportFormat::ePdf},
        {"pdf-made.ai", EImportFormat::ePdf},    {"postscript.ai", EImportFormat::eEps},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_page = std::make_unique<CDesignPage>();
        std::string path;
        if (c.content == EImportFormat::ePdf)
            path = WritePdf(c.name, {40});
        else if (c.content == EImportFormat::eEps)
            path = WriteText(c.name, kLineEps);
        else if (c.content == EImportFormat::ePrinterJob)
            path = WriteText(c.name, kHeads.at(c.content) + "\x1b%0BIN;PU0,0;PD400,0;\x1b%0A");
        else
            path = WriteText(c.name, kHeads.at(c.content) + (c.content == EImportFormat::eGnM
                                                                 ? "\r\nG01X30Y20\r\n"
                                                                 : "00,400\n"));
        EXPECT_EQ(Import(path), 1);
        EXPECT_GT(TopLevelArticles(), 0);
    }
    EXPECT_TRUE(m_boxes.Shown().empty());
}

} // namespace
