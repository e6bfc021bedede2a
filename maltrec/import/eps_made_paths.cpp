// The paths an EPS run made, after the run: their fits, their extents and the shift of the
// design to the origin, spread over the kept helper threads; or their discarding.
#include "maltrec/import/eps_interpreter.h"

#include "design/design_page.h"
#include "design/imp_palette_undo.h"
#include "pivora/scope_guard.h"
#include "spline/spline_item.h"
#include "vector/vector_article.h"

#include "platform/system/helper_threads.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <vector>

namespace {

// Widens w by e as an article widens its extents by a child's: empty extents count for nothing.
void IncludeExtents(CWindow& w, const CWindow& e) {
    if (e.x2 < e.x1 || e.y2 < e.y1)
        return;
    if (w.x2 < w.x1 || w.y2 < w.y1) {
        w = e;
        return;
    }
    w.x1 = std::min(w.x1, e.x1);
    w.y1 = std::min(w.y1, e.y1);
    w.x2 = std::max(w.x2, e.x2);
    w.y2 = std::max(w.y2, e.y2);
}

// Runs work(m) for every made path, spread over the kept helper threads by runs of neighbours
// (made together, they share cache lines): work touches m and its item only. What work throws
// stops the others at their next run and is thrown again here, once every thread has ended.
template <class Made, class Work> void ForEachMadePath(std::vector<Made>& made, const Work& work) {
    constexpr size_t kRun = 256;
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    auto share = [&](int) {
        for (;;) {
            const size_t from = next.fetch_add(kRun, std::memory_order_relaxed);
            if (from >= made.size() || failed.load(std::memory_order_relaxed))
                return;
            const size_t to = std::min(made.size(), from + kRun);
            try {
                for (size_t i = from; i < to; ++i) {
                    if (made[i].item)
                        work(made[i]);
                }
            } catch (...) {
                failed = true;
                throw;
            }
        }
    };
    // Below a few runs a thread costs more than it saves.
    const int helpers = made.size() >= 16 * kRun ? platform::HelperRun::MaxTasks() : 0;
    platform::HelperRun run(helpers, share);
    std::exception_ptr first;
    try {
        share(-1);
    } catch (...) {
        first = std::current_exception();
    }
    for (int i = 0; i < run.Started(); ++i) {
        try {
            run.Wait(i);
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

} // namespace

void CEPSInterpreter::DiscardMade(const std::vector<CArticle*>& before) {
    m_FitAhead.Abandon();
    // Every article the run made lies under one it made at the top, after those held before.
    CArticle* root = m_pPage->RootArticle();
    for (CTree* t = before.empty() ? root->GetFirstChild() : before.back()->GetRsibling(); t;) {
        CTree* next = t->GetRsibling();
        t->Detach();
        delete t;
        t = next;
    }
    m_MadeBoxes.clear();
    m_MadeBoxes.shrink_to_fit();
    m_Appender.Clear();
    m_nMadePaths = 0;
    m_nFitBytes = 0;
}

CWindow CEPSInterpreter::ExtentsBeforeShift(const std::vector<CArticle*>& before) {
    CArticle* root = m_pPage->RootArticle();
    root->InvExtents(1);
    if (root->GetItem())
        return root->Extents(0);
    // The root's extents are the union of its children's: those held before the run and those
    // the run made. Each made path's extents lie in the box of its segments' points, so they
    // are taken only where that box reaches past the union found so far: a few paths at the
    // edges, instead of a walk of a whole large page measuring every curve.
    CWindow w = CWindow::EmptyExtent();
    for (CArticle* a : before)
        IncludeExtents(w, a->Extents(0));
    for (const MadeBox& m : m_MadeBoxes) {
        if (m.exact)
            IncludeExtents(w, m.box);
    }
    for (const MadeBox& m : m_MadeBoxes) {
        const bool empty = w.x1 > w.x2 || w.y1 > w.y2;
        if (!m.exact &&
            (empty || m.box.x1 < w.x1 || m.box.y1 < w.y1 || m.box.x2 > w.x2 || m.box.y2 > w.y2)) {
            RemeasureIfEarly(m.item);
            IncludeExtents(w, m.article->Extents(0));
        }
    }
    return w;
}

void CEPSInterpreter::FitMade() {
    // Each path is fitted and boxed on any thread: the fit touches its own item and entry only,
    // and reads its article's hidden bits. A fit that throws: the rest are fitted here.
    CScopeGuard fitOnThrow([this] { FitMadeAfterThrow(); });
    ForEachMadePath(m_MadeBoxes, [](MadeBox& m) {
        if (!m.fitted)
            FitPath(m);
    });
    fitOnThrow.Dismiss();
    // Exact extents fold into the parents': taken here, in the order made.
    for (MadeBox& m : m_MadeBoxes) {
        if (m.item && m.exact) {
            RemeasureIfEarly(m.item);
            m.box = m.article->Extents(0);
        }
    }
}

void CEPSInterpreter::FitPath(MadeBox& m) {
    m.item->MakeCurves();
    const CWindow box = BoxOfPath(m.item);
    m.exact = box.x1 > box.x2;
    m.box = box;
}

void CEPSInterpreter::FitMadeAfterThrow() noexcept {
    m_FitAhead.Abandon();
    for (const MadeBox& m : m_MadeBoxes) {
        if (!m.item)
            continue;
        try {
            m.item->MakeCurves();
        } catch (...) {
            // Failing already: the path keeps no segments.
        }
    }
}

void CEPSInterpreter::RemeasureIfEarly(CSplineItem* item) {
    // Measured before its fit (a paint while the bar moved): its extents are taken again.
    if (!item->GetInvExtents())
        item->InvExtents(1);
}

CWindow CEPSInterpreter::BoxOfPath(CSplineItem* item) {
    // The extents of a curve segment are its ends and points of the curve, which lies in the
    // hull of its four points; rounded half up, a point of the curve can be one unit past the
    // greatest. A line segment's are its ends. Anything else (arcs): no box, empty.
    // Read only: a path of corners keeps its segments unstored.
    const CSplineSegments& segments = item->Segments();
    if (segments.IsEmpty() || item->IsHidden())
        return CWindow::EmptyExtent();
    CWindow box(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN);
    auto include = [&box](const CLpoint& p) {
        box.x1 = std::min(box.x1, p.x);
        box.y1 = std::min(box.y1, p.y);
        box.x2 = std::max(box.x2, p.x);
        box.y2 = std::max(box.y2, p.y);
    };
    bool curves = false;
    for (INT_PTR i = 0; i < segments.GetSize(); ++i) {
        const CBezier b = segments[i];
        if (b.type == CBezier::kCubic) {
            include(b.control1);
            include(b.control2);
            curves = true;
        } else if (b.type != CBezier::kLine) {
            return CWindow::EmptyExtent();
        }
        include(b.start);
        include(b.end);
    }
    if (curves) {
        box.x2 = box.x2 == INT32_MAX ? box.x2 : box.x2 + 1;
        box.y2 = box.y2 == INT32_MAX ? box.y2 : box.y2 + 1;
    }
    return box;
}

void CEPSInterpreter::ShiftAndWriteUndo(CImpPaletteUndo* stylesBefore, const CWindow& extentsBefore,
                                        const std::vector<CArticle*>& before) {
    std::unique_ptr<CImpPaletteUndo> styles(stylesBefore);
    CArticle* root = m_pPage->RootArticle();
    const CWindow ext = ExtentsBeforeShift(before);
    // Nothing imported, or a spread no shift can keep within the data range: nothing moves.
    const bool stay = ext.x1 > ext.x2 || ext.y1 > ext.y2 || int64_t(ext.x2) - ext.x1 > INT32_MAX ||
                      int64_t(ext.y2) - ext.y1 > INT32_MAX;
    const CLpoint shift = stay ? CLpoint(0, 0) : CLpoint(ext.x1, ext.y1);
    const bool moves = shift.x != 0 || shift.y != 0;
    CTree* first = before.empty() ? root->GetFirstChild() : before.back()->GetRsibling();
    // Without an article made or a style written the page is as it was: no transaction.
    const bool record = first || m_bWroteStyles;
    if (record) {
        m_pPage->StartUndoTransaction(-1);
        m_pPage->AddDesignSizeUndo(extentsBefore, 0);
        m_pPage->AddUndo(styles.release(), 0);
        if (moves) {
            CMat2d m(CDpoint(-double(shift.x), -double(shift.y)));
            for (CArticle* a : before)
                m_pPage->AddMoveUndo(a, m, 0, 1);
        }
    }
    // What the page held is moved through its tree. The paths the run made are taken from the
    // list of them, and measured in the order they were made.
    for (CArticle* a : before)
        ShiftSubtree(a, shift, moves);
    ShiftMadePaths(shift);
    for (const MadeBox& m : m_MadeBoxes) {
        if (!m.item)
            continue;
        // Measured before the shift: climbing to the root marks the parents, which are measured
        // again at the end anyway.
        if (!m.article->GetInvExtents())
            m.article->InvExtents(1);
        (void)m.article->Extents(0);
    }
    // The list goes before the undo records come: the import's peak is theirs.
    m_MadeBoxes.clear();
    m_MadeBoxes.shrink_to_fit();
    // Each article made at the top is recorded, in the page's order, which is the order made.
    if (record) {
        for (CTree* t = first; t; t = t->GetRsibling())
            m_pPage->AddNewUndo(static_cast<CArticle*>(t), 0);
    }
    root->InvExtents(1);
    (void)root->Extents(0);
    m_pPage->RecalcExtents(0);
}

void CEPSInterpreter::ShiftSubtree(CArticle* top, const CLpoint& shift, bool moves) {
    // Pre-order, as the page lists its articles.
    for (CTree* t = top; t;) {
        if (auto* a = DynamicDowncast<CArticle>(t))
            ShiftArticle(a, shift, moves);
        if (t->GetFirstChild()) {
            t = t->GetFirstChild();
            continue;
        }
        while (t != top && !t->GetRsibling())
            t = t->GetParent();
        t = t == top ? nullptr : t->GetRsibling();
    }
}

void CEPSInterpreter::ShiftMadePaths(const CLpoint& shift) {
    // A translation moves the fitted segments exactly as refitting the moved points would
    // (up to the truncation of control points): no second fit, and what follows the points
    // stays unstored.
    ForEachMadePath(m_MadeBoxes, [&shift](MadeBox& m) {
        CSplineItem* item = m.item;
        const bool fitted = item->Segments().GetSize() == item->VectCount() - 1;
        item->MoveBack(shift);
        if (!fitted)
            item->MakeCurves();
        item->MakePktArray(kEpsPktLevel);
        item->InvOwnExtents();
        (void)item->Extents();
    });
}

void CEPSInterpreter::ShiftArticle(CArticle* a, const CLpoint& shift, bool moves) {
    auto* item = DynamicDowncast<CVectorItem>(a->GetItem());
    if (!item)
        return;
    auto* spline = DynamicDowncast<CSplineItem>(item);
    // What stays put keeps its elements; imported paths are flattened here, once.
    if (!moves && !(spline && spline->Pkt()->IsEmpty()))
        return;
    const int n = item->VectCount();
    if (spline) {
        const bool fitted = spline->Segments().GetSize() == n - 1;
        spline->MoveBack(shift);
        if (!fitted)
            spline->MakeCurves();
    } else {
        for (int i = 0; i < n; ++i) {
            CSb p = item->Vect(i);
            p.pt.x -= shift.x;
            p.pt.y -= shift.y;
            item->Vect(p, i);
        }
        item->MakeCurves();
    }
    item->MakePktArray(kEpsPktLevel);
    item->InvExtents(1);
    a->InvExtents(1);
    (void)a->Extents(0);
}
