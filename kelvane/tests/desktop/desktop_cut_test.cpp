// The cut road as a person meets it on a desktop: the sample sign sent from its design window to
// the cutter on the file port, a network cutter installed through the Options menu and picked by
// New Roll, the sign sent to it, and a network cutter that never answers: while the driver waits
// for it, the windows keep painting and the cancel dialog ends the send at once. Keys are real X
// input; every step leaves a picture in the build tree (desktop/<test>/).
#include "kelvane/tests/desktop/desktop_fixture.h"
#include "kelvane/tests/port9100_cutter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

namespace desktop {
namespace {

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The cuts of a job between the cutter's feeds, in its steps of 0.025 mm: the first coordinate
// along the roll, the second across it.
struct Cut {
    double x1, y1, x2, y2;
};
std::vector<std::vector<Cut>> CutsBetweenFeeds(const std::string& job) {
    std::vector<std::vector<Cut>> tiles(1);
    std::vector<std::string> tokens(1);
    for (char c : job) {
        if (c == ',' || c == ';' || c == ':')
            tokens.emplace_back();
        else
            tokens.back() += c;
    }
    bool down = false, have = false;
    double x = 0, y = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        if (t == "U" || t == "D") {
            down = t == "D";
        } else if (!t.empty() && t[0] == 'e') {
            tiles.emplace_back();
        } else if (!t.empty() && (std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-') &&
                   i + 1 < tokens.size()) {
            const double nx = std::stod(t), ny = std::stod(tokens[++i]);
            if (down && have)
                tiles.back().push_back({x, y, nx, ny});
            x = nx;
            y = ny;
            have = true;
        }
    }
    tiles.erase(std::remove_if(tiles.begin(), tiles.end(), [](const auto& t) { return t.empty(); }),
                tiles.end());
    return tiles;
}

class DesktopCut : public DesktopTest {
protected:
    // Picks the cutter whose name starts with the key from the list that asks which.
    void PickCutter(const std::string& key) {
        ASSERT_TRUE(screen.WaitForWindow("Select Cutter"));
        ASSERT_TRUE(screen.WaitUntilActive("Select Cutter"));
        screen.Key(key);
        Shot("select-cutter");
        screen.Key("Return");
    }

    // Output > Send to Cutter, taking the output details as they stand; a key picks the cutter
    // when the program asks which, and the vinyl manager shows before the first cut of a roll.
    void SendToCutter(const std::string& cutter, bool newRoll) {
        // The cutter on the other end may have changed since the last wait (one went, one came):
        // the program catches up first.
        program->WaitUntilIdle();
        screen.Key("alt+o");
        Shot("output-menu");
        screen.Key("Down");
        screen.Key("Return");
        if (!cutter.empty()) {
            ASSERT_NO_FATAL_FAILURE(PickCutter(cutter));
        }
        if (newRoll) {
            ASSERT_TRUE(screen.WaitForWindow("Cutter/Plotter Vinyl Manager"));
            ASSERT_TRUE(screen.WaitUntilActive("Cutter/Plotter Vinyl Manager"));
            Shot("vinyl-manager");
            screen.Key("Return");
        }
        ASSERT_TRUE(screen.WaitForWindow("Output Setup Details"));
        ASSERT_TRUE(screen.WaitUntilActive("Output Setup Details"));
        Shot("output-details");
        screen.Key("Return");
    }

    // Output > Send to Cutter on the roll already open, cut in tiles of 100 by 150 mm with 10 mm
    // overlap and Auto-Rotate on, set on the output page by mouse and keyboard. The sheet is 270
    // by 226 dialog units; what is clicked is found by its place in them.
    void SendInTiles() {
        program->WaitUntilIdle();
        screen.Key("alt+o");
        screen.Key("Down");
        screen.Key("Return");
        ShownWindow sheet;
        ASSERT_TRUE(screen.WaitForWindow("Output Setup Details", &sheet));
        ASSERT_TRUE(screen.WaitUntilActive("Output Setup Details"));
        // Where the sheet lies once it is up: the window manager may place it after it shows.
        program->WaitUntilIdle();
        for (const ShownWindow& w : screen.Windows())
            if (w.id == sheet.id)
                sheet = w;
        // Each click once the program has caught up with the one before, as a person clicks
        // what they see.
        auto click = [&](int x, int y) {
            program->WaitUntilIdle();
            screen.Click(sheet.rect.x() + sheet.rect.width() * x / 270,
                         sheet.rect.y() + sheet.rect.height() * y / 226);
        };
        // Whether the edit field at height y is enabled: its inside right of its text is white,
        // where a greyed field is grey.
        auto fieldEnabled = [&](int y) {
            program->WaitUntilIdle();
            const QImage shown = screen.Picture(sheet);
            const QRgb inside =
                shown.pixel(shown.width() * 152 / 270, shown.height() * (y - 3) / 226);
            return qGray(inside) > 250;
        };
        click(122, 41); // Auto-Rotate
        ASSERT_FALSE(fieldEnabled(77)) << "the tiling fields are open before Tiling is ticked";
        click(19, 77); // Tiling
        for (int i = 0; i < 50 && !fieldEnabled(77); ++i)
            std::this_thread::sleep_for(100ms);
        ASSERT_TRUE(fieldEnabled(77)) << "ticking Tiling does not open its fields";
        for (const auto& [y, value] : {std::pair(77, "10"), std::pair(91, "100"),
                                       std::pair(105, "150")}) { // overlap, width, height
            click(139, y);
            program->WaitUntilIdle();
            screen.Key("ctrl+a");
            screen.Type(value);
        }
        Shot("output-details-tiled");
        click(169, 212); // "Send to cutter"
        ASSERT_TRUE(screen.WaitUntilGone("Output Setup Details"));
    }

    // A click on the design's tab, the first of the strip under the toolbar.
    void BackToTheDesign() { ClickTab(37, kMainTitle + " - sign.kdx"); }

    // A click on the roll's tab, the second of the strip; the window is titled as the roll is,
    // after its cutter and port.
    void ToTheRoll() { ClickTab(130, "on FILE"); }

    // Design > Cutters > Install Cutter: a DM/PL cutter at 127.0.0.1, its name typed over the
    // proposed one.
    void InstallNetworkCutter(const std::string& name) {
        InstallCutter(name, [this] {
            screen.Key("Tab");
            screen.Key("space");
            ASSERT_TRUE(screen.WaitForWindow("Configure IP Address"));
            ASSERT_TRUE(screen.WaitUntilActive("Configure IP Address"));
            screen.Type("127.0.0.1");
            Shot("network-address");
            screen.Key("Return");
            ASSERT_TRUE(screen.WaitUntilGone("Configure IP Address"));
            ASSERT_TRUE(screen.WaitUntilActive("Communications Setup"));
        });
    }

    // Output > New Roll, on the cutter the key picks.
    void NewRoll(const std::string& cutter) {
        screen.Key("alt+o");
        Shot("output-menu");
        screen.Key("Return");
        ASSERT_NO_FATAL_FAILURE(PickCutter(cutter));
        ASSERT_TRUE(screen.WaitForWindow("Cutter/Plotter Vinyl Manager"));
        ASSERT_TRUE(screen.WaitUntilActive("Cutter/Plotter Vinyl Manager"));
        Shot("new-roll");
        screen.Key("Return");
        ASSERT_TRUE(screen.WaitUntilGone("Cutter/Plotter Vinyl Manager"));
    }
};

TEST_F(DesktopCut, TheSignCutOnTheFilePortAndOnTheNetworkAndAMuteCutterCancelledAtOnce) {
    const std::string golden = Bytes(KELVANE_TEST_DATA "/sample_dmpl.txt");
    ASSERT_FALSE(golden.empty());
    const std::filesystem::path sign = SampleCopy("sign.kdx");
    auto network = std::make_unique<kelvane::tests::Port9100Cutter>();
    std::string why;
    ASSERT_TRUE(network->Listen(why)) << why;
    Launch({sign.string()});
    ASSERT_NO_FATAL_FAILURE(InstallFileCutter());
    ASSERT_TRUE(screen.WaitUntilActive(kMainTitle + " - sign.kdx"));
    // A second cutter, on the network, from the menu the frame shows without a design.
    screen.Key("alt+d");
    screen.Key("c");
    ASSERT_TRUE(screen.WaitUntilGone("sign.kdx"));
    ASSERT_TRUE(screen.WaitUntilActive(kMainTitle));
    ASSERT_NO_FATAL_FAILURE(InstallNetworkCutter("Network Plotter"));
    ASSERT_NO_FATAL_FAILURE(OpenByDialog(sign));
    Shot("opened");

    // The first send asks which cutter: the one on the file port writes "output.spl" in the
    // data folder.
    ASSERT_NO_FATAL_FAILURE(SendToCutter("V", true));
    ASSERT_TRUE(screen.WaitUntilActive("on FILE"))
        << "active: " << screen.ActiveTitle().toStdString();
    Shot("sent-to-file");
    EXPECT_EQ(Bytes(program->DataFolder() / "output.spl"), golden);
    ASSERT_NO_FATAL_FAILURE(BackToTheDesign());

    // The sign again, in three tiles across: columns from 0, 110 and 220 mm, 120 mm wide, each
    // the whole 130 mm high. Read back into the design's axes (a tile turned by the nester
    // reads across the roll what it reads along it otherwise), every tile cuts the border
    // where it lies inside the tile and 0.05 mm past.
    ASSERT_NO_FATAL_FAILURE(SendInTiles());
    program->WaitUntilIdle();
    Shot("sent-in-tiles");
    std::string tiled = Bytes(program->DataFolder() / "output.spl");
    if (tiled.rfind(golden, 0) == 0)
        tiled.erase(0, golden.size());
    EXPECT_EQ(tiled.find(";:HOA,ECN,U,e"), std::string::npos) << "a feed of nothing first";
    const std::vector<std::vector<Cut>> tiles = CutsBetweenFeeds(tiled);
    ASSERT_EQ(tiles.size(), 3u) << tiled;
    bool allFit = true;
    for (size_t k = 0; k < tiles.size(); ++k) {
        const double left = 110.0 * double(k);
        double bestMiss = 1e300;
        for (bool turned : {false, true}) {
            double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
            for (const Cut& c : tiles[k])
                for (const auto& [a, b] : {std::pair(c.x1, c.y1), std::pair(c.x2, c.y2)}) {
                    // mm in the design: as it is, the first coordinate is y and the second
                    // runs right to left across the tile; turned, x and y.
                    const double x = turned ? left + a / 40 : left + 120 - b / 40;
                    const double y = turned ? b / 40 : a / 40;
                    x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x);
                    y2 = std::max(y2, y);
                }
            const double miss = std::max({std::abs(x1 - std::max(left - 0.05, 0.0)),
                                          std::abs(x2 - std::min(left + 120.05, 280.0)),
                                          std::abs(y1 - 0), std::abs(y2 - 130)});
            bestMiss = std::min(bestMiss, miss);
        }
        EXPECT_LE(bestMiss, 0.03) << "tile " << k + 1;
        allFit = allFit && bestMiss <= 0.03;
    }
    EXPECT_TRUE(allFit) << tiled;
    // The roll's tab shows the sign, and above it where the medium was fed on, each tile.
    ASSERT_NO_FATAL_FAILURE(ToTheRoll());
    Shot("the-roll");
    ASSERT_NO_FATAL_FAILURE(BackToTheDesign());

    // New Roll picks the network cutter, which is asked for its medium on a connection of its
    // own; the job then goes on another.
    ASSERT_NO_FATAL_FAILURE(NewRoll("N"));
    ASSERT_NO_FATAL_FAILURE(BackToTheDesign());
    ASSERT_NO_FATAL_FAILURE(SendToCutter("", false));
    EXPECT_EQ(network->Received(), (std::vector<std::string>{";:ER", golden}));
    Shot("sent-to-network");
    ASSERT_NO_FATAL_FAILURE(BackToTheDesign());
    network.reset();

    // A cutter that takes the connection and never answers.
    kelvane::tests::Port9100Cutter mute(false);
    ASSERT_TRUE(mute.Listen(why)) << why;
    ASSERT_NO_FATAL_FAILURE(SendToCutter("", false));
    ASSERT_TRUE(screen.WaitForWindow("Cutting in Progress", nullptr, 20s));
    // Each picture checks that every window shows its own picture: one that stopped painting
    // while the driver waits would show what lay there before.
    Shot("waiting-for-a-mute-cutter");
    std::this_thread::sleep_for(1s);
    Shot("still-waiting");
    ASSERT_TRUE(screen.WaitUntilActive("Cutting in Progress"));
    screen.Key("Return");
    EXPECT_TRUE(screen.WaitUntilGone("Cutting in Progress", 3s));
    Shot("cancelled");
    EXPECT_GE(mute.Connections(), 1);
    EXPECT_TRUE(mute.WaitUntilClosed(5s)) << "the connection to the mute cutter stays open";

    // The send says it got no medium from the cutter.
    ShownWindow told;
    ASSERT_TRUE(WaitForSecondWindow(&told));
    ASSERT_TRUE(screen.WaitUntilActive(told));
    screen.Key("Return");
    ASSERT_TRUE(screen.WaitUntilGone(told));

    // Nothing was changed: Design > Exit ends the program without a question.
    ASSERT_TRUE(screen.WaitUntilActive(kMainTitle));
    screen.Key("alt+d");
    Shot("design-menu");
    screen.Key("x");
    EXPECT_EQ(program->WaitForExit(60s), 0);
}

} // namespace
} // namespace desktop
