// A design of many paths looks the same painted by one processor and by several.
#include "design/tests/tool_fixture.h"
#include "pivora/sb.h"
#include "platform/system/helper_threads.h"
#include "vector/vector_article.h"
#include "vector/vector_item.h"

#include <sched.h>

#include <string>
#include <vector>

namespace {

// Pins the calling thread to its first processor while it lives: a paint then has no helper.
class OneProcessor {
public:
    OneProcessor() {
        sched_getaffinity(0, sizeof m_all, &m_all);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &m_all)) {
                CPU_SET(cpu, &one);
                break;
            }
        sched_setaffinity(0, sizeof one, &one);
    }
    ~OneProcessor() { sched_setaffinity(0, sizeof m_all, &m_all); }
    OneProcessor(const OneProcessor&) = delete;
    OneProcessor& operator=(const OneProcessor&) = delete;

private:
    cpu_set_t m_all;
};

class DesignViewThreadsTest : public ToolHost {
protected:
    // A path through the points (an open one unless it ends where it starts).
    CVectorArticle* AddPath(const std::vector<CLpoint>& pts, COLORREF colour) {
        auto* item = DynamicDowncast<CVectorItem>(CRuntimeClass::CreateObject("CSplineItem"));
        if (!item)
            return nullptr;
        std::vector<CSb> row;
        for (const CLpoint& p : pts)
            row.push_back(CSb{0x200, p});
        item->InsertElement(-1, row.data(), int(row.size()));
        auto* a = new CVectorArticle;
        a->Item(item);
        page->RootArticle()->AddChild(a);
        int style = 0;
        a->SetLineColour(colour, style);
        a->InvExtents(1);
        return a;
    }

    std::vector<uint32_t> PaintAll() {
        ::InvalidateRect(view->m_hWnd, nullptr, TRUE);
        Paint();
        auto* s = dynamic_cast<platform::RasterSurface*>(platform::GetWindowSurface(view->m_hWnd));
        if (!s)
            return {};
        s->Flush();
        return s->Pixels();
    }
};

TEST_F(DesignViewThreadsTest, ManyPathsLookTheSameOnOneProcessorAndOnSeveral) {
    if (platform::HelperRun::MaxTasks() < 2)
        GTEST_SKIP() << "one processor: nothing to compare";
    // Closed squares and open zigzags over one another in many colours, a colour for a run of
    // paths as an import makes them: a part laid in the wrong order shows in the colours.
    unsigned seed = 7;
    auto next = [&seed](unsigned range) {
        seed = seed * 1103515245u + 12345u;
        return LONG((seed >> 8) % range);
    };
    for (int i = 0; i < 20000; ++i) {
        const LONG x = next(90) * 1000, y = next(90) * 1000, d = 2000 + next(8) * 1000;
        const std::vector<CLpoint> pts =
            i % 2 ? std::vector<CLpoint>{{x, y}, {x + d, y}, {x + d, y + d}, {x, y + d}, {x, y}}
                  : std::vector<CLpoint>{{x, y}, {x + d, y + d}, {x, y + d}, {x + d, y}};
        const int c = i / 16 % 40;
        if (!AddPath(pts, RGB(c * 6, 255 - c * 6, c * 37 % 256)))
            GTEST_SKIP() << "the curve library is not linked";
    }
    std::vector<uint32_t> alone;
    {
        OneProcessor pinned;
        alone = PaintAll();
    }
    ASSERT_FALSE(alone.empty());
    const std::vector<uint32_t> several = PaintAll();
    ASSERT_EQ(several.size(), alone.size());
    auto differing = [&alone](const std::vector<uint32_t>& pixels) {
        size_t differ = 0;
        for (size_t i = 0; i < alone.size() && i < pixels.size(); ++i)
            differ += alone[i] != pixels[i];
        return differ;
    };
    EXPECT_EQ(differing(several), 0u);
    // Each path measured in turn, as an import places what it made: the paint then splits the
    // row the extents fold kept instead of walking it.
    CArticle* root = page->RootArticle();
    root->InvExtents(1);
    for (CTree* t = root->GetFirstChild(); t; t = t->GetRsibling()) {
        auto* a = static_cast<CArticle*>(t);
        a->InvExtents(1);
        a->Extents(0);
    }
    ASSERT_NE(root->KnownChildRow(), nullptr);
    const std::vector<uint32_t> kept = PaintAll();
    ASSERT_EQ(kept.size(), alone.size());
    EXPECT_EQ(differing(kept), 0u) << "split by the kept row";
    // The rulers, drawn while the helpers draw, are there: their ticks and texts in black.
    const CSize ruler = view->GetRulerSize();
    CRect client;
    view->GetClientRect(&client);
    ASSERT_GT(ruler.cy, 0);
    size_t black = 0;
    for (LONG y = 0; y < ruler.cy; ++y)
        for (LONG x = ruler.cx; x < client.right; ++x)
            black += (kept[size_t(y) * size_t(client.right) + size_t(x)] & 0xFFFFFFu) == 0;
    EXPECT_GT(black, 50u) << "no ruler drawn";
    if (auto* s = dynamic_cast<platform::RasterSurface*>(platform::GetWindowSurface(view->m_hWnd)))
        s->SavePng(std::string(TEST_BINARY_DIR) + "/design_view_threads.png");
}

} // namespace
