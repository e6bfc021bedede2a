// The autosave interval and the names of restored recovery copies.
#include "kelvane/app/auto_save.h"

#include "platform/tests/settings_sandbox.h"

#include <gtest/gtest.h>

namespace {

TEST(AutoSave, TheIntervalCountsNothingAsFiveMinutesAndStaysWithinADay) {
    const struct {
        int minutes;
        UINT ms;
    } cases[] = {
        {0, 300000},      {-7, 300000},     {1, 60000},         {5, 300000},
        {1440, 86400000}, {1441, 86400000}, {2000000, 86400000}}; // 2000000 * 60000 would overflow
    for (const auto& c : cases)
        EXPECT_EQ(kelvane::AutoSaveIntervalMs(c.minutes), c.ms) << c.minutes;
}

TEST(AutoSave, FindsRecoveryCopiesOfAnyCaseOnly) {
    SettingsSandbox box;
    const std::filesystem::path dir(box.Path("rec"));
    for (const char* name : {"b.KDR", "a.kdr", "c.KDX", "d.KDR.bak"})
        SettingsSandbox::Write((dir / name).string(), "x");
    const auto found = kelvane::FindRecoveryFiles(dir);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].filename(), "a.kdr");
    EXPECT_EQ(found[1].filename(), "b.KDR");
    EXPECT_TRUE(kelvane::FindRecoveryFiles(dir / "missing").empty());
}

TEST(AutoSave, ARestoredCopyIsNamedAfterItsDesign) {
    const struct {
        const char* copy;
        const char* design;
    } cases[] = {
        {"Shop sign-3.kdr", "Shop sign"}, {"Shop-Sign-16725.KDR", "Shop-Sign"},
        {"design-16725.KDR", "design"},   {"sign.KDR", "sign"},
        {"Logo-final.KDR", "Logo-final"}, {"Logo-.KDR", "Logo-"},
        {"-4711.KDR", "-4711"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kelvane::RecoveryDesignName(c.copy), c.design) << c.copy;
}

// The copy opens under its design's name beside itself, and stays; the opening name goes with
// the next start's clearing of the recovery folder.
TEST(AutoSave, ACopyOpensUnderASecondNameAndStays) {
    SettingsSandbox box;
    const std::filesystem::path dir(box.Path("rec"));
    const std::filesystem::path copy = dir / "Shop sign-3.KDR";
    SettingsSandbox::Write(copy.string(), "a copy");
    const std::filesystem::path opening = kelvane::OpeningNameOf(copy);
    ASSERT_FALSE(opening.empty());
    EXPECT_EQ(opening.filename(), "Shop sign.KDX");
    EXPECT_NE(opening.parent_path(), dir);
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_TRUE(std::filesystem::exists(opening));
    EXPECT_EQ(kelvane::FindRecoveryFiles(dir), std::vector<std::filesystem::path>{copy});
    kelvane::RemoveAbandonedRecoveryParts(dir);
    EXPECT_FALSE(std::filesystem::exists(opening.parent_path()));
    EXPECT_TRUE(std::filesystem::exists(copy));
}

} // namespace
