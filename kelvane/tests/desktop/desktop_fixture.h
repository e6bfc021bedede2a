// A desktop test: the real program on its own X display under a window manager, driven by
// keyboard and mouse events, with a picture of the screen at every step left in the build
// tree for a person to look at. Every picture also checks that each of the program's windows
// reaches the screen with its own picture.
#pragma once

#include "kelvane/tests/desktop/program_run.h"
#include "kelvane/tests/desktop/x_desktop.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace desktop {

// The main window's title starts so (and message boxes carry it).
inline const QString kMainTitle = QStringLiteral("Vanter Ferolin");
// The program's main window: its title, and kept above no other window.
bool IsMainWindow(const ShownWindow& w);

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program on the test's profile (fresh unless an earlier run used it).
    ProgramRun& Launch(const std::vector<std::string>& args = {});
    // The same, not started yet (for more of its environment).
    ProgramRun& Prepare();
    // Another run of the program on the same display and profile (a second start).
    std::unique_ptr<ProgramRun> NewRun();
    // The first start's cutter installation, as a person does it with the keyboard: a DM/PL
    // cutter on the file port. Ends with the main window shown.
    void InstallFileCutter();
    // Takes a picture of the screen as name.png and checks every window of the program that
    // is not covered by another: its screen area shows its own picture, and is not black.
    void Shot(const std::string& name);
    // Design > Exit with a change unsaved: the question about it is answered No, and the
    // program ends with 0.
    void ExitAnsweringNo();
    // Design > Cutters > Install Cutter with the keyboard: the name typed over the proposed one,
    // the port chosen in "Communications Setup" by choosePort, and both dialogs ended with OK.
    void InstallCutter(const std::string& name, const std::function<void()>& choosePort);
    // Output > Send to Cutter on the design shown, with the one cutter installed: the vinyl
    // manager and the output details taken as they stand, then the roll's window is active.
    void SendToTheFirstRoll();
    // Design > Open with its key: the path typed, then the design's window active.
    void OpenByDialog(const std::filesystem::path& design);
    // The main window, waited for.
    ShownWindow MainWindow();
    // Clicks the tab x pixels right of the main window's edge, in the strip under the toolbar,
    // until the window whose title holds title is the active one.
    void ClickTab(int x, const QString& title);
    // A window of the program other than the main window and those whose titles hold one of
    // besides appeared (a dialog, a message box).
    bool WaitForSecondWindow(ShownWindow* found, std::chrono::milliseconds bound = 20s,
                             const QStringList& besides = {});

    std::filesystem::path Profile() const { return m_profile; }
    // A copy of the sample sign in the profile under this name.
    std::filesystem::path SampleCopy(const std::string& name);
    // How many pixels differ between two pictures of one size.
    static long DifferingPixels(const QImage& a, const QImage& b);
    // Presses the key and waits until the window it opens, whose title holds part, has the
    // keyboard; false when it does not come.
    bool OpenByKey(const std::string& key, const QString& part, ShownWindow* opened);
    // The window's own picture (or the part of it in part) once it stops changing; with
    // differs, once it differs from that picture too (within tries).
    QImage Steady(const ShownWindow& w, const QRect& part = QRect(),
                  const QImage& differs = QImage(), int tries = 100);

    XDesktop screen;
    std::unique_ptr<ProgramRun> program;

private:
    std::filesystem::path m_profile, m_shots;
    int m_shotCount = 0;
};

} // namespace desktop
