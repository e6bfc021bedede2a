/*
 * Tests, in the settings sandbox of AppSettingsTest, how the software package is chosen and how
 * pending update files are merged into their profile files. The package read from BOOT.INI after
 * FnCreateApplicationProfile is overridden by an app parameter set later. FnUpdateProfiles writes
 * the key=value lines of each Update file into the [Settings] section of its target, whatever
 * section the update names, drops lines without '=', and deletes the update only when the merge
 * succeeds.
 */
#include "pivora/profile_updates.h"

#include "pivora/tests/app_settings_fixture.h"

#include <filesystem>
#include <sys/stat.h>

using ProfileUpdates = AppSettingsTest;

TEST_F(ProfileUpdates, SoftwarePackagePrefersTheParameterToBootIni) {
    EXPECT_EQ(FnGetSoftwarePackage(), L"");
    std::string boot = m_box.Path("program/Profiles/BOOT.INI");
    SettingsSandbox::Write(boot, "[Settings]\r\nEnable Settings By BOOT Profile=1\r\n"
                                 "Software Package=Sign Shop\r\n");
    ASSERT_NE(FnCreateApplicationProfile(), nullptr);
    EXPECT_EQ(FnGetSoftwarePackage(), L"Sign Shop");
    // The app parameter wins over the BOOT.INI value read before it.
    QvSetAppParam(L"Software Package", CString(L"Per User"));
    EXPECT_EQ(FnGetSoftwarePackage(), L"Per User");
}

TEST_F(ProfileUpdates, UpdateFilesMergeIntoSettingsAndGo) {
    std::string profiles = m_box.Path("program/Profiles/");
    SettingsSandbox::Write(profiles + "BOOT.INI", "[Settings]\r\nKeep=1\r\n");
    SettingsSandbox::Write(profiles + "UpdateBOOT.INI",
                           "[Anything]\r\nHomeDir=D:\\Data\\\r\nFlag=1\r\nno equals sign\r\n");
    std::string shared = m_box.Path("home/Profiles/Shared Settings/");
    SettingsSandbox::Write(shared + "UpdateSettings.INI", "[Other]\nColour=red\n");
    ASSERT_NE(FnCreateApplicationProfile(), nullptr);
    FnUpdateProfiles();
    // The new keys follow the existing Keep, and the line without '=' is gone.
    EXPECT_EQ(SettingsSandbox::Read(profiles + "BOOT.INI"),
              "[Settings]\r\nKeep=1\r\nHomeDir=D:\\Data\\\r\nFlag=1\r\n");
    EXPECT_FALSE(std::filesystem::exists(profiles + "UpdateBOOT.INI"));
    // Settings.INI did not exist, so the update creates it, with a [Settings] header and its LF
    // endings turned into CRLF.
    EXPECT_EQ(SettingsSandbox::Read(shared + "Settings.INI"), "[Settings]\r\nColour=red\r\n");
    EXPECT_FALSE(std::filesystem::exists(shared + "UpdateSettings.INI"));
    // Nothing to merge is no error.
    FnUpdateProfiles();
}

TEST_F(ProfileUpdates, AFailedMergeKeepsTheUpdateFile) {
    std::string profiles = m_box.Path("program/Profiles/");
    SettingsSandbox::Write(profiles + "UpdateBOOT.INI", "[Settings]\r\nFlag=1\r\n");
    // The target cannot be written: a folder stands where BOOT.INI would be.
    std::filesystem::create_directories(profiles + "BOOT.INI");
    ASSERT_NE(FnCreateApplicationProfile(), nullptr);
    // The write fails because a folder occupies BOOT.INI, so the update file stays for a later
    // call.
    FnUpdateProfiles();
    EXPECT_TRUE(std::filesystem::exists(profiles + "UpdateBOOT.INI"));
}
