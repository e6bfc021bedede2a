// The design page's editing at the sizes a busy shop meets: select all, clicking through a pile
// of stacked articles, deleting a large selection and undoing it, one huge transform
// transaction, and the memory that a hundred edits of a large design keep for undo.
#include "design/design_page.h"
#include "pivora/jox_dc.h"
#include "pivora/jox_view.h"
#include "pivora/mat2d.h"
#include "pivora/select.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>

namespace {

// A box that is hit inside its device rectangle and moves with the matrix.
class CBenchHitBox : public CItem {
public:
    // Keeps the box in logical units; the device rectangle is worked out again on every hit test.
    explicit CBenchHitBox(const CWindow& box) : m_box(box) {}
    int HitTestPoint(CItemHitTest* test) override {
        // The corners go in as (x1, y2, x2, y1); after LPtoDP maps them, NormalizeRect puts them
        // in order whichever way the mapping turns y.
        CRect r(m_box.x1, m_box.y2, m_box.x2, m_box.y1);
        test->GetDC()->LPtoDP(static_cast<RECT*>(&r));
        r.NormalizeRect();
        // This grows only the right and bottom edges by one pixel, because PtInRect leaves those
        // edges out. A point on them, or in a box that maps to zero width, still counts as a hit.
        r.InflateRect(0, 0, 1, 1);
        return r.PtInRect(test->GetHitPoint());
    }
    // Both corners are mapped, and the box is rebuilt from their minima and maxima, so a matrix
    // that swaps them still gives an ordered box. For example, mapped corners (0, 0) and (-30000,
    // 20000) become the box (-30000, 0, 0, 20000).
    void DoTransform(CMat2d& m) override {
        const CLpoint a = m * CLpoint(m_box.x1, m_box.y1);
        const CLpoint b = m * CLpoint(m_box.x2, m_box.y2);
        m_box =
            CWindow(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
        // This is called after m_box changes, so the extents that RecalcExtents reports can follow
        // the moved box.
        InvExtents(1);
    }

protected:
    // The extents are exactly the stored box, with no margin.
    CWindow RecalcExtents() override { return m_box; }

private:
    CWindow m_box;
};

std::unique_ptr<CDesignPage> NewDesignPage() {
    // The private folder is set up before the page is created.
    bench::PrivateFolder("design_page");
    auto page = std::unique_ptr<CDesignPage>(
        static_cast<CDesignPage*>(RUNTIME_CLASS(CDesignPage)->CreateObject()));
    // With auto-delete off, the unique_ptr stays the page's owner even when a view of it is
    // destroyed, as BM_ClickThroughStack does.
    page->m_bAutoDelete = FALSE;
    return page;
}

// n top-level articles over 2 x 1 m; the first `overlapping` all cover the point (1 m, 0.5 m).
std::unique_ptr<CDesignPage> TopLevelDesign(int n, int overlapping = 0) {
    auto page = NewDesignPage();
    CArticle* root = page->RootArticle();
    CTree* last = nullptr;
    for (int i = 0; i < n; ++i) {
        auto* a = new CArticle;
        CWindow box;
        // Each overlapping box grows by 300 per index, and its right edge by one more. For i = 0
        // that gives (998000, 498000, 1002000, 502000), and for i = 1 it gives (997700, 497700,
        // 1002301, 502300). Both contain (1000000, 500000).
        if (i < overlapping) {
            const LONG r = 2000 + 300 * i;
            box = CWindow(1000000 - r, 500000 - r, 1000000 + r + i, 500000 + r);
        } else {
            // The rest are 20 x 30 mm boxes scattered by multiplying the index. For i = 5, 39595 %
            // 1900 = 1595 and 523645 % 900 = 745, so the box starts at (1595000, 745000).
            const LONG x = LONG((i * 7919) % 1900) * 1000, y = LONG((i * 104729) % 900) * 1000;
            box = CWindow(x, y, x + 20000, y + 30000);
        }
        a->Item(new CBenchHitBox(box));
        // The first article becomes the root's child, and each later one is linked as the right
        // sibling of the one before, which keeps the creation order.
        if (last)
            last->InsertRsibling(a);
        else
            root->AddChild(a);
        last = a;
    }
    // Links and extents are rebuilt once, after every article is in place.
    root->BuildLinks();
    root->InvExtents(1);
    return page;
}

class BenchView : public CJoxView {
public:
    void Place(int perPixel) {
        // A window of perPixel units over a viewport of 1 makes one pixel cover perPixel logical
        // units. Place(1000) puts 1 m across 1000 pixels.
        m_sizeWindow = CSize(perPixel, perPixel);
        m_sizeViewport = CSize(1, 1);
        m_nHPos = m_nVPos = 0;
        m_bCentred = 0;
        SetOriginOffset(CPoint(0, 0));
    }
};

size_t BytesInUse() {
    // This is glibc's count of bytes in allocated heap chunks; blocks served by mmap are reported
    // apart (hblkhd) and not counted here.
    return mallinfo2().uordblks;
}

void BM_SelectAll(benchmark::State& state) {
    auto page = TopLevelDesign(int(state.range(0)));
    for (auto _ : state) {
        // The selection is cleared first, so each pass selects every article from empty.
        page->ChangeObjectSelection(eClearSelection);
        page->ChangeObjectSelection(eSelectAllObjects);
        benchmark::DoNotOptimize(page->GetSelectionCount(nullptr));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SelectAll)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_ClickThroughStack(benchmark::State& state) {
    auto page = TopLevelDesign(10000, 200);
    auto* view = new BenchView;
    view->CreateEx(0, nullptr, L"", WS_POPUP, CRect(0, 0, 1920, 1080), nullptr, 0);
    page->AddView(view);
    // Place comes after AddView and CreateEx, so the mapping is in place before the point below is
    // converted.
    view->Place(1000);
    CPoint at(1000000, 500000);
    // DocToClient converts the point in place.
    view->DocToClient(at);
    for (auto _ : state)
        benchmark::DoNotOptimize(page->ArticleAt(view, at));
    // This reads the hit list left by the last ArticleAt call.
    state.counters["stacked"] = double(page->HitList().GetCount());
    view->DestroyWindow();
}
BENCHMARK(BM_ClickThroughStack)->Unit(benchmark::kMillisecond);

void BM_DeleteSelectionAndUndo(benchmark::State& state) {
    auto page = TopLevelDesign(int(state.range(0)));
    for (auto _ : state) {
        page->ChangeObjectSelection(eSelectAllObjects);
        page->OnEditClear(0);
        // Undo brings back every deleted article, and clearing the redo record keeps the redo
        // stack from growing on each pass.
        page->PerformUndoTransaction();
        page->ClearRedoTransactions();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DeleteSelectionAndUndo)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_TransformTransactionUndoRedo(benchmark::State& state) {
    auto page = TopLevelDesign(int(state.range(0)));
    page->ChangeObjectSelection(eSelectAllObjects);
    // One rotation of all articles is recorded before timing starts. Every pass then undoes and
    // redoes it, which moves each article twice, hence the factor of 2 below.
    page->Rotate90Selection();
    for (auto _ : state) {
        page->PerformUndoTransaction();
        page->PerformRedoTransaction();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_TransformTransactionUndoRedo)->Arg(50000)->Unit(benchmark::kMillisecond);

// A hundred quarter turns of all 10,000 articles: what the undo stack keeps, which has no
// depth limit.
void BM_UndoMemoryOfEdits(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh design is built inside the single iteration, so its setup is not taken from the
        // count of bytes the rotations keep.
        auto page = TopLevelDesign(10000);
        page->ChangeObjectSelection(eSelectAllObjects);
        const size_t before = BytesInUse();
        for (int i = 0; i < 100; ++i)
            page->Rotate90Selection();
        const size_t after = BytesInUse();
        state.counters["undo_MB"] = double(after - before) / 1e6;
        // The growth is shared out over as many records as GetUndoCount reports.
        state.counters["bytes_per_record"] = double(after - before) / page->GetUndoCount();
    }
}
BENCHMARK(BM_UndoMemoryOfEdits)->Iterations(1)->Unit(benchmark::kMillisecond);

// An insert point set while paths are added one by one, each asking the page where it goes.
void BM_InsertArticleWhileAdding(benchmark::State& state) {
    auto page = TopLevelDesign(int(state.range(0)));
    CArticle* root = page->RootArticle();
    // The insert point is set to the root's second child before timing starts.
    page->InsertArticle(static_cast<CArticle*>(root->GetFirstChild()->GetRsibling()));
    for (auto _ : state) {
        // Each pass asks for the insert article, then adds a new child, so the root grows by one
        // article per pass.
        CArticle* at = page->InsertArticle();
        if (!at) {
            state.SkipWithError("no insert article");
            break;
        }
        root->AddChild(new CArticle);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InsertArticleWhileAdding)->Arg(20000)->Unit(benchmark::kMicrosecond);

} // namespace
