// What a command does, as a person reads it: an item highlighted in a menu puts its prompt on
// the status bar, another item another prompt, and closing the menus brings back "Ready". The
// status bar's message pane is read from the screen: how wide its text runs. Keys are real X
// input; every step leaves a picture in the build tree (desktop/<test>/).
#include "kelvane/tests/desktop/desktop_fixture.h"

#include <functional>
#include <thread>

namespace desktop {
namespace {

class DesktopMenuPrompts : public DesktopTest {
protected:
    // The status bar's message pane: the left part of the main window's bottom strip.
    QImage MessagePane() {
        const QRect pane(m_main.rect.left() + 2, m_main.rect.bottom() - 18, 600, 16);
        return screen.Screen().copy(pane);
    }

    // How wide the pane's text runs, in pixels: from its first dark column to its last.
    static int TextWidth(const QImage& pane) {
        int first = -1, last = -1;
        for (int x = 0; x < pane.width(); ++x)
            for (int y = 0; y < pane.height(); ++y)
                if (qGray(pane.pixel(x, y)) < 100) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
        return first < 0 ? 0 : last - first + 1;
    }

    // Waits until the pane shows what the test asks for; its last picture in `seen`.
    bool WaitForPane(const std::function<bool(const QImage&)>& wanted, QImage* seen) {
        const auto end = std::chrono::steady_clock::now() + 10s;
        do {
            program->WaitUntilIdle();
            *seen = MessagePane();
            if (wanted(*seen))
                return true;
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }

    ShownWindow m_main;
};

TEST_F(DesktopMenuPrompts, AHighlightedCommandIsExplainedOnTheStatusBar) {
    const std::filesystem::path sign = SampleCopy("sign.kdx");
    Launch({sign.string()});
    ASSERT_NO_FATAL_FAILURE(InstallFileCutter());
    const QString title = kMainTitle + " - sign.kdx";
    ASSERT_TRUE(screen.WaitUntilActive(title));
    m_main = MainWindow();
    // Everything selected, so that the arrange commands can be highlighted.
    screen.Key("ctrl+a");
    program->WaitUntilIdle();
    const QImage ready = MessagePane();
    const int readyWidth = TextWidth(ready);
    ASSERT_GT(readyWidth, 0) << "the status bar says nothing";
    Shot("ready");

    // Edit > Placement > Align: its first item, Bottom, is highlighted.
    screen.Key("alt+e");
    for (const char* key : {"Up", "Up", "Right", "Right"}) {
        program->WaitUntilIdle();
        screen.Key(key);
    }
    QImage bottom;
    EXPECT_TRUE(
        WaitForPane([&](const QImage& p) { return TextWidth(p) > 4 * readyWidth; }, &bottom))
        << "no prompt: " << TextWidth(bottom) << " pixels of text";
    Shot("align-bottom-explained");

    // The next item, Top, has a prompt of its own.
    screen.Key("Down");
    QImage top;
    EXPECT_TRUE(WaitForPane(
        [&](const QImage& p) { return TextWidth(p) > 4 * readyWidth && p != bottom; }, &top))
        << "the prompt did not change";
    Shot("align-top-explained");

    // The menus closed: "Ready" again.
    for (int i = 0; i < 3; ++i)
        screen.Key("Escape");
    QImage after;
    EXPECT_TRUE(WaitForPane([&](const QImage& p) { return p == ready; }, &after))
        << TextWidth(after) << " pixels of text after the menus closed";
    Shot("ready-again");
    ASSERT_TRUE(screen.WaitUntilActive(title));

    // Nothing was changed: Design > Exit ends the program without a question.
    screen.Key("alt+d");
    screen.Key("x");
    EXPECT_EQ(program->WaitForExit(60s), 0);
}

} // namespace
} // namespace desktop
