/*
 * Tests the settings store behind the registry calls, which keeps keys and values in hive files
 * placed under a scratch sandbox. Most tests write through the registry API and then call
 * ResetSettingsStore to drop what is in memory, so the next read must come from the file. Several
 * tests fork children that open the same hive, to show that another process's writes are seen and
 * not lost. SetHiveCommitHook runs once a new hive is on disk under its temporary name and before
 * it replaces the old one, which lets tests count commits, abandon one, or die at that point.
 * SettingsProblems lists what went wrong while loading a hive.
 */
#include "platform/system/settings_store.h"
#include "platform/tests/settings_sandbox.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

KELVANE_SETTINGS_SANDBOX();

namespace {

LONG SetDword(HKEY k, const wchar_t* name, DWORD v) {
    // The four raw bytes of v are stored as REG_DWORD, and the store's error code is returned
    // unchanged.
    return RegSetValueEx(k, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
}
LONG SetText(HKEY k, const wchar_t* name, const wchar_t* text) {
    // The byte count includes the terminating null, so "x" is stored as 2 * sizeof(wchar_t) bytes.
    return RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                         DWORD((wcslen(text) + 1) * sizeof(wchar_t)));
}
bool GetDword(HKEY k, const wchar_t* name, DWORD& v) {
    DWORD type = 0, size = sizeof v;
    // True only when the read succeeds and the stored type is REG_DWORD, so a missing value and a
    // value of another type both give false.
    return RegQueryValueEx(k, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size) ==
               ERROR_SUCCESS &&
           type == REG_DWORD;
}
std::wstring GetText(HKEY k, const wchar_t* name) {
    wchar_t buf[256] = {};
    DWORD type = 0, size = sizeof buf;
    // Any failed read, including a value longer than the 256-character buffer, and any type other
    // than REG_SZ yield the "<missing>" marker instead of throwing.
    if (RegQueryValueEx(k, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return L"<missing>";
    return buf;
}

HKEY Create(HKEY root, const wchar_t* path) {
    HKEY k = nullptr;
    // EXPECT rather than ASSERT records a failure and still returns, so callers that need the key
    // check it themselves with ASSERT_NE.
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    return k;
}

} // namespace

TEST(SettingsStore, TypedValuesSurviveAFreshLoad) {
    SettingsSandbox box;
    HKEY k = Create(HKEY_CURRENT_USER, L"Software\\Oquen\\VanterFerolin\\Application-Settings");
    ASSERT_NE(k, nullptr);
    // All 32 bits set shows that the round trip loses no bits to sign or width.
    EXPECT_EQ(SetDword(k, L"AutoPan", 0xFFFFFFFFu), ERROR_SUCCESS);
    // The text holds a backslash, quotes, a newline, a tab and non-ASCII characters, each of which
    // the hive file must store so that it reads back unchanged.
    EXPECT_EQ(SetText(k, L"Import path", L"D:\\Data\\\"quoted\"\nline\ttab \u00e9\u4e2d"),
              ERROR_SUCCESS);
    const BYTE blob[] = {0, 1, 0xFE, 0xFF};
    EXPECT_EQ(RegSetValueEx(k, L"WindowPos", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    // A zero-length value must load back as present with size 0, not as missing.
    EXPECT_EQ(RegSetValueEx(k, L"Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
    RegCloseKey(k);

    // Dropping the in-memory store makes every read below come from the file just written.
    platform::ResetSettingsStore();
    HKEY r = nullptr;
    // The path is spelled in other cases: key names match ignoring case.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER,
                           L"SOFTWARE\\oquen\\VanterFerolin\\APPLICATION-SETTINGS", 0, KEY_READ,
                           &r),
              ERROR_SUCCESS);
    DWORD v = 0;
    // Value names match ignoring case as well.
    EXPECT_TRUE(GetDword(r, L"autopan", v));
    EXPECT_EQ(v, 0xFFFFFFFFu);
    EXPECT_EQ(GetText(r, L"IMPORT PATH"), L"D:\\Data\\\"quoted\"\nline\ttab \u00e9\u4e2d");
    BYTE out[8];
    DWORD type = 0, size = sizeof out;
    EXPECT_EQ(RegQueryValueEx(r, L"WindowPos", nullptr, &type, out, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    ASSERT_EQ(size, 4u);
    EXPECT_EQ(std::memcmp(out, blob, 4), 0);
    size = sizeof out;
    EXPECT_EQ(RegQueryValueEx(r, L"Empty", nullptr, &type, out, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(platform::SettingsProblems().empty());
    RegCloseKey(r);
}

TEST(SettingsStore, NamesIgnoreCaseAndKeepTheirFirstSpelling) {
    SettingsSandbox box;
    HKEY k = Create(HKEY_CURRENT_USER, L"Software\\Oquen");
    SetDword(k, L"Log File", 1);
    // The second write finds the existing value ignoring case, so it replaces the data and the
    // name keeps its first spelling.
    SetDword(k, L"LOG FILE", 2); // the same value
    wchar_t name[64];
    DWORD chars = 64, type = 0;
    ASSERT_EQ(RegEnumValue(k, 0, name, &chars, nullptr, &type, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_STREQ(name, L"Log File");
    // The returned count excludes the null: "Log File" is 8 characters.
    EXPECT_EQ(chars, 8u);
    chars = 64;
    // Index 1 is past the only value, so the two spellings made one value, not two.
    EXPECT_EQ(RegEnumValue(k, 1, name, &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    DWORD v = 0;
    EXPECT_TRUE(GetDword(k, L"log file", v));
    EXPECT_EQ(v, 2u);
    RegCloseKey(k);
}

TEST(SettingsStore, SubKeysEnumerateSortedIgnoringCase) {
    SettingsSandbox box;
    HKEY k = Create(HKEY_CURRENT_USER, L"Software\\Oquen\\VanterFerolin\\Cutter-Settings");
    // The last name creates Port-Settings under the existing Alpha rather than a fourth child, so
    // k ends with three direct sub-keys.
    for (const wchar_t* n : {L"zeta", L"Alpha", L"beta", L"ALPHA\\Port-Settings"})
        RegCloseKey(Create(k, n));
    std::vector<std::wstring> seen;
    wchar_t name[64];
    for (DWORD i = 0;; ++i) {
        DWORD chars = 64;
        LONG r = RegEnumKeyEx(k, i, name, &chars, nullptr, nullptr, nullptr, nullptr);
        if (r == ERROR_NO_MORE_ITEMS)
            break;
        ASSERT_EQ(r, ERROR_SUCCESS);
        seen.push_back(name);
    }
    // Sorted ignoring case, Alpha < beta < zeta; Alpha keeps its first spelling although ALPHA was
    // used later.
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"Alpha", L"beta", L"zeta"}));
    // A buffer too small says how much is needed.
    DWORD chars = 3;
    // "Alpha" needs 5 characters plus a null, so a 3-character buffer fails, and chars is set to
    // 5, the length without the null.
    EXPECT_EQ(RegEnumKeyEx(k, 0, name, &chars, nullptr, nullptr, nullptr, nullptr),
              ERROR_MORE_DATA);
    EXPECT_EQ(chars, 5u);
    // values starts at 9 so the check below sees it overwritten with 0.
    DWORD subKeys = 0, values = 9;
    EXPECT_EQ(RegQueryInfoKey(k, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values,
                              nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subKeys, 3u);
    EXPECT_EQ(values, 0u);
    RegCloseKey(k);
}

TEST(SettingsStore, ReadsSizesAndMissingThings) {
    SettingsSandbox box;
    HKEY k = Create(HKEY_CURRENT_USER, L"Software\\Oquen");
    SetText(k, L"LangDLL", L"LangEN.dll");
    DWORD type = 0, size = 0;
    // Size first, then data, as the deliverables read strings.
    ASSERT_EQ(RegQueryValueEx(k, L"LangDLL", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    // "LangEN.dll" is 10 characters plus the null, 11 wide characters in all, returned in bytes.
    EXPECT_EQ(size, 11 * sizeof(wchar_t));
    wchar_t small[4];
    size = sizeof small;
    // A 4-character buffer is too small, and size still reports the full byte count needed.
    EXPECT_EQ(RegQueryValueEx(k, L"LangDLL", nullptr, &type, reinterpret_cast<BYTE*>(small), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, 11 * sizeof(wchar_t));
    EXPECT_EQ(RegQueryValueEx(k, L"Nothing", nullptr, &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
    HKEY none = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Nobody", 0, KEY_READ, &none),
              ERROR_FILE_NOT_FOUND);
    // A failed open leaves the handle null rather than pointing at a partial key.
    EXPECT_EQ(none, nullptr);
    // Bad handles and bad sizes are refused, not trusted.
    EXPECT_EQ(
        RegQueryValueEx(reinterpret_cast<HKEY>(&size), L"x", nullptr, nullptr, nullptr, nullptr),
        ERROR_INVALID_HANDLE);
    DWORD v = 1;
    // A REG_DWORD given only 2 bytes of data is refused instead of being padded.
    EXPECT_EQ(RegSetValueEx(k, L"short", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 2),
              ERROR_INVALID_PARAMETER);
    RegCloseKey(k);
    // Once closed, a handle is no longer valid, so a second close is refused.
    EXPECT_EQ(RegCloseKey(k), ERROR_INVALID_HANDLE);
}

TEST(SettingsStore, ReadAccessCannotWriteAndDeletesWork) {
    SettingsSandbox box;
    RegCloseKey(Create(HKEY_LOCAL_MACHINE, L"Software\\Oquen\\VanterFerolin\\Settings"));
    HKEY r = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, L"Software\\Oquen\\VanterFerolin\\Settings", 0,
                           KEY_READ, &r),
              ERROR_SUCCESS);
    // A handle opened with KEY_READ refuses writes even though the key exists.
    EXPECT_EQ(SetText(r, L"HomeDir", L"x"), ERROR_ACCESS_DENIED);
    RegCloseKey(r);
    HKEY w = Create(HKEY_LOCAL_MACHINE, L"Software\\Oquen\\VanterFerolin\\Settings");
    EXPECT_EQ(SetText(w, L"HomeDir", L"x"), ERROR_SUCCESS);
    // The machine hive is its own file; the user hive was never touched.
    EXPECT_NE(SettingsSandbox::Read(box.MachineHive()).find("HomeDir"), std::string::npos);
    // Writing only the machine hive never creates the user hive's file.
    EXPECT_FALSE(std::filesystem::exists(box.UserHive()));
    // Deleting ignores case; the second delete finds nothing left.
    EXPECT_EQ(RegDeleteValue(w, L"HOMEDIR"), ERROR_SUCCESS);
    EXPECT_EQ(RegDeleteValue(w, L"HomeDir"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(w);

    HKEY s = Create(HKEY_LOCAL_MACHINE, L"Software\\Oquen");
    // A key that still has sub-keys (Settings) cannot be deleted alone; the tree call removes it
    // and everything below.
    EXPECT_EQ(RegDeleteKey(s, L"VanterFerolin"), ERROR_ACCESS_DENIED); // has sub-keys
    EXPECT_EQ(RegDeleteTree(s, L"VanterFerolin"), ERROR_SUCCESS);
    HKEY gone = nullptr;
    EXPECT_EQ(RegOpenKeyEx(s, L"VanterFerolin", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
    RegCloseKey(s);
}

TEST(SettingsStore, AWriteFromAnotherProgramIsSeen) {
    SettingsSandbox box;
    HKEY k = Create(HKEY_CURRENT_USER, L"Software\\Oquen");
    SetDword(k, L"A", 1);
    // The child drops the copy it inherited so it loads the parent's file, adds B, and reports
    // success through its exit code; _exit skips the destructors, including the sandbox's, that
    // the parent still needs.
    pid_t child = fork();
    if (child == 0) {
        platform::ResetSettingsStore();
        HKEY c = nullptr;
        RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Oquen", 0, KEY_ALL_ACCESS, &c);
        _exit(SetDword(c, L"B", 2) == ERROR_SUCCESS ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    DWORD v = 0;
    // The parent never reset its store, so B shows through its existing handle only if the store
    // notices the file changed.
    EXPECT_TRUE(GetDword(k, L"B", v));
    EXPECT_EQ(v, 2u);
    RegCloseKey(k);
}

TEST(SettingsStore, TwoProgramsWritingAtOnceLoseNothing) {
    SettingsSandbox box;
    RegCloseKey(Create(HKEY_CURRENT_USER, L"Software\\Oquen\\VanterFerolin\\Application-Settings"));
    constexpr int kWrites = 60;
    pid_t children[2];
    // Two children each write 60 values under names of their own at the same time, and each exits
    // with its count of failed writes.
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        if (children[c] == 0) {
            platform::ResetSettingsStore();
            HKEY k = nullptr;
            RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Oquen\\VanterFerolin\\Application-Settings",
                         0, KEY_ALL_ACCESS, &k);
            int failures = 0;
            for (int i = 0; i < kWrites; ++i) {
                std::wstring name = (c == 0 ? L"First " : L"Second ") + std::to_wstring(i);
                failures += SetDword(k, name.c_str(), DWORD(i)) != ERROR_SUCCESS;
            }
            _exit(failures);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        // Each child must have exited normally with no failed writes.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    platform::ResetSettingsStore();
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER,
                           L"Software\\Oquen\\VanterFerolin\\Application-Settings", 0, KEY_READ,
                           &k),
              ERROR_SUCCESS);
    // All 120 values must be in the final file; a child that replaced the hive from a copy read
    // before the other's write would drop some.
    for (const wchar_t* who : {L"First ", L"Second "})
        for (int i = 0; i < kWrites; ++i) {
            DWORD v = 999;
            std::wstring name = who + std::to_wstring(i);
            // The name is printed, so a lost value can be identified.
            EXPECT_TRUE(GetDword(k, name.c_str(), v)) << CString(name).ToUtf8();
            EXPECT_EQ(v, DWORD(i));
        }
    RegCloseKey(k);
}

TEST(SettingsStore, ACrashBeforeTheRenameLeavesTheOldHiveWhole) {
    SettingsSandbox box;
    HKEY k = Create(HKEY_CURRENT_USER, L"Software\\Oquen");
    SetText(k, L"Kept", L"old");
    // The file's bytes are kept to compare after the child dies mid-write.
    std::string before = SettingsSandbox::Read(box.UserHive());

    pid_t child = fork();
    if (child == 0) {
        // Dies after the new hive is on disk under its temporary name, before the rename.
        platform::SetHiveCommitHook([](const std::string&) -> bool { _exit(7); });
        // The hook ends the process with status 7 inside this write, so the _exit(0) below is
        // never reached.
        SetText(k, L"Kept", L"new");
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 7);
    // The old hive is unchanged byte for byte, and the new one is left only under its temporary
    // name.
    EXPECT_EQ(SettingsSandbox::Read(box.UserHive()), before);
    EXPECT_TRUE(std::filesystem::exists(box.UserHive() + ".tmp"));

    platform::ResetSettingsStore();
    // Reloading ignores the leftover temporary file: the old value loads, and no problem is
    // reported.
    EXPECT_EQ(GetText(k, L"Kept"), L"old");
    EXPECT_TRUE(platform::SettingsProblems().empty());

    // In process, an abandoned write reports failure and memory follows the disk.
    platform::SetHiveCommitHook([](const std::string&) { return false; });
    // A hook returning false abandons the commit, the write fails, and the value in memory stays
    // as on disk.
    EXPECT_EQ(SetText(k, L"Kept", L"lost"), ERROR_WRITE_FAULT);
    EXPECT_EQ(GetText(k, L"Kept"), L"old");
    platform::SetHiveCommitHook(nullptr);
    // With the hook cleared, commits go through again and the new value survives a reload.
    EXPECT_EQ(SetText(k, L"Kept", L"new"), ERROR_SUCCESS);
    platform::ResetSettingsStore();
    EXPECT_EQ(GetText(k, L"Kept"), L"new");
    RegCloseKey(k);
}

TEST(SettingsStore, AChangeThatChangesNothingIsNotWrittenAgain) {
    SettingsSandbox box;
    HKEY k = Create(HKEY_CURRENT_USER, L"Software\\Oquen");
    ASSERT_NE(k, nullptr);
    int writes = 0;
    // The hook counts each commit and returns true, so every commit still proceeds.
    platform::SetHiveCommitHook([&](const std::string&) { return ++writes, true; });
    EXPECT_EQ(SetDword(k, L"Same", 5), ERROR_SUCCESS);
    EXPECT_EQ(writes, 1);
    // Storing the same data again and reopening an existing key commit nothing.
    EXPECT_EQ(SetDword(k, L"Same", 5), ERROR_SUCCESS);
    HKEY again = Create(HKEY_CURRENT_USER, L"Software\\Oquen");
    RegCloseKey(again);
    EXPECT_EQ(writes, 1);
    // A real change commits exactly once more.
    EXPECT_EQ(SetDword(k, L"Same", 6), ERROR_SUCCESS);
    EXPECT_EQ(writes, 2);
    platform::SetHiveCommitHook(nullptr);
    platform::ResetSettingsStore();
    DWORD v = 0;
    EXPECT_TRUE(GetDword(k, L"Same", v));
    EXPECT_EQ(v, 6u);
    RegCloseKey(k);
}

TEST(SettingsStore, ADamagedHiveLoadsWhatIsSoundAndKeepsTheRest) {
    SettingsSandbox box;
    // Each broken line is reported and skipped, while the sound lines around it still load: Good,
    // and Text under Sub.
    SettingsSandbox::Write(box.UserHive(), "hive 1\n"
                                           "key \"Software\" \"Oquen\"\n"
                                           "value \"Good\" dword 5\n"
                                           "value \"Bad\" dword 99999999999\n"
                                           "value \"Unclosed\" sz \"abc\n"
                                           "value \"Hex\" hex 3 0g\n"
                                           "key \"Software\" \"Broken\\x\n"
                                           "value \"Orphan\" dword 1\n"
                                           "key \"Software\" \"Oquen\" \"Sub\"\n"
                                           "value \"Text\" sz \"fine\"\n"
                                           "value \"Half");
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"Software\\Oquen", 0, KEY_ALL_ACCESS, &k),
              ERROR_SUCCESS);
    DWORD v = 0;
    EXPECT_TRUE(GetDword(k, L"Good", v));
    EXPECT_EQ(v, 5u);
    // 99999999999 does not fit in 32 bits, so Bad is not loaded at all.
    EXPECT_FALSE(GetDword(k, L"Bad", v));
    HKEY sub = nullptr;
    ASSERT_EQ(RegOpenKeyEx(k, L"Sub", 0, KEY_READ, &sub), ERROR_SUCCESS);
    EXPECT_EQ(GetText(sub, L"Text"), L"fine");
    std::vector<CString> problems = platform::SettingsProblems();
    // Three bad values, the bad key, its orphan, the cut-off line, the missing end mark.
    EXPECT_EQ(problems.size(), 7u);
    // Every problem names the hive file it came from.
    for (const CString& p : problems)
        EXPECT_NE(p.Find(L"user.hive"), -1) << p.ToUtf8();

    // The next write keeps a copy of the damaged file before replacing it.
    std::string damaged = SettingsSandbox::Read(box.UserHive());
    // The first write after a damaged load copies the file aside unchanged before replacing it.
    EXPECT_EQ(SetDword(k, L"Good", 6), ERROR_SUCCESS);
    EXPECT_EQ(SettingsSandbox::Read(box.UserHive() + ".damaged"), damaged);
    platform::ResetSettingsStore();
    EXPECT_TRUE(GetDword(k, L"Good", v));
    EXPECT_EQ(v, 6u);
    // The rewritten hive loads with no problems.
    EXPECT_TRUE(platform::SettingsProblems().empty());
    RegCloseKey(sub);
    RegCloseKey(k);
}

TEST(SettingsStore, HivesFollowTheEnvironment) {
    SettingsSandbox box;
    // The environment variable moves the user hive; its missing parent directories are created on
    // the first write.
    box.Set("KELVANE_USER_HIVE", box.Path("elsewhere/deeper/u.hive"));
    HKEY k = Create(HKEY_CURRENT_USER, L"Software");
    EXPECT_EQ(SetDword(k, L"x", 1), ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_TRUE(std::filesystem::exists(box.Path("elsewhere/deeper/u.hive")));
    EXPECT_EQ(platform::UserHivePath(), box.Path("elsewhere/deeper/u.hive"));
    // An empty variable falls back to the default path inside the sandbox.
    box.Set("KELVANE_USER_HIVE", "");
    EXPECT_EQ(platform::UserHivePath(), box.Path("config/kelvane/user.hive"));
}

TEST(SettingsStore, AnUnwritableMachineHiveReportsFailure) {
    SettingsSandbox box;
    std::filesystem::create_directories(box.Path("ro"));
    // Read and execute only: no file can be created in the directory.
    std::filesystem::permissions(box.Path("ro"), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_exec);
    box.Set("KELVANE_MACHINE_HIVE", box.Path("ro/machine.hive"));
    // Some accounts, such as root, can write regardless of permissions, so the test cannot fail
    // the write and is skipped.
    if (access(box.Path("ro").c_str(), W_OK) == 0)
        GTEST_SKIP() << "running with rights that ignore permissions";
    HKEY k = nullptr;
    EXPECT_NE(RegCreateKeyEx(HKEY_LOCAL_MACHINE, L"Software\\Oquen", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &k, nullptr),
              ERROR_SUCCESS);
    // A failed create leaves the handle null.
    EXPECT_EQ(k, nullptr);
    // Write permission is given back so the directory can be removed afterwards.
    std::filesystem::permissions(box.Path("ro"), std::filesystem::perms::owner_all);
}

TEST(SettingsStore, ARewrittenHiveKeepsItsPermissions) {
    SettingsSandbox box;
    HKEY k = Create(HKEY_CURRENT_USER, L"Software\\Oquen");
    SetDword(k, L"A", 1);
    // The mode is changed between two writes; the second write replaces the file, and the new file
    // must keep 0600.
    chmod(box.UserHive().c_str(), 0600);
    SetDword(k, L"A", 2);
    struct stat st;
    ASSERT_EQ(stat(box.UserHive().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    RegCloseKey(k);
}

TEST(SettingsStore, AHiveTooLargeToBeOneIsSetAsideNotLoaded) {
    SettingsSandbox box;
    SettingsSandbox::Write(box.UserHive(), "");
    // A zeroed file of 65 << 20 bytes (65 MiB) is too large to be loaded as a hive.
    std::filesystem::resize_file(box.UserHive(), 65u << 20);
    HKEY k = nullptr;
    // The oversized hive is treated as absent, and one problem explains why.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, L"Software", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    ASSERT_EQ(platform::SettingsProblems().size(), 1u);
    EXPECT_NE(platform::SettingsProblems()[0].Find(L"larger"), -1);
    k = Create(HKEY_CURRENT_USER, L"Software");
    EXPECT_EQ(SetDword(k, L"A", 1), ERROR_SUCCESS);
    // The next write sets the oversized file aside unchanged as ".damaged" before writing a fresh
    // hive.
    EXPECT_EQ(std::filesystem::file_size(box.UserHive() + ".damaged"), 65u << 20);
    RegCloseKey(k);
}
