// The actions of the PostScript interpreter: points into data units, items and their painting,
// groups, colours, the matrix stack, and the articles made from painted paths.
#include "maltrec/import/eps_interpreter.h"

#include "design/design_page.h"
#include "spline/bezier.h"
#include "spline/spline_item.h"
#include "vector/vector_article.h"
#include "vector/vector_style_pb.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr DWORD kCorner = CSplineItem::kBreak;
constexpr DWORD kSmooth = CSplineItem::kSmooth;
// A curve becomes its two ends and six points between, as a curve item's spline has it.
constexpr int kCurveSamples = 8;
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
