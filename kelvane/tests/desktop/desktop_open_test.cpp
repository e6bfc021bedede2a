// Opening files as a person meets it on a desktop: the open dialog starts in the designs folder,
// then in the folder last opened from; a file named ".hpgl" is read as HP-GL; a damaged design is
// told once, in a message box that carries the program's title. Keys are real X input; every step
// leaves a picture in the build tree.
#include "kelvane/tests/desktop/desktop_fixture.h"

#include <fstream>

namespace desktop {
namespace {

using DesktopOpen = DesktopTest;

// A square and a diagonal in HP-GL.
const char kStrokes[] = "IN;SP1;PU0,0;PD4000,0,4000,4000,0,4000,0,0;PU0,0;PD4000,4000;";

TEST_F(DesktopOpen, TheDialogStartsInTheDesignsFolderThenWhereTheLastFileWas) {
    // A design in the designs folder, named without its folder in the dialog.
    const std::filesystem::path designs = Prepare().DataFolder() / "Designs";
    std::filesystem::create_directories(designs);
    std::filesystem::copy_file(KELVANE_SAMPLE, designs / "shop.kdx");
    ASSERT_TRUE(program->Start());
    ASSERT_NO_FATAL_FAILURE(InstallFileCutter());
    screen.Key("ctrl+o");
    ShownWindow open;
    ASSERT_TRUE(screen.WaitForWindow("Open", &open));
    ASSERT_TRUE(screen.WaitUntilActive(open));
    Shot("open-in-designs");
    screen.Type("shop.kdx");
    screen.Key("Return");
    ASSERT_TRUE(screen.WaitForWindow(kMainTitle + " - shop.kdx"))
        << "the dialog did not start in the designs folder";
    ASSERT_TRUE(screen.WaitUntilActive(kMainTitle + " - shop.kdx"));
    Shot("opened-from-designs");

    // An HP-GL file by its common name, from another folder.
    const std::filesystem::path elsewhere = Profile() / "jobs";
    std::filesystem::create_directories(elsewhere);
    std::ofstream(elsewhere / "plot.hpgl") << kStrokes;
    std::filesystem::copy_file(KELVANE_SAMPLE, elsewhere / "logo.kdx");
    screen.Key("ctrl+o");
    ASSERT_TRUE(screen.WaitForWindow("Open", &open));
    ASSERT_TRUE(screen.WaitUntilActive(open));
    screen.Type((elsewhere / "plot.hpgl").string());
    Shot("open-hpgl");
    screen.Key("Return");
    ASSERT_TRUE(screen.WaitForWindow(kMainTitle + " - plot")) << "the HP-GL file was not read";
    EXPECT_FALSE(WaitForSecondWindow(nullptr, 3s)) << "a message came with the HP-GL file";
    Shot("hpgl-read");

    // The dialog now starts where that file was.
    screen.Key("ctrl+o");
    ASSERT_TRUE(screen.WaitForWindow("Open", &open));
    ASSERT_TRUE(screen.WaitUntilActive(open));
    Shot("open-where-last");
    screen.Type("logo.kdx");
    screen.Key("Return");
    ASSERT_TRUE(screen.WaitForWindow(kMainTitle + " - logo.kdx"))
        << "the dialog did not start in the folder last used";
    Shot("opened-from-last-folder");
    ASSERT_NO_FATAL_FAILURE(ExitAnsweringNo());
}

TEST_F(DesktopOpen, ADamagedDesignIsToldOnceUnderTheProgramsTitle) {
    const std::filesystem::path damaged = Profile() / "damaged.kdx";
    std::ofstream(damaged) << "not a design at all";
    Launch();
    ASSERT_NO_FATAL_FAILURE(InstallFileCutter());
    screen.Key("ctrl+o");
    ShownWindow open;
    ASSERT_TRUE(screen.WaitForWindow("Open", &open));
    ASSERT_TRUE(screen.WaitUntilActive(open));
    screen.Type(damaged.string());
    screen.Key("Return");
    ShownWindow box;
    ASSERT_TRUE(WaitForSecondWindow(&box, 20s, {"Open"}));
    ASSERT_TRUE(screen.WaitUntilActive(box));
    Shot("damaged-told");
    EXPECT_EQ(box.title, kMainTitle) << "the message box is not titled as the program";
    EXPECT_TRUE(box.transient) << "the message box is not kept above the main window";
    screen.Key("Return");
    ASSERT_TRUE(screen.WaitUntilGone(box));
    EXPECT_FALSE(WaitForSecondWindow(nullptr, 3s)) << "a second message about the same file";
    ASSERT_TRUE(screen.WaitUntilActive(MainWindow()));
    Shot("after-the-message");
}

} // namespace
} // namespace desktop
