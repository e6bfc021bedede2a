// Copy, cut and paste of a design's articles as a person uses them: from the Edit menu and with
// their keys, through the system clipboard, where they are offered under the program's private
// type. What each step did is read back from the design saved after it. Keys are real X input;
// every step leaves a picture in the build tree (desktop/<test>/).
#include "kelvane/tests/desktop/desktop_fixture.h"

#include <algorithm>
#include <thread>

namespace desktop {
namespace {

// The system clipboard's type of the articles' private format ("Tavrin_1.0").
const std::string kArticlesType = "application/x-kelvane-Tavrin_1.0";

class DesktopClipboard : public DesktopTest {
protected:
    // Whether the clipboard offers the articles' type within the bound.
    bool WaitForArticlesOnTheClipboard(std::chrono::milliseconds bound = 20s) {
        const auto end = std::chrono::steady_clock::now() + bound;
        do {
            const std::vector<std::string> types = screen.ClipboardTypes();
            if (std::find(types.begin(), types.end(), kArticlesType) != types.end())
                return true;
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }

    // Whether a window of exactly this title shows within the bound ("…*" does not count).
    bool WaitForTitle(const QString& title, std::chrono::milliseconds bound = 30s) {
        const auto end = std::chrono::steady_clock::now() + bound;
        do {
            for (const ShownWindow& w : screen.Windows())
                if (w.title == title)
                    return true;
            std::this_thread::sleep_for(50ms);
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }

    // The change shows in the title; Ctrl+S saves it in place. The saved design's size.
    std::uintmax_t SaveChanged(const std::string& name) {
        EXPECT_TRUE(screen.WaitForWindow(m_title + "*")) << "no change after " << name;
        Shot(name);
        screen.Key("ctrl+s");
        EXPECT_TRUE(WaitForTitle(m_title)) << "not saved after " << name;
        program->WaitUntilIdle();
        return std::filesystem::file_size(m_sign);
    }

    // An item of the Edit menu by its letter.
    void EditMenu(const std::string& letter, const std::string& shot) {
        screen.Key("alt+e");
        Shot(shot);
        screen.Key(letter);
    }

    std::filesystem::path m_sign;
    QString m_title = kMainTitle + " - sign.kdx";
};

TEST_F(DesktopClipboard, CopyCutAndPasteFromTheEditMenuAndWithTheirKeys) {
    m_sign = SampleCopy("sign.kdx");
    const std::uintmax_t one = std::filesystem::file_size(m_sign);
    Launch({m_sign.string()});
    ASSERT_NO_FATAL_FAILURE(InstallFileCutter());
    ASSERT_TRUE(screen.WaitUntilActive(m_title));
    EXPECT_FALSE(WaitForArticlesOnTheClipboard(0ms)) << "articles on the clipboard at start";

    // Everything selected, Edit > Copy: the clipboard offers the articles; the design is as it
    // was. Ctrl+V pastes a second sign.
    screen.Key("ctrl+a");
    EditMenu("c", "edit-menu-copy");
    ASSERT_TRUE(WaitForArticlesOnTheClipboard()) << "Edit > Copy put no articles there";
    EXPECT_TRUE(WaitForTitle(m_title)) << "copying changed the design";
    Shot("copied-from-menu");
    screen.Key("ctrl+v");
    const std::uintmax_t two = SaveChanged("pasted-with-key");
    EXPECT_GT(two, one);

    // Ctrl+C takes both signs; Edit > Paste adds them again.
    screen.Key("ctrl+a");
    screen.Key("ctrl+c");
    program->WaitUntilIdle();
    EditMenu("p", "edit-menu-paste");
    const std::uintmax_t four = SaveChanged("pasted-from-menu");
    EXPECT_GT(four, two);

    // Edit > Cut leaves an empty design; Edit > Paste brings the four back.
    screen.Key("ctrl+a");
    EditMenu("t", "edit-menu-cut");
    const std::uintmax_t none = SaveChanged("cut-from-menu");
    EXPECT_LT(none, one);
    EditMenu("p", "edit-menu-paste-again");
    EXPECT_GT(SaveChanged("pasted-back"), two);

    // Ctrl+X empties it again, and Ctrl+V brings them back once more.
    screen.Key("ctrl+a");
    screen.Key("ctrl+x");
    EXPECT_LT(SaveChanged("cut-with-key"), one);
    screen.Key("ctrl+v");
    EXPECT_GT(SaveChanged("pasted-back-with-key"), two);

    // Everything saved: Design > Exit ends the program without a question.
    screen.Key("alt+d");
    screen.Key("x");
    EXPECT_EQ(program->WaitForExit(60s), 0);
}

} // namespace
} // namespace desktop
