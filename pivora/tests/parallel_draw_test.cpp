// A long row of articles painted by several threads gives the pixels one thread paints.
#include "pivora/parallel_draw.h"

#include "pivora/article.h"
#include "pivora/jox_page.h"
#include "pivora/tests/view_fixture.h"
#include "pivora/tree.h"
#include "platform/system/helper_threads.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

const std::thread::id g_testThread = std::this_thread::get_id();

// A short zigzag in a colour of its own, drawn through a pen it makes; notes the thread that
// drew it. On the test's thread it takes its time, so that the helpers have drawn most of the
// row before the paint's thread comes to their parts (and takes over what is left), however
// busy the machine is.
class CZigzagItem : public CItem {
public:
    CZigzagItem(const CWindow& box, COLORREF colour) : m_box(box), m_colour(colour) {}
    void OnDraw(CJoxView*, CJoxDC* dc) override {
        drawnOn = std::this_thread::get_id();
        if (slowHere && drawnOn == g_testThread) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(40);
            while (std::chrono::steady_clock::now() < until) {
            }
        }
        CPen pen(PS_SOLID, 0, m_colour);
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(m_box.x1, m_box.y1);
        dc->LineTo(m_box.x2, m_box.y2);
        dc->LineTo(m_box.x1, m_box.y2);
        CPen second(PS_SOLID, 0, RGB(1, 2, 3));
        if (twoColours)
            dc->SelectObject(&second);
        dc->LineTo(m_box.x2, m_box.y1);
        dc->SelectObject(old);
    }
    std::thread::id drawnOn;
    bool twoColours = false;
    bool slowHere = true;

protected:
    CWindow RecalcExtents() override { return m_box; }

private:
    CWindow m_box;
    COLORREF m_colour;
};

class CZigzagArticle : public CArticle {
public:
    CZigzagArticle(bool anyThread) : m_anyThread(anyThread) {}
    bool DrawsOnAnyThread() const override { return m_anyThread; }

private:
    bool m_anyThread;
};

class ParallelDrawTest : public ViewTest {
protected:
    // Zigzags over one another in turn, each measured as an import places what it made: the
    // row is then known. One may be for the paint's thread only, one hidden.
    std::vector<CZigzagItem*> Fill(int count, int mainOnly, int hidden) {
        std::vector<CZigzagItem*> items;
        CArticle* root = page->RootArticle();
        for (int i = 0; i < count; ++i) {
            const LONG x = (i * 37 % 300) * 1000, y = (i * 53 % 220) * 1000;
            auto* a = new CZigzagArticle(i != mainOnly);
            auto* item = new CZigzagItem(CWindow(x, y, x + 40000, y + 30000),
                                         RGB(i % 251, (i * 7) % 253, (i * 13) % 255));
            items.push_back(item);
            a->Item(item);
            if (i == hidden)
                a->SetProperty(0x20, false);
            root->AddChild(a);
            a->InvExtents(1);
        }
        root->InvExtents(1);
        for (CTree* t = root->GetFirstChild(); t; t = t->GetRsibling())
            static_cast<CArticle*>(t)->Extents(0);
        return items;
    }
    // Twenty thousand zigzags, each as quick to draw on any thread.
    std::vector<CZigzagItem*> QuickRow() {
        Place(CSize(1000, 1000), CSize(1, 1), 30, 30);
        std::vector<CZigzagItem*> items = Fill(20000, -1, -1);
        for (CZigzagItem* item : items)
            item->slowHere = false;
        return items;
    }
    std::vector<uint32_t> Paint(bool split) {
        view->InvalidateRect(nullptr, TRUE);
        if (split) {
            CParallelDraw parallel(nullptr, nullptr);
            view->UpdateWindow();
        } else {
            view->UpdateWindow();
        }
        auto* s = dynamic_cast<platform::RasterSurface*>(platform::GetWindowSurface(view->m_hWnd));
        if (!s)
            return {};
        s->Flush();
        return s->Pixels();
    }
};

TEST_F(ParallelDrawTest, AThousandsLongRowPaintsAsOneThreadPaintsItInOrder) {
    if (platform::HelperRun::MaxTasks() < 2)
        GTEST_SKIP() << "one processor: nothing to split";
    Place(CSize(1000, 1000), CSize(1, 1), 30, 30);
    CArticle* root = page->RootArticle();
    // Zigzags over one another in turn, one near the end for the paint's thread only (the helper
    // whose part it is in leaves it, and what follows it in that part, to the paint's thread),
    // and a hidden one that stays out of the picture.
    // The paint's thread is slow, so the first helper, done with its own part, draws most of
    // the paint's part from the back, under its own, down to one zigzag of two colours, which
    // cannot be drawn so and is left to the paint's thread with all before it.
    const int count = 9000, mainOnly = count - 1000, twoColours = 300;
    std::vector<CZigzagItem*> items = Fill(count, mainOnly, count - 5);
    items[twoColours]->twoColours = true;
    const std::vector<uint32_t> alone = Paint(false);
    ASSERT_FALSE(alone.empty());
    // Split by the row the extents fold kept, then, after a link edit elsewhere has made that
    // row unsure, by a walk of the row.
    for (const bool kept : {true, false}) {
        SCOPED_TRACE(kept ? "kept row" : "walked row");
        if (!kept) {
            CTree other, child;
            other.AddChild(&child);
            child.Detach();
        }
        ASSERT_EQ(root->KnownChildRow() != nullptr, kept);
        for (CZigzagItem* item : items)
            item->drawnOn = {};
        const std::vector<uint32_t> split = Paint(true);
        EXPECT_TRUE(split == alone) << "the pixels differ";
        int elsewhere = 0, firstThirdElsewhere = 0;
        EXPECT_EQ(items[count - 5]->drawnOn, std::thread::id());
        EXPECT_EQ(items[mainOnly]->drawnOn, std::this_thread::get_id());
        for (int i = 0; i < count; ++i) {
            if (i != count - 5 && items[size_t(i)]->drawnOn != std::this_thread::get_id()) {
                ++elsewhere;
                firstThirdElsewhere += i < count / 3;
                EXPECT_GT(i, twoColours) << i;
            }
        }
        EXPECT_GT(elsewhere, count / 4);
        if (kept) {
            EXPECT_GT(firstThirdElsewhere, 0) << "no helper drew the paint's part from the back";
        }
    }
}

// Every thread as quick as the others and every article theirs to draw: the helpers' pixels,
// and the paint thread's own over the back of the last part, are laid over the paint together.
TEST_F(ParallelDrawTest, ARowAllThreadsDrawPaintsAsOneThreadPaintsIt) {
    if (platform::HelperRun::MaxTasks() < 2)
        GTEST_SKIP() << "one processor: nothing to split";
    QuickRow();
    const std::vector<uint32_t> alone = Paint(false);
    ASSERT_FALSE(alone.empty());
    for (int round = 0; round < 3; ++round)
        EXPECT_TRUE(Paint(true) == alone) << "the pixels differ, round " << round;
}

// The pixels the helpers drew on are kept for the next paint: what they drew then shows nowhere
// once the design changed.
TEST_F(ParallelDrawTest, ASplitPaintAfterAnotherShowsNothingOfTheFirst) {
    if (platform::HelperRun::MaxTasks() < 2)
        GTEST_SKIP() << "one processor: nothing to split";
    std::vector<CZigzagItem*> items = QuickRow();
    ASSERT_FALSE(Paint(true).empty());
    // Every other zigzag of the second half hidden.
    for (size_t i = items.size() / 2; i < items.size(); i += 2)
        items[i]->GetArticle()->SetProperty(0x20, false);
    const std::vector<uint32_t> alone = Paint(false);
    ASSERT_FALSE(alone.empty());
    EXPECT_TRUE(Paint(true) == alone) << "the first paint's pixels show";
}

} // namespace
