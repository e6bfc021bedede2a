// The actions of the PostScript interpreter: points into data units, items and their painting,
// groups, colours, the matrix stack, and the articles made from painted paths.
#include "maltrec/import/eps_interpreter.h"

#include "design/design_page.h"
#include "design/imp_palette_undo.h"
#include "pivora/scope_guard.h"
#include "spline/bezier.h"
#include "spline/spline_item.h"
#include "vector/vector_article.h"
#include "vector/vector_style_pb.h"

#include "platform/system/helper_threads.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr DWORD kCorner = CSplineItem::kBreak;
constexpr DWORD kSmooth = CSplineItem::kSmooth;
// A curve becomes its two ends and six points between, as a curve item's spline has it.
constexpr int kCurveSamples = 8;
// The curve level the articles' path elements are built at.
constexpr int kPktLevel = 4;
// The effects every path takes, as saving a line thickness of 1 writes them (in data units and
// in points), held once for all of them.
const CSharedStringList& ThicknessEffects() {
    static const CSharedStringList shared = [] {
        CStringArray entries;
        entries.SetSize(2, 0);
        entries[0] = CString(L"1") + CVectorArticle::kLineThickness;
        entries[1] = L"1.Vector Line Thickness PT";
        return CSharedStringList::Of(entries);
    }();
    return shared;
}
// Points a path's item makes room for at its first point.
constexpr INT_PTR kFirstPoints = 16;

int Component(double v) {
    if (!(v > 0.0))
        return 0;
    if (v >= 1.0)
        return 255;
    return int(std::lround(v * 255.0));
}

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

COLORREF CEPSInterpreter::MakeColour(double r, double g, double b) {
    int cr = Component(r), cg = Component(g), cb = Component(b);
    if (cr + cg + cb > kNearWhiteSum) {
        cr -= kDarken;
        cg -= kDarken;
        cb -= kDarken;
    }
    return COLORREF(cr) + 256u * COLORREF(cg) + 65536u * COLORREF(cb);
}

namespace {

COLORREF Cmyk(double c, double m, double y, double k) {
    return CEPSInterpreter::MakeColour(1.0 - std::min(1.0, c + k), 1.0 - std::min(1.0, m + k),
                                       1.0 - std::min(1.0, y + k));
}

} // namespace

bool CEPSInterpreter::TransformPoint(double x, double y, CLpoint& out) {
    const CMat2d& m = m_Gs.ctm;
    const double tx = m.m0 * x + m.m3 * y + m.m6;
    const double ty = m.m1 * x + m.m4 * y + m.m7;
    const double dx = std::trunc(tx * kPointsToData);
    const double dy = std::trunc(ty * kPointsToData);
    // A point no data unit can hold ends the run rather than wrapping round.
    if (!(dx >= double(INT32_MIN) && dx <= double(INT32_MAX) && dy >= double(INT32_MIN) &&
          dy <= double(INT32_MAX))) {
        m_strStopReason = L"A point lies outside the design area.";
        m_bFault = true;
        return false;
    }
    out = CLpoint(LONG(dx), LONG(dy));
    return true;
}

bool CEPSInterpreter::AddPoint(double x, double y, DWORD mode, double minDistance) {
    CLpoint p;
    if (!TransformPoint(x, y, p))
        return false;
    if (minDistance > 0.0 && m_Path.OpenCount() > 0) {
        const CLpoint last = m_Path.LastPoint().pt;
        if (std::hypot(double(p.x) - last.x, double(p.y) - last.y) < minDistance)
            return true;
    }
    m_Path.Add(CSb(mode, p));
    ++m_nPoints;
    return true;
}

void CEPSInterpreter::OpenSubPath(bool withCurrentPoint) {
    if (m_Path.SubPaths() == 0)
        m_Gs.pathSaves = m_Gs.saves.size();
    m_Path.Open();
    if (withCurrentPoint)
        AddPoint(m_Gs.curX, m_Gs.curY, kCorner, 0.0);
}

void CEPSInterpreter::DropPath() {
    m_Path.Clear();
    m_Paint = PaintMarks();
}

void CEPSInterpreter::EndPath() {
    m_Path.EndOpen();
    Flush();
    m_Gs.hasCurrent = false;
}

void CEPSInterpreter::MoveTo(double x, double y) {
    m_Path.EndOpen();
    m_Gs.curX = x;
    m_Gs.curY = y;
    m_Gs.hasCurrent = true;
}

bool CEPSInterpreter::LineTo(double x, double y) {
    if (!m_Path.HasOpen())
        OpenSubPath(true);
    if (std::hypot(x - m_Gs.curX, y - m_Gs.curY) > kMinUserSegment &&
        !AddPoint(x, y, kCorner, kMinLineDistance))
        return false;
    m_Gs.prevCurve = false;
    m_Gs.curX = x;
    m_Gs.curY = y;
    m_Gs.hasCurrent = true;
    return !m_bFault;
}

bool CEPSInterpreter::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (!m_Path.HasOpen())
        OpenSubPath(true);
    CLpoint p0, p1, p2, p3;
    if (!TransformPoint(m_Gs.curX, m_Gs.curY, p0) || !TransformPoint(x1, y1, p1) ||
        !TransformPoint(x2, y2, p2) || !TransformPoint(x3, y3, p3))
        return false;
    // The points a curve item of these four makes into a spline (its ends and six samples),
    // taken straight from the curve: the spline's own fit would be thrown away.
    CBezier curve;
    curve.start = p0, curve.control1 = p1, curve.control2 = p2, curve.end = p3;
    POINT samples[kCurveSamples];
    curve.GetPoints(samples, kCurveSamples);
    for (int i = m_Gs.prevCurve ? 1 : 0; i < kCurveSamples; ++i) {
        const bool end = i == 0 || i == kCurveSamples - 1;
        m_Path.Add(CSb(end ? kCorner : kSmooth, CLpoint(samples[i].x, samples[i].y)));
        ++m_nPoints;
    }
    m_Gs.prevCurve = true;
    m_Gs.curX = x3;
    m_Gs.curY = y3;
    m_Gs.hasCurrent = true;
    return true;
}

void CEPSInterpreter::ClosePath() {
    m_Path.CloseOpen();
}

bool CEPSInterpreter::Rectangle(double x, double y, double w, double h) {
    // A rectangle is a sub-path of its own: joined to the path before it, a line would run
    // from that path to its corner.
    m_Path.EndOpen();
    OpenSubPath(false);
    const double pts[5][2] = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}};
    for (const auto& p : pts) {
        if (!AddPoint(p[0], p[1], kCorner, 0.0))
            return false;
    }
    ClosePath();
    MarkPaint(true);
    return true;
}

void CEPSInterpreter::MarkPaint(bool stroked) {
    if (stroked) {
        m_Paint.stroked = true;
    } else {
        m_Paint.filled = true;
        if (m_Paint.stroked)
            return;
    }
    m_Paint.colour = stroked ? m_Gs.strokeColour : m_Gs.fillColour;
    m_Paint.paint = true;
}

void CEPSInterpreter::BeginGroup() {
    // Deeper groups are not opened, so the design stays within the archive's nesting limit;
    // their ends are swallowed to match.
    if (m_nGroupDepth >= kMaxGroupDepth) {
        ++m_nSwallowedGroups;
        return;
    }
    auto* g = new CArticle;
    g->SetProperty(CArticle::kGroupBit, false);
    AppendChild(g);
    AddMade(MadeBox{g, nullptr, CWindow::EmptyExtent(), true});
    m_pParent = g;
    ++m_nGroupDepth;
}

void CEPSInterpreter::AppendChild(CArticle* child) {
    m_Appender.Append(m_pParent, child);
}

void CEPSInterpreter::EndGroup() {
    if (m_nSwallowedGroups > 0) {
        --m_nSwallowedGroups;
        return;
    }
    CArticle* root = m_pPage->RootArticle();
    if (m_pParent != root && m_pParent->GetParent()) {
        m_pParent = static_cast<CArticle*>(m_pParent->GetParent());
        --m_nGroupDepth;
    }
}

CArticle* CEPSInterpreter::MakeArticle(size_t i) {
    const size_t n = m_Path.Count(i);
    if (n <= 1)
        return nullptr;
    const CSb* points = m_Path.Points(i);
    // A filled path ends where it starts.
    const bool close = m_Paint.filled && (points[0].pt.x != points[n - 1].pt.x ||
                                          points[0].pt.y != points[n - 1].pt.y);
    auto* s = new CSplineItem;
    CSbArray& row = *s->Vect();
    row.SetSize(INT_PTR(n + (close ? 1 : 0)));
    CSb* to = row.GetData();
    DWORD corners = kCorner;
    for (size_t k = 0; k < n; ++k) {
        to[k] = points[k];
        corners &= points[k].flags;
    }
    if (close)
        to[n] = points[0];
    // A path of corners keeps no segments of its own; a curve keeps one a point.
    const ULONGLONG fitBytes = corners ? 0 : (n + 1) * sizeof(CBezier);
    m_nFitBytes += fitBytes;
    auto* a = new CVectorArticle;
    a->Item(s);
    s->InvExtents(1);
    // Fitted once, with the run's other paths when it ends (FitMade); the shift to the origin
    // moves the segments, and the elements are flattened when first asked for.
    a->AdoptEffects(ThicknessEffects());
    a->SetPaletteIndex(m_Paint.colourIndex);
    AppendChild(a);
    // The parents are only marked; their extents are the union taken when the run ends.
    a->InvExtents(1);
    AddMade(MadeBox{a, s, CWindow::EmptyExtent(), false, false,
                    uint32_t(std::min<ULONGLONG>(fitBytes, UINT32_MAX))});
    ++m_nMadePaths;
    return a;
}

void CEPSInterpreter::AddMade(const MadeBox& m) {
    // The helpers hold the list's entries where they are: before it would move them, they are
    // let finish and the rest is fitted at the end.
    if (m_FitAhead.Running() && m_MadeBoxes.size() == m_MadeBoxes.capacity())
        m_FitAhead.Finish();
    m_MadeBoxes.push_back(m);
    m_FitAhead.Publish(m_MadeBoxes.size());
}

void CEPSInterpreter::Flush() {
    if (m_Paint.paint) {
        const bool group = m_nCreator == kCreatorQuickPDF && m_Path.SubPaths() > 1;
        if (group)
            BeginGroup();
        bool first = true;
        for (size_t i = 0; i < m_Path.SubPaths(); ++i) {
            if (first && m_Path.Count(i) > 1) {
                m_Paint.colourIndex = m_ColourTable.IndexOf(m_Paint.colour);
                first = false;
            }
            MakeArticle(i);
        }
        if (group)
            EndGroup();
    }
    DropPath();
}

void CEPSInterpreter::Clip() {
    m_Path.EndOpen();
    // Sub-paths painted before the path became the clip were drawn; the rest only clips.
    const size_t keep = m_Paint.byOperator ? std::min(m_Paint.subPaths, m_Path.SubPaths()) : 0;
    m_Path.KeepFirst(keep);
    if (keep)
        Flush();
    DropPath();
}

bool CEPSInterpreter::RunAction(Action a) {
    const float* o = m_Args;
    switch (a) {
    case kEndPath:
        EndPath();
        break;
    case kMoveTo:
        MoveTo(o[0], o[1]);
        break;
    case kLineTo:
        LineTo(o[0], o[1]);
        break;
    case kCurveTo:
        CurveTo(o[0], o[1], o[2], o[3], o[4], o[5]);
        break;
    case kCurveToV:
        CurveTo(m_Gs.curX, m_Gs.curY, o[0], o[1], o[2], o[3]);
        break;
    case kCurveToY:
        CurveTo(o[0], o[1], o[2], o[3], o[2], o[3]);
        break;
    case kClosePath:
        ClosePath();
        break;
    case kMarkStroked:
    case kMarkFilled:
        MarkPaint(a == kMarkStroked);
        m_Paint.byOperator = true;
        m_Paint.subPaths = m_Path.SubPaths();
        break;
    case kStrokeEnd:
    case kFillStrokeEnd:
        MarkPaint(true);
        EndPath();
        break;
    case kStrokeCloseEnd:
    case kFillStrokeCloseEnd:
        MarkPaint(true);
        ClosePath();
        EndPath();
        break;
    case kFillEnd:
        MarkPaint(false);
        EndPath();
        break;
    case kFillCloseEnd:
        MarkPaint(false);
        ClosePath();
        EndPath();
        break;
    case kBeginGroup:
    case kBeginGroup2:
        BeginGroup();
        break;
    case kEndGroup:
    case kEndGroup2:
        EndGroup();
        break;
    case kClip:
        Clip();
        break;
    case kRectangle:
        Rectangle(o[0], o[1], o[2], o[3]);
        break;
    case kCurrentPoint:
        PushOperand(float(m_Gs.curX));
        PushOperand(float(m_Gs.curY));
        break;
    case kRMoveTo:
        MoveTo(m_Gs.curX + o[0], m_Gs.curY + o[1]);
        break;
    case kRLineTo:
        LineTo(m_Gs.curX + o[0], m_Gs.curY + o[1]);
        break;
    case kRCurveTo:
        CurveTo(m_Gs.curX + o[0], m_Gs.curY + o[1], m_Gs.curX + o[2], m_Gs.curY + o[3],
                m_Gs.curX + o[4], m_Gs.curY + o[5]);
        break;
    case kStroke:
    case kFill:
        Paint(a == kStroke);
        break;
    case kArc:
    case kArcN:
        Arc(o[0], o[1], o[2], o[3], o[4], a == kArcN);
        break;
    case kArcT:
    case kArcTo: {
        double tangents[4];
        ArcTangent(o[0], o[1], o[2], o[3], o[4], tangents);
        if (a == kArcTo) {
            for (double t : tangents)
                PushOperand(float(t));
        }
        break;
    }
    case kRectFill:
    case kRectStroke:
        PaintRectangle(o[0], o[1], o[2], o[3], a == kRectStroke);
        break;
    case kDiscard:
        if (m_Operands.Size() > 0)
            m_Operands.Pop();
        break;
    case kClearOperands:
        m_Operands.Clear();
        break;
    default:
        if (a >= kNeg) {
            if (!RunStackAction(a)) {
                m_strStopReason = ShortOfOperands();
                m_bFault = true;
            }
        } else if (!RunMatrixAction(a)) {
            RunGraphicsAction(a);
        }
        break;
    }
    if (m_nPoints > m_pointBudget && !m_bStopped) {
        m_strStopReason = L"The file holds too many points to import.";
        m_bStopped = true;
    }
    return !m_bFault && !m_bStopped;
}

// The colours, the matrix and its saved copies.
bool CEPSInterpreter::RunGraphicsAction(Action a) {
    const float* o = m_Args;
    switch (a) {
    case kStrokeRGB:
        m_Gs.strokeColour = MakeColour(o[0], o[1], o[2]);
        break;
    case kStrokeCMYK:
    case kStrokeCustom:
        m_Gs.strokeColour = Cmyk(o[0], o[1], o[2], o[3]);
        break;
    case kStrokeGrey:
        m_Gs.strokeColour = MakeColour(o[0], o[0], o[0]);
        break;
    case kFillRGB:
        m_Gs.fillColour = MakeColour(o[0], o[1], o[2]);
        break;
    case kFillCMYK:
    case kFillCustom:
        m_Gs.fillColour = Cmyk(o[0], o[1], o[2], o[3]);
        break;
    case kFillGrey:
        m_Gs.fillColour = MakeColour(o[0], o[0], o[0]);
        break;
    case kBothRGB:
        m_Gs.strokeColour = m_Gs.fillColour = MakeColour(o[0], o[1], o[2]);
        break;
    case kBothCMYK:
        m_Gs.strokeColour = m_Gs.fillColour = Cmyk(o[0], o[1], o[2], o[3]);
        break;
    case kBothGrey:
        m_Gs.strokeColour = m_Gs.fillColour = MakeColour(o[0], o[0], o[0]);
        break;
    case kCreateCMYK:
    case kCreateRGB:
        m_Gs.createdColours.push_back(a == kCreateCMYK ? Cmyk(o[0], o[1], o[2], o[3])
                                                       : MakeColour(o[0], o[1], o[2]));
        if (m_Gs.createdColours.size() > kMaxCreatedColours)
            m_Gs.createdColours.pop_front();
        break;
    case kSetOutline:
    case kSetSolidFill:
        if (!m_Gs.createdColours.empty()) {
            (a == kSetOutline ? m_Gs.strokeColour : m_Gs.fillColour) = m_Gs.createdColours.back();
            m_Gs.createdColours.pop_back();
        }
        break;
    case kSave:
        if (m_Gs.saves.size() >= kMaxSaves) {
            m_strStopReason = L"Too many nested graphics states.";
            m_bFault = true;
            break;
        }
        m_Gs.saves.push_back(m_Gs.ctm);
        break;
    case kRestore:
        if (!m_Gs.saves.empty()) {
            SetCTM(m_Gs.saves.back());
            m_Gs.saves.pop_back();
        }
        break;
    default:
        return false;
    }
    return true;
}

void CEPSInterpreter::WriteStyleTable() {
    CVectorStylePB* table = CVectorArticle::fnGetVectorStylePB(m_pPage);
    if (!table)
        return;
    m_bWroteStyles = true;
    const std::vector<COLORREF>& colours = m_ColourTable.Colours();
    table->fnResize(int(colours.size()));
    for (size_t i = 0; i < colours.size(); ++i)
        table->fnSetVectStyleColour(int(i), colours[i]);
}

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
        item->MakePktArray(kPktLevel);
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
    item->MakePktArray(kPktLevel);
    item->InvExtents(1);
    a->InvExtents(1);
    (void)a->Extents(0);
}
