// A desktop test of the main window as the window manager handles it: the sample sign opened
// at the start, the manager's hand, and waits for the main window's state and its pictures.
#pragma once

#include "kelvane/tests/desktop/desktop_fixture.h"
#include "kelvane/tests/desktop/manager_hand.h"

#include <cmath>
#include <functional>
#include <memory>
#include <thread>

namespace desktop {

// How many pixels differ between two pictures of one size (all of them for two sizes).
inline long Differing(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return long(a.width()) * a.height();
    return std::lround((1.0 - SameFraction(a, b)) * double(a.width()) * double(a.height()));
}

class DesktopWindowTest : public DesktopTest {
protected:
    void TearDown() override {
        // Its connection goes before the display does.
        hand.reset();
        DesktopTest::TearDown();
    }

    // The sample sign opened at the start, its window with the keyboard.
    void OpenSign(const std::string& name) {
        const std::filesystem::path sign = SampleCopy(name);
        Launch({sign.string()});
        ASSERT_NO_FATAL_FAILURE(InstallFileCutter());
        ASSERT_TRUE(screen.WaitUntilActive(kMainTitle + " - " + QString::fromStdString(name)));
        hand = std::make_unique<ManagerHand>(screen.Name());
    }

    // The main window once it is as wanted and stays so while the program catches up.
    bool MainWindowBecomes(const std::function<bool(const ShownWindow&)>& wanted,
                           ShownWindow* shown = nullptr, std::chrono::milliseconds bound = 20s) {
        const auto end = std::chrono::steady_clock::now() + bound;
        ShownWindow w;
        do {
            w = MainWindow();
            if (wanted(w)) {
                // The program had its say (a window snapping back does so at once).
                program->WaitUntilIdle();
                w = MainWindow();
                if (wanted(w)) {
                    if (shown)
                        *shown = w;
                    return true;
                }
            }
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < end);
        if (shown)
            *shown = w;
        return false;
    }

    std::unique_ptr<ManagerHand> hand;
};

} // namespace desktop
