// Saving under a new name as a person meets it on a desktop: the window's title and its tab name
// the new file at once, also when nothing was changed, and an imported design's save dialog
// opens in the designs folder. Keys are real X input; every step leaves a picture in the build
// tree.
#include "kelvane/tests/desktop/desktop_fixture.h"

#include <fstream>

namespace desktop {
namespace {

using DesktopSaveAs = DesktopTest;

// A square and a diagonal in HP-GL.
const char kStrokes[] = "IN;SP1;PU0,0;PD4000,0,4000,4000,0,4000,0,0;PU0,0;PD4000,4000;";

TEST_F(DesktopSaveAs, TheNewNameShowsAtOnceAndAnImportIsSavedInTheDesignsFolder) {
    const std::filesystem::path designs = Prepare().DataFolder() / "Designs";
    std::filesystem::create_directories(designs);
    std::filesystem::copy_file(KELVANE_SAMPLE, designs / "shop.kdx");
    const std::filesystem::path jobs = Profile() / "jobs";
    std::filesystem::create_directories(jobs);
    std::ofstream(jobs / "plot.hpgl") << kStrokes;
    ASSERT_TRUE(program->Start());
    ASSERT_NO_FATAL_FAILURE(InstallFileCutter());

    // Ctrl+O with the name typed into the open dialog.
    const auto Open = [&](const std::string& name) {
        screen.Key("ctrl+o");
        ShownWindow open;
        ASSERT_TRUE(screen.WaitForWindow("Open", &open));
        ASSERT_TRUE(screen.WaitUntilActive(open));
        screen.Type(name);
        screen.Key("Return");
    };
    // Design > Save As with the name typed over the proposed one, in the folder it opens in.
    const auto SaveAs = [&](const std::string& name) {
        screen.Key("alt+d");
        screen.Key("a");
        ShownWindow dialog;
        ASSERT_TRUE(screen.WaitForWindow("Save As", &dialog));
        ASSERT_TRUE(screen.WaitUntilActive(dialog));
        Shot("save-as-" + name);
        screen.Key("ctrl+a");
        screen.Type(name);
        screen.Key("Return");
        ASSERT_TRUE(screen.WaitUntilGone(dialog));
    };

    // An unchanged design saved under another name.
    ASSERT_NO_FATAL_FAILURE(Open("shop.kdx"));
    ASSERT_TRUE(screen.WaitForWindow(kMainTitle + " - shop.kdx"));
    ASSERT_TRUE(screen.WaitUntilActive(kMainTitle + " - shop.kdx"));
    Shot("opened");
    ASSERT_NO_FATAL_FAILURE(SaveAs("copy.kdx"));
    EXPECT_TRUE(screen.WaitForWindow(kMainTitle + " - copy.kdx"))
        << "the title kept the old name after Save As";
    Shot("saved-as-copy");
    EXPECT_TRUE(std::filesystem::exists(designs / "copy.kdx"));

    // An imported drawing: its save dialog opens in the designs folder.
    ASSERT_NO_FATAL_FAILURE(Open((jobs / "plot.hpgl").string()));
    ASSERT_TRUE(screen.WaitForWindow(kMainTitle + " - plot"));
    Shot("imported");
    ASSERT_NO_FATAL_FAILURE(SaveAs("sign.kdx"));
    EXPECT_TRUE(screen.WaitForWindow(kMainTitle + " - sign.kdx"));
    Shot("saved-as-sign");
    EXPECT_TRUE(std::filesystem::exists(designs / "sign.kdx"))
        << "the imported design was not saved in the designs folder";

    // Nothing is left unsaved: Design > Exit ends the program without a question.
    screen.Key("alt+d");
    screen.Key("x");
    EXPECT_EQ(program->WaitForExit(60s), 0);
}

} // namespace
} // namespace desktop
