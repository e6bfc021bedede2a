/*
 * Tests of CApplicationProfile and its free functions. The profile is made once and shared until
 * destroyed. BOOT.INI in the program's Profiles folder is used only when it exists and is
 * writable, and it then answers boot lookups and takes boot writes. The profile also finds the
 * program folder, reads, writes and lists settings files and folders, renames folders as deleted,
 * and shows one progress dialog at a time that steps by elapsed time.
 */
#include "pivora/app_profile.h"
#include "pivora/percentage_dlg.h"
#include "pivora/tests/app_settings_fixture.h"
#include "platform/system/clock.h"

#include <sys/stat.h>

using AppProfile = AppSettingsTest;

TEST_F(AppProfile, WithoutBootIniEverythingAnswersItsDefault) {
    // Before any profile exists, boot lookups answer their defaults with empty text, and the home
    // path answers 0.
    EXPECT_EQ(FnGetBootProfileInt(L"Enable Settings By BOOT Profile", 0), 0);
    CString out = L"x";
    EXPECT_EQ(FnGetBootProfileString(L"HomeDir", out), 0);
    EXPECT_EQ(out, L"");
    EXPECT_EQ(FnGetHomePath(L"a", out), 0);

    // Creating twice gives the same profile, which the getter returns until it is destroyed.
    CApplicationProfile* profile = FnCreateApplicationProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(FnCreateApplicationProfile(), profile);
    EXPECT_EQ(FnGetApplicationProfile(), profile);
    EXPECT_TRUE(profile->BootProfile().IsEmpty());
    EXPECT_EQ(FnGetBootProfileInt(L"Enable Settings By BOOT Profile", 0), 0);
    EXPECT_EQ(FnGetBootProfileString(L"HomeDir", out), 0);
    // Without BOOT.INI a boot write answers 0 and makes no file. The home path is then the program
    // folder.
    EXPECT_EQ(FnSetBootProfileString(L"HomeDir", L"x"), 0);
    EXPECT_FALSE(std::filesystem::exists(m_box.Path("program/Profiles/BOOT.INI")));
    EXPECT_EQ(FnGetHomePath(L"\\Temp", out), 1);
    EXPECT_EQ(out, CString::FromUtf8(m_box.Path("program/")) + L"Temp");
    FnDestroyApplicationProfile();
    EXPECT_EQ(FnGetApplicationProfile(), nullptr);
}

TEST_F(AppProfile, ProgramFolderKeepsItsSpellingOrComesFromAppPaths) {
    CApplicationProfile profile;
    CString folder;
    // The folder comes back with a trailing separator.
    EXPECT_GT(profile.fnGetProgramDirectory(folder), 0);
    EXPECT_EQ(folder, CString::FromUtf8(m_box.Path("program/")));

    // Registered under the program's name in capitals with ".EXE".
    CString name = platform::FileNameOf(platform::ProgramFilePath());
    name.MakeUpper();
    name += L".EXE";
    HKEY k = nullptr;
    RegCreateKeyEx(HKEY_LOCAL_MACHINE, L"Software\\Oquen\\App Paths", 0, nullptr, 0, KEY_ALL_ACCESS,
                   nullptr, &k, nullptr);
    std::wstring to = CString::FromUtf8(m_box.Path("Installed")).str();
    RegSetValueEx(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(to.c_str()),
                  DWORD((to.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
    // The App Paths entry takes the place of the program folder, and a backslash is appended to
    // it.
    EXPECT_GT(profile.fnGetProgramDirectory(folder), 0);
    EXPECT_EQ(folder, CString::FromUtf8(m_box.Path("Installed")) + L"\\");
}

TEST_F(AppProfile, BootIniIsUsedOnlyWhenWritable) {
    std::string boot = m_box.Path("program/Profiles/BOOT.INI");
    SettingsSandbox::Write(boot, "[Settings]\r\nEnable Settings By BOOT Profile=1\r\n");
    // A read-only BOOT.INI is ignored as if absent, so the mode flag reads 0.
    chmod(boot.c_str(), 0444);
    ASSERT_NE(FnCreateApplicationProfile(), nullptr);
    EXPECT_TRUE(FnGetApplicationProfile()->BootProfile().IsEmpty());
    EXPECT_EQ(FnGetBootProfileInt(L"Enable Settings By BOOT Profile", 0), 0);
    FnDestroyApplicationProfile();

    // Once the file is writable it is loaded. Key names then match regardless of case, and a
    // written value reads back.
    chmod(boot.c_str(), 0644);
    ASSERT_NE(FnCreateApplicationProfile(), nullptr);
    EXPECT_FALSE(FnGetApplicationProfile()->BootProfile().IsEmpty());
    EXPECT_EQ(FnGetBootProfileInt(L"ENABLE SETTINGS BY BOOT PROFILE", 0), 1);
    EXPECT_EQ(FnSetBootProfileString(L"Software Package", L"Sign Shop"), 1);
    CString package;
    EXPECT_EQ(FnGetBootProfileString(L"Software Package", package), 1);
    EXPECT_EQ(package, L"Sign Shop");
}

TEST_F(AppProfile, SettingsFilesAndFolders) {
    ASSERT_NE(FnCreateApplicationProfile(), nullptr);
    CApplicationProfile& p = *FnGetApplicationProfile();
    CString settings;
    // Mode 0 gives the shared settings folder; mode 1 gives the Settings.INI inside it.
    p.fnGetSettingsPath(settings, 0);
    EXPECT_EQ(settings, CString::FromUtf8(m_box.Path("program/")) + L"Profiles\\Shared Settings");
    p.fnGetSettingsPath(settings, 1);
    EXPECT_EQ(platform::MapPath(settings),
              m_box.Path("program/Profiles/Shared Settings/Settings.INI"));

    std::filesystem::create_directories(m_box.Path("program/Profiles/Shared Settings"));
    // Value names match regardless of case, Copies against copies. Sections come back in file
    // order: two of them, with Shop second.
    EXPECT_EQ(p.fnWriteSettingsProfileValue(L"Copies", 3, nullptr), 1);
    EXPECT_EQ(p.fnGetSettingsProfileValue(L"copies", 0, nullptr), 3);
    CString out;
    EXPECT_EQ(p.fnGetProfileString(L"Settings", L"Missing", out, nullptr), 0);
    EXPECT_EQ(p.fnWriteProfileString(L"Shop", L"Name", L"North", nullptr), 1);
    CStringArray sections;
    EXPECT_EQ(p.fnGetSettingsFileSections(settings, sections), 2);
    EXPECT_EQ(sections[1], L"Shop");

    std::string folder = m_box.Path("lists/");
    // Only files ending in .INI, in any case, are listed: A, b and x.ini. The folder Folder.INI
    // and c.txt are left out. Mode 1 strips one .INI, so x.ini.ini gives x.ini; mode 0 keeps the
    // full names.
    for (const char* f : {"A.INI", "b.ini", "c.txt", "x.ini.ini"})
        SettingsSandbox::Write(folder + f, "");
    std::filesystem::create_directories(folder + "Folder.INI");
    std::filesystem::create_directories(folder + "Shop");
    CStringArray names;
    EXPECT_EQ(p.fnGetSettingsFileList(CString::FromUtf8(folder), names, 1), 3);
    EXPECT_EQ(names[0], L"A");
    EXPECT_EQ(names[1], L"b");
    EXPECT_EQ(names[2], L"x.ini");
    CStringArray full;
    EXPECT_EQ(p.fnGetSettingsFileList(CString::FromUtf8(folder), full, 0), 3);
    EXPECT_EQ(full[0], L"A.INI");

    CStringArray dirs, paths;
    // The pattern matches folders only, Folder.INI and Shop, with their full paths alongside.
    EXPECT_EQ(p.fnGetDirList(CString::FromUtf8(folder), L"\\*", dirs, paths), 2);
    EXPECT_EQ(dirs[1], L"Shop");
    EXPECT_EQ(paths[1], CString::FromUtf8(folder) + L"Shop");

    // The rename adds a deleted mark and a time stamp. Only the new name's length is compared,
    // since its text follows the clock.
    p.fnRenameDirAsDeleted(CString::FromUtf8(folder), L"Shop");
    EXPECT_FALSE(std::filesystem::exists(folder + "Shop"));
    CStringArray after, afterPaths;
    EXPECT_EQ(p.fnGetDirList(CString::FromUtf8(folder), L"\\Shop DELETED *", after, afterPaths), 1);
    std::wstring renamed = after[0].str();
    EXPECT_EQ(renamed.size(), std::wstring(L"Shop DELETED 07Dec2026 21-54-44").size());
}

TEST_F(AppProfile, OneProgressBarAtATimeSteppingByTime) {
    // The manual clock lets the test decide how much time passes before a step.
    platform::ManualClock clock;
    platform::ScopedClock scoped(clock);
    CApplicationProfile p;
    p.fnStepProgressBar(10); // none shown: nothing happens
    // The shown dialog starts with its cancel button disabled.
    p.fnCreateProgressBar(0);
    CPercentageDlg* first = p.ProgressBar();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsWindowVisible());
    EXPECT_FALSE(first->GetDlgItem(IDCANCEL)->IsWindowEnabled());
    clock.Advance(100);
    // After 100 on the manual clock, a step of 50 shows 5%.
    p.fnStepProgressBar(50);
    CString percent;
    first->GetDlgItemText(CPercentageDlg::IDC_PERCENT_TEXT, percent);
    EXPECT_EQ(percent, L"5%");
    // Creating while a dialog is shown still leaves one shown, and destroying clears it.
    p.fnCreateProgressBar(0);
    EXPECT_NE(p.ProgressBar(), nullptr);
    p.fnDestroyProgressBar();
    EXPECT_EQ(p.ProgressBar(), nullptr);
    p.fnCreateProgressBar(0); // the profile deletes what it still shows
}
