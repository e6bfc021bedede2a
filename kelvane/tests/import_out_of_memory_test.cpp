// An import that runs out of memory: the program says so, keeps nothing of it, goes on, and
// gives back what the import took.
#include "design/design_page.h"
#include "kelvane/app/import_readers.h"
#include "kelvane/tests/app_fixture.h"
#include "platform/system/system_memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <new>
#include <optional>
#include <string>
#include <unistd.h>

namespace {

int ThrowsBadAlloc(CDesignPage*, CFile*, UINT, CArticleList*, SImportResult*) {
    throw std::bad_alloc();
}

// Artwork of many small closed curves, as a big import brings.
std::string ManyCurves(int paths) {
    std::string s = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 2000 2000\n%%EndComments\n";
    char line[160];
    for (int i = 0; i < paths; ++i) {
        const int x = i % 1900, y = (i / 1900) % 1900;
        std::snprintf(line, sizeof line,
                      "newpath %d %d moveto %d %d lineto %d %d %d %d %d %d curveto closepath "
                      "stroke\n",
                      x, y, x + 20, y, x + 20, y + 7, x + 10, y + 20, x, y + 20);
        s += line;
    }
    return s + "%%EOF\n";
}

// The process's resident memory.
ULONGLONG ResidentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return ULONGLONG(resident) * ULONGLONG(::sysconf(_SC_PAGESIZE));
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr ULONGLONG kMiB = ULONGLONG(1) << 20;
const std::wstring kNeedsMemory =
    L"The file needs more memory than the computer has free, so nothing was imported.";
// What an import leaves free on a machine of 2 GiB.
constexpr ULONGLONG kReserve = 256 * kMiB;

class ImportOutOfMemory : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_TRUE(Start({"a", "b"})); // no design of its own
    }
    std::string File(const std::string& name, const std::string& content) {
        const std::string path = box.Path(name);
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
};

// A big import refused half-way (the machine's room is what is left of 300 MiB more than the
// process had) leaves the program about as large as it was before it. First in the file: the
// PDF library an EPS import goes through is released for good once a program in the process
// has ended.
TEST_F(ImportOutOfMemory, ARefusedImportGivesBackWhatItTook) {
    if (kSanitized)
        GTEST_SKIP() << "the sanitizer keeps freed memory on purpose";
    const std::string path = File("big.eps", ManyCurves(600000));
    const ULONGLONG before = ResidentBytes();
    const ULONGLONG ceiling = before + kReserve + 300 * kMiB;
    platform::ScopedSystemMemory limited([ceiling] {
        const ULONGLONG now = ResidentBytes();
        return std::optional(
            platform::SystemMemory{now < ceiling ? ceiling - now : 0, 2048 * kMiB});
    });
    EXPECT_EQ(app->OpenDocumentFile(CString(path)), nullptr);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(std::wstring(boxes.Shown()[0].text).find(kNeedsMemory), std::wstring::npos);
    const ULONGLONG after = ResidentBytes();
    EXPECT_LT(after, before + 64 * kMiB);
}

TEST_F(ImportOutOfMemory, AReaderOutOfMemoryAddsNothingSaysSoAndTheProgramGoesOn) {
    kelvane::TImportReaders readers = kelvane::DefaultImportReaders();
    readers.vectorDesign = &ThrowsBadAlloc;
    kelvane::CScopedImportReaders scope(readers);
    const std::string path = File("huge.eps", "%!PS-Adobe-3.0 EPSF-3.0\n");
    EXPECT_EQ(app->OpenDocumentFile(CString(path)), nullptr);
    EXPECT_EQ(DesignCount(), 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text,
              L"Failed to Import '" + std::wstring(CString(path)) + L"'\n\n" + kNeedsMemory);
    // The program goes on: the next file comes in.
    const std::string plot = File("small.plt", "IN;SP1;PU0,0;PD1000,0,1000,1000;");
    EXPECT_NE(app->OpenDocumentFile(CString(plot)), nullptr);
    EXPECT_EQ(DesignCount(), 1);
}

} // namespace
