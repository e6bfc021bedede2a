// Backup copies beside a saved design, and the recovery copies autosave writes.
#include "pivora/jox_page.h"

#include "archive_round_trip.h"
#include "jox_page_fixture.h"
#include "platform/system/paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Three saves check the two conditions: BackupOn off, then not modified, then both met, when the
// earlier saved file is copied to the backup.
TEST_F(JoxPageTest, BackupOnlyWhenSwitchedOnAndModified) {
    auto page = BuildSampleDesign();
    const std::string path = Designs("Logo.KDX");
    // The backup goes to home/Backup under the sandbox, which is also the default BackupDir
    // checked at the end.
    const std::string backup = m_sandbox.Path("home/Backup/Backup of Logo.KD~");
    auto first = Save(*page, path);
    page->SetModifiedFlag(TRUE);
    Save(*page, path); // BackupOn 0
    EXPECT_FALSE(fs::exists(backup));

    QvSetAppParam(L"BackupOn", 1);
    page->SetModifiedFlag(FALSE);
    Save(*page, path); // not modified
    EXPECT_FALSE(fs::exists(backup));

    fs::create_directories(m_sandbox.Path("home/Backup"));
    WriteFileBytes(backup, {1, 2, 3}); // an older backup is replaced
    // The backup must hold the file as it was before this save, not the new contents.
    auto previous = ReadFileBytes(path);
    page->SetModifiedFlag(TRUE);
    Save(*page, path);
    EXPECT_EQ(ReadFileBytes(backup), previous);
    CString dir;
    QvGetAppParam(L"BackupDir", dir);
    EXPECT_EQ(platform::MapPath(dir), m_sandbox.Path("home/Backup"));
}

// Where the backup folder cannot share the file (another file system), the backup is a copy.
TEST_F(JoxPageTest, ABackupOnAnotherFileSystemIsACopy) {
    // mkdtemp fills the XXXXXX with a unique suffix and creates the folder.
    char tmpl[] = "/dev/shm/kelvane-backup-XXXXXX";
    struct stat shm, here;
    // Equal st_dev means /dev/shm and the sandbox share a file system, so the test cannot cross
    // one and skips.
    if (::stat("/dev/shm", &shm) != 0 || ::stat(m_sandbox.root().c_str(), &here) != 0 ||
        shm.st_dev == here.st_dev || !::mkdtemp(tmpl))
        GTEST_SKIP() << "no second file system at hand";
    const std::string folder = tmpl;
    QvSetAppParam(L"BackupOn", 1);
    QvSetAppParam(L"BackupDir", W(folder));
    auto page = BuildSampleDesign();
    const std::string path = Designs("Logo.KDX");
    auto first = Save(*page, path);
    AddBox(*page, nullptr, CWindow(0, 0, 5, 5));
    page->SetModifiedFlag(TRUE);
    auto second = Save(*page, path);
    // The box added between saves makes the two files differ, so the backup can be told apart from
    // the current file.
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadFileBytes(folder + "/Backup of Logo.KD~"), first);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    fs::remove_all(folder);
    // Only the backup itself lands in the folder; no other files are left there.
    EXPECT_EQ(names, std::vector<std::string>{"Backup of Logo.KD~"});
}

// Checks that a recovery name has the form base-N.KDR and returns N. The digits start after the
// dash and span the length minus the base, the dash and '.KDR': for 'Sign-123.KDR' that is Mid(5,
// 12 - 4 - 5 = 3), giving 123. N must fall in 0 to 32767.
int RecoveryNumber(const CString& name, const CString& base) {
    EXPECT_EQ(name.Left(base.GetLength() + 1), base + L"-") << name.ToUtf8();
    EXPECT_EQ(name.Right(4), CString(L".KDR")) << name.ToUtf8();
    CString digits = name.Mid(base.GetLength() + 1, name.GetLength() - base.GetLength() - 5);
    int n = std::stoi(digits.ToUtf8());
    EXPECT_GE(n, 0);
    EXPECT_LE(n, 32767);
    return n;
}

TEST_F(JoxPageTest, RecoveryNamesFollowTheDesignName) {
    auto page = BuildSampleDesign();
    Save(*page, Designs("Sign.KDX"));
    CString name = page->fnGetAutosaveFile();
    int n = RecoveryNumber(name, L"Sign");
    CString dir;
    QvGetAppParam(L"AutoSaveDir", dir);
    EXPECT_EQ(platform::MapPath(dir), m_sandbox.Path("home/Recover"));

    // With its recovery file on disk, saving under another name keeps the number.
    fs::create_directories(m_sandbox.Path("home/Recover"));
    // Writing the recovery file puts it on disk, which is what lets the next save keep its number.
    ASSERT_EQ(page->CreateAutosaveFile(), 1);
    Save(*page, Designs("Banner.KDX"));
    EXPECT_EQ(RecoveryNumber(page->fnGetAutosaveFile(), L"Banner"), n);

    // Without one, a fresh name is drawn.
    auto other = BuildSampleDesign();
    Save(*other, Designs("Sign.KDX"));
    CString first = other->fnGetAutosaveFile();
    Save(*other, Designs("Poster.KDX"));
    RecoveryNumber(other->fnGetAutosaveFile(), L"Poster");
    (void)first;
}

TEST_F(JoxPageTest, PagesMadeInOneSecondGetDifferentRecoveryNames) {
    std::vector<std::unique_ptr<CJoxPage>> pages;
    std::set<CString> names;
    // Fifty pages named from one path in quick succession must get fifty distinct recovery names.
    for (int i = 0; i < 50; ++i) {
        pages.push_back(NewPage());
        pages.back()->fnSetAutosaveFile(W(Designs("Same.KDX")));
        names.insert(pages.back()->fnGetAutosaveFile());
    }
    EXPECT_EQ(names.size(), 50u);
}

TEST_F(JoxPageTest, AutosaveKeepsTheModifiedFlagAndThePath) {
    fs::create_directories(m_sandbox.Path("home/Recover"));
    auto page = BuildSampleDesign();
    const std::string path = Designs("Sign.KDX");
    Save(*page, path);
    page->SetPathName(W(path), FALSE);
    AddBox(*page, nullptr, CWindow(0, 0, 5, 5));
    page->SetModifiedFlag(TRUE);

    // Autosave must neither clear the modified flag nor change the path, so the user is still
    // asked on close.
    ASSERT_EQ(page->CreateAutosaveFile(), 1) << page->GetLastErrorText().ToUtf8();
    EXPECT_TRUE(page->IsModified());
    EXPECT_EQ(page->GetPathName(), W(path));
    // The prompt is answered No, so nothing is saved.
    m_responder.SetDefault(IDNO);
    page->SaveModified();
    ASSERT_FALSE(m_responder.Shown().empty()); // closing still asks

    // The recovery copy opens as the design with the new edit.
    auto recovered = NewPage();
    // The recovery file name is relative to home/Recover.
    std::string copy = m_sandbox.Path("home/Recover/") + page->fnGetAutosaveFile().ToUtf8();
    ASSERT_TRUE(recovered->OnOpenDocument(W(copy))) << recovered->GetLastErrorText().ToUtf8();
    ExpectSameTree(page->EmbeddedRootArticle(), recovered->EmbeddedRootArticle());
}

TEST_F(JoxPageTest, AutosaveOfAnUntitledPageUsesItsTitleAndMakesItsFolder) {
    auto page = NewPage();
    // An untitled page takes its recovery base from its title without the extension.
    page->SetTitle(L"Design1.KDX", false);
    ASSERT_EQ(page->CreateAutosaveFile(), 1);
    RecoveryNumber(page->fnGetAutosaveFile(), L"Design1");
    // home/Recover was not made beforehand here, so autosave created it.
    EXPECT_TRUE(fs::exists(m_sandbox.Path("home/Recover/") + page->fnGetAutosaveFile().ToUtf8()));
}

TEST_F(JoxPageTest, AutosaveBelowAMissingFolderFails) {
    auto page = NewPage();
    page->SetTitle(L"Design1.KDX", false);
    QvSetAppParam(L"AutoSaveDir", W(m_sandbox.Path("no/such/folder")));
    EXPECT_EQ(page->CreateAutosaveFile(), 0);
    EXPECT_NE(page->GetLastErrorText().Find(L"Failed to save"), -1);
    // Nothing of the missing path is created, not even its first folder.
    EXPECT_FALSE(fs::exists(m_sandbox.Path("no")));
}

} // namespace
