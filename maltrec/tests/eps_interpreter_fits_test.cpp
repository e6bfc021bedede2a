// The paths of a run are fitted together when it ends: however the run ends, no path is left
// without its fit, nor an article with extents taken before it.
#include "maltrec/import/eps_interpreter.h"

#include "design/design_page.h"
#include "maltrec/import/import_memory.h"
#include "spline/spline_item.h"

#include "platform/system/helper_threads.h"
#include "platform/system/system_memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* kHeader = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 100 100\n%%EndComments\n"
                      "%%EndSetup\n";

bool Near(const CLpoint& a, const CLpoint& b) {
    return std::llabs(int64_t(a.x) - b.x) <= 1 && std::llabs(int64_t(a.y) - b.y) <= 1;
}

// Enough closed curves, in groups and before clips, for the fits to spread over threads.
std::string ManyPaths() {
    std::string body;
    for (int i = 0; i < 5000; ++i) {
        const int x = i % 70 * 10, y = i / 70 * 10;
        auto at = [&](int dx, int dy) {
            return std::to_string(x + dx) + " " + std::to_string(y + dy) + " ";
        };
        const std::string path =
            at(0, 0) + "m " + at(5, 0) + "l " + at(5, 5) + at(0, 5) + at(0, 3) + "c h ";
        if (i % 50 == 0)
            body += "q " + path + "stroke W n Q\n";
        else if (i % 7 == 0)
            body += "u " + path + "f U\n";
        else
            body += path + "S\n";
    }
    // Last, the page's lowest and leftmost ink: a curve's bulge past its points.
    return body + "-50 -50 m -45 -50 l -43 -45 -56 -58 -50 -47 c h S\n";
}

TEST(EpsFits, EveryPathOfARunIsFittedAndMeasuredAfterItsFitHoweverTheRunEnds) {
    struct Case {
        const char* name;
        std::string body;
        ULONGLONG pointBudget;
        int result;
    } cases[] = {
        {"many paths", ManyPaths(), 20000000, CEPSInterpreter::kRunOk},
        {"stopped by the point budget", ManyPaths(), 3000, CEPSInterpreter::kRunCancelled},
        {"ended by a fault", "0 0 m 10 0 20 20 0 20 c h f 10 m", 20000000,
         CEPSInterpreter::kRunFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CDesignPage> page(static_cast<CDesignPage*>(CDesignPage::CreateObject()));
        page->fnInitParamBlocks();
        CEPSInterpreter eps(nullptr, page.get(), L"test.eps");
        eps.SetPointBudget(c.pointBudget);
        const std::string text = kHeader + c.body + "\n%%EOF\n";
        ASSERT_EQ(1, eps.ReadBytes(std::vector<BYTE>(text.begin(), text.end())));
        EXPECT_EQ(c.result, eps.Run());
        CArticleList list;
        page->RootArticle()->GetArticleList(&list, nullptr, nullptr);
        int paths = 0;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            CArticle* a = list.GetNext(pos);
            auto* item = DynamicDowncast<CSplineItem>(a->GetItem());
            if (!item)
                continue;
            ++paths;
            CSplineItem fresh;
            fresh.Vect()->Copy(*item->Vect());
            fresh.MakeCurves();
            const CSplineSegments& got = item->Segments();
            ASSERT_EQ(fresh.Segments().GetSize(), got.GetSize());
            for (INT_PTR i = 0; i < got.GetSize(); ++i) {
                const CBezier g = got.GetAt(i), f = fresh.Segments().GetAt(i);
                ASSERT_EQ(f.type, g.type);
                ASSERT_TRUE(Near(f.control1, g.control1) && Near(f.control2, g.control2));
            }
            const CWindow kept = a->Extents(0);
            item->InvExtents(1);
            const CWindow again = a->Extents(0);
            ASSERT_TRUE(kept.x1 == again.x1 && kept.y1 == again.y1 && kept.x2 == again.x2 &&
                        kept.y2 == again.y2);
        }
        EXPECT_GT(paths, 0);
        // The shift to the origin took every path's extents after its fit.
        const CWindow all = page->RootArticle()->Extents(0);
        EXPECT_EQ(0, all.x1);
        EXPECT_EQ(0, all.y1);
    }
}

// What the page's articles hold: their extents, and each path's points and fitted segments.
std::vector<int64_t> Describe(CDesignPage& page) {
    std::vector<int64_t> d;
    CArticleList list;
    page.RootArticle()->GetArticleList(&list, nullptr, nullptr);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CArticle* a = list.GetNext(pos);
        const CWindow e = a->Extents(0);
        d.insert(d.end(), {e.x1, e.y1, e.x2, e.y2});
        auto* item = DynamicDowncast<CSplineItem>(a->GetItem());
        if (!item)
            continue;
        for (int i = 0; i < item->VectCount(); ++i)
            d.insert(d.end(), {item->Vect(i).pt.x, item->Vect(i).pt.y, item->Vect(i).flags});
        const CSplineSegments& segments = item->Segments();
        for (INT_PTR i = 0; i < segments.GetSize(); ++i) {
            const CBezier b = segments.GetAt(i);
            d.insert(d.end(), {b.type, b.start.x, b.start.y, b.control1.x, b.control1.y,
                               b.control2.x, b.control2.y, b.end.x, b.end.y});
        }
    }
    return d;
}

// A large run fits its paths on helper threads as it goes: the design is the same as when every
// path is fitted at the end, and a run cancelled from a check that reads the
// paths made so far is undone to the page it found.
TEST(EpsFits, PathsFittedAsTheRunGoesStoreAsThoseFittedAtItsEnd) {
    const std::string text = kHeader + ManyPaths() + "\n%%EOF\n";
    auto import = [&](bool helpersFree, std::function<bool(CDesignPage&)> cancel) {
        std::unique_ptr<CDesignPage> page(static_cast<CDesignPage*>(CDesignPage::CreateObject()));
        page->fnInitParamBlocks();
        CEPSInterpreter eps(nullptr, page.get(), L"test.eps");
        if (cancel)
            eps.SetCancelCheck([&] { return cancel(*page); });
        EXPECT_EQ(1, eps.ReadBytes(std::vector<BYTE>(text.begin(), text.end())));
        // A run of helpers under way leaves none to the import.
        std::unique_ptr<platform::HelperRun> busy;
        if (!helpersFree)
            busy = std::make_unique<platform::HelperRun>(1, [](int) {});
        const int r = eps.Run();
        return std::make_pair(r, std::move(page));
    };
    const auto atEnd = import(false, nullptr);
    ASSERT_EQ(CEPSInterpreter::kRunOk, atEnd.first);
    const auto ahead = import(true, nullptr);
    ASSERT_EQ(CEPSInterpreter::kRunOk, ahead.first);
    EXPECT_EQ(Describe(*atEnd.second), Describe(*ahead.second));

    size_t made = 0;
    const auto cancelled = import(true, [&](CDesignPage& page) {
        // Read as a paint would, while the helpers fit.
        CArticleList list;
        page.RootArticle()->GetArticleList(&list, nullptr, nullptr);
        made = size_t(list.GetCount());
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            if (auto* item = DynamicDowncast<CSplineItem>(list.GetNext(pos)->GetItem()))
                (void)item->Segments().GetSize();
        }
        return made >= 2500;
    });
    EXPECT_EQ(CEPSInterpreter::kRunCancelled, cancelled.first);
    EXPECT_LE(2500u, made);
    CDesignPage& page = *cancelled.second;
    ASSERT_TRUE(page.PerformUndoTransaction());
    EXPECT_EQ(nullptr, page.RootArticle()->GetFirstChild());
}

// The fits take their segments after the run, past its memory watch: the room for them is asked
// before, and a run without it is taken out like one stopped as it grew.
TEST(EpsFits, RoomForTheSegmentsIsAskedBeforeTheFits) {
    constexpr ULONGLONG kTotal = ULONGLONG(1) << 30;
    const ULONGLONG reserve = FnImportMemoryReserve(kTotal);
    std::string body;
    for (int i = 0; i < 100; ++i)
        body += "0 0 m 10 0 l 20 10 0 20 0 10 c S\n";
    const std::string text = kHeader + body + "%%EOF\n";
    // A hundred curves of nine points: the file and the run fit in 20 KB, their segments not.
    struct Case {
        const char* name;
        ULONGLONG room;
        int result;
        size_t articles;
    } cases[] = {
        {"short of room for the segments", 20000, CEPSInterpreter::kRunCancelled, 0},
        {"with room", 200000, CEPSInterpreter::kRunOk, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ScopedSystemMemory fake([&] {
            return std::optional<platform::SystemMemory>({reserve + c.room, kTotal});
        });
        std::unique_ptr<CDesignPage> page(static_cast<CDesignPage*>(CDesignPage::CreateObject()));
        page->fnInitParamBlocks();
        CEPSInterpreter eps(nullptr, page.get(), L"test.eps");
        ASSERT_EQ(1, eps.ReadBytes(std::vector<BYTE>(text.begin(), text.end())));
        EXPECT_EQ(c.result, eps.Run());
        CArticleList list;
        page->RootArticle()->GetArticleList(&list, nullptr, nullptr);
        EXPECT_EQ(c.articles, size_t(list.GetCount()));
        EXPECT_EQ(c.articles == 0, eps.StopReason() == CString(kImportNeedsMemory));
    }
}

} // namespace
