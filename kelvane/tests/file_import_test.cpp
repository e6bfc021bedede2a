// The import road tells what a reader handed back, once and in order: what the reader had to
// say as it read, the errors it read past, then why nothing came in or what was left out.
#include "design/design_page.h"
#include "kelvane/app/import_readers.h"
#include "kelvane/app/open_resources.h"
#include "kelvane/tests/app_fixture.h"
#include "maltrec/import_draw.h"
#include "maltrec/import_result.h"
#include "pivora/app_params.h"

#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <string>
#include <vector>

namespace {

// What the stand-in reader hands back.
struct Handed {
    int added = 0;
    bool runsOutOfMemory = false;
};
const Handed* g_handed = nullptr;

int Reader(CDesignPage*, CFile*, UINT, CArticleList*, SImportResult* result) {
    FnTellImport(result, L"first", MB_OK | MB_ICONEXCLAMATION);
    FnTellImport(result, L"second", MB_OK);
    if (g_handed->runsOutOfMemory)
        throw std::bad_alloc();
    result->Errors(CImportDraw::IDS_FORMAT_NOT_SUPPORTED, L"in PD");
    result->reason = L"the reason";
    result->leftOut = L"the part left out";
    return g_handed->added;
}

class FileImport : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Start({"a", "b"}));
    }

    // Imports the file as the program does and answers the texts of the boxes it showed.
    std::vector<std::wstring> Import(const std::string& name, int id, int expected) {
        const std::string path = box.Path(name);
        std::ofstream(path, std::ios::binary) << "0\nSECTION\n";
        CDocument* doc = app->DesignTemplate()->OpenDocumentFile(nullptr, TRUE);
        auto* page = dynamic_cast<CDesignPage*>(doc);
        const size_t before = boxes.Shown().size();
        EXPECT_EQ(app->fnImportFile(CString(path), page, id, 0), expected) << name;
        doc->OnCloseDocument();
        std::vector<std::wstring> texts;
        for (size_t i = before; i < boxes.Shown().size(); ++i)
            texts.push_back(boxes.Shown()[i].text);
        return texts;
    }
    std::wstring Failed(const std::string& name, const std::wstring& reason) const {
        return L"Failed to Import '" + std::wstring(CString(box.Path(name)).GetString()) + L"'" +
               (reason.empty() ? L"" : L"\n\n" + reason);
    }
};

TEST_F(FileImport, AReadersMessagesComeOutOnceInOrderBeforeWhatTheRoadSays) {
    const std::wstring errors = L"Format Not Supported\n\nin PD";
    const std::wstring leftOut = L"Imported '" +
                                 std::wstring(CString(box.Path("in.eps")).GetString()) +
                                 L"' without all of its drawing:\n\nthe part left out";
    const struct {
        const char* what;
        Handed handed;
        std::vector<std::wstring> shown;
    } cases[] = {
        {"nothing came in",
         {0, false},
         {L"first", L"second", errors, Failed("in.eps", L"the reason")}},
        {"paths came in", {1, false}, {L"first", L"second", errors, leftOut}},
        // What it said before it gave up is said; what it had found is not.
        {"out of memory", {0, true}, {L"first", L"second", Failed("in.eps", kImportNeedsMemory)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_handed = &c.handed;
        kelvane::TImportReaders readers = kelvane::DefaultImportReaders();
        readers.vectorDesign = &Reader;
        kelvane::CScopedImportReaders scope(readers);
        const std::vector<std::wstring> shown = Import("in.eps", 12, c.handed.added);
        EXPECT_EQ(shown, c.shown);
        g_handed = nullptr;
    }
}

TEST_F(FileImport, TheArtworkEntrysRefusalIsToldByTheRoad) {
    QvSetAppParam(L"DXF Always mm", 1);
    EXPECT_EQ(Import("plan.dxf", 14, 0),
              (std::vector<std::wstring>{L"Format Not Supported .dxf", Failed("plan.dxf", L"")}));
}

} // namespace
