// Tiling as the cutter receives it: the stream decoded (one step 0.025 mm), each tile's cuts taken
// back into the design's axes, and checked to cover every point of the job with neighbouring
// tiles sharing the overlap and no tile cutting only what one before it cut, for tiles as they
// are and turned by the nester; the sheet's tile list names as many tiles as are cut.
#include "maltrec/send_to_cutter.h"

#include "maltrec/cut_output_sheet.h"
#include "send_fixture.h"

#include "felgrin/cutter_instance.h"
#include "spline/spline_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace {

constexpr double kStep = 25.0;   // data units per cutter step
constexpr double kMargin = 50.0; // the clip reaches this far past each tile
constexpr double kNear = 36.0;   // a step's rounding on both axes, and a little

struct Pt {
    double x, y;
};
struct Seg {
    Pt a, b;
};

// Pen-downs that no cutting move follows: the knife plunges and lifts again.
int BarePlunges(const std::string& out) {
    int bare = 0;
    for (size_t at = out.find(",D,"); at != std::string::npos; at = out.find(",D,", at + 1)) {
        const char next = at + 3 < out.size() ? out[at + 3] : ' ';
        bare += !(std::isdigit(static_cast<unsigned char>(next)) || next == '-');
    }
    return bare;
}

// The cuts between feeds, in steps: first coordinate along the roll (the design's y), second
// across it.
std::vector<std::vector<Seg>> CutsBetweenFeeds(const std::string& out) {
    std::vector<std::vector<Seg>> tiles(1);
    std::vector<std::string> tokens;
    std::string token;
    for (char c : out) {
        if (c == ',' || c == ';' || c == ':') {
            tokens.push_back(token);
            token.clear();
        } else {
            token += c;
        }
    }
    tokens.push_back(token);
    bool down = false, have = false;
    Pt at{0, 0};
    for (size_t i = 0; i < tokens.size(); ++i) {
        const std::string& t = tokens[i];
        if (t == "U" || t == "D") {
            down = t == "D";
        } else if (!t.empty() && t[0] == 'e') {
            tiles.emplace_back();
        } else if (!t.empty() && (std::isdigit(static_cast<unsigned char>(t[0])) || t[0] == '-') &&
                   i + 1 < tokens.size()) {
            const Pt p{std::stod(t), std::stod(tokens[++i])};
            if (down && have)
                tiles.back().push_back({at, p});
            at = p;
            have = true;
        }
    }
    tiles.erase(std::remove_if(tiles.begin(), tiles.end(), [](const auto& t) { return t.empty(); }),
                tiles.end());
    return tiles;
}

double Distance(const Pt& p, const Seg& s) {
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y, len = dx * dx + dy * dy;
    const double t =
        len == 0 ? 0 : std::clamp(((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / len, 0.0, 1.0);
    return std::hypot(p.x - (s.a.x + t * dx), p.y - (s.a.y + t * dy));
}

struct Window {
    double x1, y1, x2, y2;
    bool Holds(const Pt& p, double grow) const {
        return p.x >= x1 - grow && p.x <= x2 + grow && p.y >= y1 - grow && p.y <= y2 + grow;
    }
};

// A tile lands against the sheet's right (x2) and bottom edges; turned, it was turned a quarter
// anticlockwise first. Its cuts in steps, taken back into the design's axes.
std::vector<Seg> IntoDesign(const std::vector<Seg>& cuts, const Window& tile, double sheetX2,
                            bool turned) {
    auto back = [&](const Pt& s) {
        const double x = sheetX2 - s.y * kStep, y = s.x * kStep; // where it lies on the sheet
        return turned ? Pt{tile.x1 + y, tile.y1 + sheetX2 - x}
                      : Pt{tile.x1 + x - (sheetX2 - (tile.x2 - tile.x1)), tile.y1 + y};
    };
    std::vector<Seg> out;
    for (const Seg& c : cuts)
        out.push_back({back(c.a), back(c.b)});
    return out;
}

struct Size {
    double w, h; // mm
};
struct Typed {
    const wchar_t *overlap, *width, *height; // mm
};

struct Case {
    const char* name;
    Size job;
    Typed typed;
    bool autoRotate;
    Size sheet;                        // across and along the roll
    Size window;                       // the tile window
    std::vector<double> columns, rows; // where tiles start, mm from the job's corner
};

class TileOutputTest : public SendTest {
protected:
    // A frame round the job, its diagonal, and lines across it at uneven spaces, so that every
    // tile holds lines from edge to edge and a turned tile is told from one as it is; and short
    // ticks starting every 10 mm, on the edges of the tiles, leaving them outward.
    std::vector<Seg> Job(double w, double h) {
        const Pt a{0, 0}, b{w * 1000, 0}, c{w * 1000, h * 1000}, d{0, h * 1000};
        AddPath({a, b, c, d, a});
        std::vector<Seg> job{{a, b}, {b, c}, {c, d}, {d, a}, {a, c}};
        for (double at = 23; at < w; at += 37)
            job.push_back({{at * 1000, 0}, {at * 1000, h * 1000}});
        for (double at = 31; at < h; at += 43)
            job.push_back({{0, at * 1000}, {w * 1000, at * 1000}});
        for (double at = 10; at + 5 < w; at += 10)
            job.push_back({{at * 1000, h * 370}, {(at + 5) * 1000, h * 370}});
        for (double at = 10; at + 5 < h; at += 10)
            job.push_back({{w * 410, at * 1000}, {w * 410, (at + 5) * 1000}});
        for (size_t i = 4; i < job.size(); ++i)
            AddPath({job[i].a, job[i].b});
        return job;
    }
    void AddPath(const std::vector<Pt>& pts) {
        auto* s = new CSplineItem;
        for (const Pt& p : pts)
            s->Vect(CSb(CSplineItem::kBreak, CLpoint(LONG(p.x), LONG(p.y))));
        s->MakeCurves();
        auto* a = new CVectorArticle;
        a->Item(s);
        m_design->RootArticle()->AddChild(a);
        a->InvExtents(1);
    }
    int Send(const Case& c) {
        platform::ScopedDialogResponder r([&](HWND h, UINT) {
            auto* sheet = dynamic_cast<CCutOutputSheet*>(CWnd::FromHandle(h));
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(sheet->SetActivePage(&sheet->m_CutOutPP));
            const HWND out = sheet->m_CutOutPP.m_hWnd;
            if (c.autoRotate)
                SendDlgItemMessageW(out, CCutOutPP::IDC_AUTO_ROTATE, BM_CLICK, 0, 0);
            SendDlgItemMessageW(out, CCutOutPP::IDC_TILING, BM_CLICK, 0, 0);
            SetDlgItemTextW(out, CCutOutPP::IDC_OVERLAP, c.typed.overlap);
            SetDlgItemTextW(out, CCutOutPP::IDC_TILE_WIDTH, c.typed.width);
            SetDlgItemTextW(out, CCutOutPP::IDC_TILE_HEIGHT, c.typed.height);
            m_listed =
                int(SendDlgItemMessageW(out, CCutOutPP::IDC_TILE_LIST, CB_GETCOUNT, 0, 0)) - 1;
            SendDlgItemMessageW(h, IDOK, BM_CLICK, 0, 0);
        });
        return g_fnSendDesignToCutter(m_design.get(), nullptr, 0, 0);
    }
    int m_listed = 0; // the numbered rows of the sheet's tile list as it was sent
};

TEST_F(TileOutputTest, EveryPointOfTheJobIsCutAndNeighbouringTilesShareTheOverlap) {
    // Sheets have their top lowered 1 mm for tiling.
    const Case cases[] = {
        // The columns of a 250 mm job 100 mm wide with 10 mm overlap start 0, 110 and 220 mm in.
        {"250 mm, width 100, overlap 10",
         {250, 250},
         {L"10", L"100", L"300"},
         false,
         {600, 1000},
         {120, 320},
         {0, 110, 220},
         {0}},
        {"the same, Auto-Rotate on",
         {250, 250},
         {L"10", L"100", L"300"},
         true,
         {600, 1000},
         {120, 320},
         {0, 110, 220},
         {0}},
        {"the sample sign, Auto-Rotate on",
         {280, 130},
         {L"10", L"100", L"150"},
         true,
         {1630, 50000},
         {120, 170},
         {0, 110, 220},
         {0}},
        // Rows of 170 mm step 160; the last ends 10 mm above the job.
        {"taller than a tile",
         {250, 400},
         {L"10", L"100", L"150"},
         false,
         {600, 1000},
         {120, 170},
         {0, 110, 220},
         {0, 160, 320}},
        {"taller than a tile, Auto-Rotate on",
         {250, 400},
         {L"10", L"100", L"150"},
         true,
         {1700, 50000},
         {120, 170},
         {0, 110, 220},
         {0, 160, 320}},
        // Tiles larger than the sheet are the sheet: 600 by 999 mm, steps 595 and 994.
        {"tiles beyond the sheet",
         {700, 1200},
         {L"5", L"2000", L"2000"},
         false,
         {600, 1000},
         {600, 999},
         {0, 595},
         {0, 994}},
        // Where the window before already reaches the job's end, no row or column follows.
        {"as tall as the window",
         {250, 170},
         {L"10", L"100", L"150"},
         false,
         {600, 1000},
         {120, 170},
         {0, 110, 220},
         {0}},
        {"a little taller than two steps, less than the overlap",
         {250, 325},
         {L"10", L"100", L"150"},
         false,
         {600, 1000},
         {120, 170},
         {0, 110, 220},
         {0, 160}},
        {"a little wider than two steps, Auto-Rotate on",
         {225, 150},
         {L"10", L"100", L"150"},
         true,
         {1700, 50000},
         {120, 170},
         {0, 110},
         {0}},
        {"the sample sign at 2000 mm",
         {2000, 928.57},
         {L"10", L"1000", L"450"},
         false,
         {1630, 50000},
         {1020, 470},
         {0, 1010},
         {0, 460}},
    };
    int turnedAnywhere = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const std::vector<Seg> job = Job(c.job.w, c.job.h);
        CWindow medium(0, 0, LONG(c.sheet.w * 1000), LONG(c.sheet.h * 1000));
        m_medium->fnGetCutter()->fnSetExtents(&medium);
        // Read before the send, as when the roll was set up: the sheet counts tiles on it.
        m_medium->fnCutExtChanged();
        ASSERT_EQ(Send(c), 1);
        EXPECT_TRUE(m_boxes->Shown().empty());
        CWindow sheet;
        m_medium->fnGetSheetExtents(&sheet);
        EXPECT_EQ(BarePlunges(Output()), 0) << Output();
        const std::vector<std::vector<Seg>> tiles = CutsBetweenFeeds(Output());
        ASSERT_EQ(tiles.size(), c.columns.size() * c.rows.size());
        EXPECT_EQ(m_listed, int(tiles.size()));
        const double overlap = std::wcstod(c.typed.overlap, nullptr) * 1000;
        std::vector<Seg> all;
        std::vector<Window> boxes, before;
        size_t k = 0;
        int turned = 0;
        for (double column : c.columns)
            for (double row : c.rows) {
                const double x1 = column * 1000, y1 = row * 1000;
                const double top = std::min(y1 + c.window.h * 1000, c.job.h * 1000 + overlap);
                const Window tile{x1, y1, x1 + c.window.w * 1000, top};
                // As it is, or turned: the reading whose cuts lie on the job inside the tile.
                std::vector<Seg> cuts;
                for (bool turn : {false, true}) {
                    std::vector<Seg> back = IntoDesign(tiles[k], tile, sheet.x2, turn);
                    bool fits = true;
                    for (const Seg& s : back)
                        for (const Pt& p : {s.a, s.b}) {
                            double d = 1e300;
                            for (const Seg& j : job)
                                d = std::min(d, Distance(p, j));
                            fits = fits && d <= kNear && tile.Holds(p, kMargin + kNear);
                        }
                    if (fits) {
                        cuts = back;
                        turned += turn;
                        break;
                    }
                }
                ASSERT_FALSE(cuts.empty()) << "tile " << k + 1 << " cuts what is not the job";
                // Something of it lies in no tile before it.
                bool news = false;
                for (const Seg& s : cuts)
                    for (const Pt& p : {s.a, s.b})
                        news = news || std::none_of(before.begin(), before.end(), [&](auto& b) {
                                   return b.Holds(p, kMargin + kNear);
                               });
                EXPECT_TRUE(news) << "tile " << k + 1 << " cuts only what was cut before";
                before.push_back(tile);
                // Its cuts reach the tile's edges (and the clip's 0.05 mm past them) wherever
                // the job goes on.
                Window box{1e300, 1e300, -1e300, -1e300};
                for (const Seg& s : cuts)
                    for (const Pt& p : {s.a, s.b})
                        box = {std::min(box.x1, p.x), std::min(box.y1, p.y), std::max(box.x2, p.x),
                               std::max(box.y2, p.y)};
                const Window want{std::max(tile.x1 - kMargin, 0.0),
                                  std::max(tile.y1 - kMargin, 0.0),
                                  std::min(tile.x2 + kMargin, c.job.w * 1000),
                                  std::min(tile.y2 + kMargin, c.job.h * 1000)};
                EXPECT_NEAR(box.x1, want.x1, kNear) << "tile " << k + 1;
                EXPECT_NEAR(box.y1, want.y1, kNear) << "tile " << k + 1;
                EXPECT_NEAR(box.x2, want.x2, kNear) << "tile " << k + 1;
                EXPECT_NEAR(box.y2, want.y2, kNear) << "tile " << k + 1;
                boxes.push_back(box);
                all.insert(all.end(), cuts.begin(), cuts.end());
                ++k;
            }
        // Neighbouring tiles share the overlap (and the clip's reach past each), across and
        // along.
        const size_t n = c.rows.size();
        for (size_t i = 0; i + 1 < c.columns.size(); ++i)
            EXPECT_NEAR(boxes[i * n].x2 - boxes[(i + 1) * n].x1, overlap + 2 * kMargin, kNear);
        for (size_t i = 0; i + 1 < n; ++i)
            EXPECT_NEAR(boxes[i].y2 - boxes[i + 1].y1, overlap + 2 * kMargin, kNear);
        // Every point of the job lies on a tile's cut.
        for (const Seg& j : job) {
            const double len = std::hypot(j.b.x - j.a.x, j.b.y - j.a.y);
            for (double at = 0; at <= len; at += 500) {
                const Pt p{j.a.x + (j.b.x - j.a.x) * at / len, j.a.y + (j.b.y - j.a.y) * at / len};
                double d = 1e300;
                for (const Seg& s : all)
                    d = std::min(d, Distance(p, s));
                ASSERT_LE(d, kNear) << "(" << p.x << ", " << p.y << ") is cut in no tile";
            }
        }
        turnedAnywhere += turned;
        // The sheet document shows of each tile what was cut of it: inside the tile's outline
        // (and the clip's reach past it), each further up the roll than the one before.
        int shown = 0;
        LONG below = INT32_MIN;
        for (CTree* t = m_sheetPage->RootArticle()->GetFirstChild(); t && t->GetRsibling();
             t = t->GetRsibling()->GetRsibling(), ++shown) {
            const CWindow cut = static_cast<CArticle*>(t)->Extents(0);
            const CWindow outline = static_cast<CArticle*>(t->GetRsibling())->Extents(0);
            EXPECT_TRUE(cut.x1 >= outline.x1 - kMargin && cut.y1 >= outline.y1 - kMargin &&
                        cut.x2 <= outline.x2 + kMargin && cut.y2 <= outline.y2 + kMargin)
                << "tile " << shown + 1;
            // The medium was fed past what the tile below cut.
            EXPECT_GE(cut.y1, below - kMargin) << "tile " << shown + 1;
            below = cut.y2;
        }
        EXPECT_EQ(shown, int(tiles.size()));
    }
    EXPECT_GT(turnedAnywhere, 0) << "no tile was turned";
}

TEST_F(TileOutputTest, TilesFeedFirstOnlyPastWorkNotFedPastYet) {
    // A job sent before without tiles: fed after it (the medium is past it), or not fed.
    const struct {
        int feedOption;
        bool feedsFirst;
    } cases[] = {{2, false}, {0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.feedOption);
        TearDown();
        SetUp();
        Job(100, 50);
        QvSetAppParam(L"Cut Out Feed Options", c.feedOption);
        ASSERT_EQ(g_fnSendDesignToCutter(m_design.get(), nullptr, 0, 1), 1);
        const size_t before = Output().size();
        ASSERT_EQ(Send({"", {100, 50}, {L"10", L"100", L"100"}, false, {600, 1000}, {}, {}, {}}),
                  1);
        const std::string tiled = Output().substr(before);
        const size_t firstCut = tiled.find(",D,");
        ASSERT_NE(firstCut, std::string::npos) << tiled;
        EXPECT_EQ(c.feedsFirst, tiled.substr(0, firstCut).find(",e") != std::string::npos) << tiled;
    }
}

} // namespace
