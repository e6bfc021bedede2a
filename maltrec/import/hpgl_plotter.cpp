/*
 * Turns parsed HPGL commands into pen strokes, stored as point lists in articles of an import
 * group, and counts what could not be imported. Run takes each command or each continued piece of
 * one, and Execute or Continue dispatches it. Handlers such as Coordinates, Arc, Bezier, Encoded
 * and Label map their numbers through the frame to sheet points, which go to MoveTo or LineTo.
 * LineTo clips each segment to the frame's window and passes what is left to Append. Append
 * converts to data units, limits points and memory, and creates one item per stroke, which
 * EndStroke flushes and finishes. After the first page that drew, nothing more is stored, and
 * Notes and FaultedCommands report the counts.
 */
#include "maltrec/import/hpgl_plotter.h"

#include "maltrec/import/hpgl_shapes.h"
#include "maltrec/import/import_group.h"
#include "maltrec/import/import_hpgl.h"
#include "maltrec/import/import_memory.h"
#include "spline/spline_item.h"
#include "vector/vector_article.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr unsigned kCorner = 0x200;
// Flags given to each stored point: stroke starts, line ends and curve ends get kCorner, and
// points inside a curve get kSmooth.
constexpr unsigned kSmooth = 0;
// A Bezier curve becomes its ends and six points between, as the curve item's spline has it;
// one that the window cuts becomes this many chords, clipped as lines.
constexpr int kCurveSamples = 7;
constexpr int kClippedCurveChords = 32;
// How far (plotter units) a point may lie outside the window and still count as inside:
// rounding of a point meant to lie on its edge.
constexpr double kWindowSlack = 1e-6;
// Clip parameters this close to 0 or 1 do not count as a cut, so a segment ending on the window
// edge is not reported as clipped.
constexpr double kClipParameterSlack = 1e-9;
// Points of a stroke handed to its item at a time.
constexpr size_t kPendingPoints = 4096;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Liang-Barsky: the part [t0, t1] of a + t (b - a) inside the box; false when none.
bool Clip(const CDpoint& a, const CDpoint& b, const CDpoint& low, const CDpoint& high, double& t0,
          double& t1) {
    // For each box edge, p tells how the segment moves against it and q how far a lies inside it.
    // A zero p is a segment parallel to that edge, which lies wholly outside when q is negative.
    t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - low.x, high.x - a.x, a.y - low.y, high.y - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return false;
            continue;
        }
        const double r = q[i] / p[i];
        // Entering edges (p < 0) raise t0 and leaving edges lower t1. For example, a=(-5,5),
        // b=(5,5) in a 0..10 box gives r=0.5 on the left edge, so t0=0.5, while the right edge's
        // r=1.5 leaves t1=1.
        if (p[i] < 0) {
            if (r > t1)
                return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0)
                return false;
            t1 = std::min(t1, r);
        }
    }
    return true;
}

} // namespace

CHpglPlotter::CHpglPlotter(CImportGroup& group, double resolution)
    : m_group(group), m_dResolution(resolution), m_nPrevious(CImportHPGL::kNoCommand) {}

CHpglPlotter::~CHpglPlotter() = default;

void CHpglPlotter::Run(std::string_view command, int code, bool continued, bool more) {
    // Errors raised during this call are charged to a single mnemonic in m_Faults.
    const int before = m_nErrors;
    // A continued piece is charged to the command it continues.
    const char* mnemonic = m_continuing;
    if (continued) {
        // Pieces are dropped when the command they follow set no continuation, for example because
        // it ended.
        if (m_nContinuing)
            Continue(command, more);
    } else {
        m_nContinuing = 0;
        // A new command drops any numbers carried over from a cut piece of the one before.
        m_carry.clear();
        // Without a command code the recorded mnemonic stays that of the command before.
        if (code != CImportHPGL::kNoCommand)
            m_previous[0] = command[0], m_previous[1] = command[1];
        // Numbers running on belong to the command before.
        mnemonic = m_previous;
        const int ran = Execute(command, code, more);
        // Execute can return the previous move's code when bare numbers run on, so that code is
        // what later pieces continue.
        if (more) {
            m_nContinuing = ran;
            m_continuing[0] = m_previous[0], m_continuing[1] = m_previous[1];
        }
        m_nPrevious = ran;
    }
    // The last piece ends the continuation, so any stray continued piece after it is ignored.
    if (!more)
        m_nContinuing = 0;
    if (m_nErrors > before)
        ++m_Faults[mnemonic[0] ? mnemonic : "?"];
}

void CHpglPlotter::Continue(std::string_view params, bool more) {
    switch (m_nContinuing) {
    case CImportHPGL::kPA:
    case CImportHPGL::kPR:
    case CImportHPGL::kPU:
    case CImportHPGL::kPD:
        Coordinates(params, more);
        break;
    case CImportHPGL::kBZ:
    case CImportHPGL::kBR:
        if (!SkipsShape(m_nContinuing)) {
            // Carrying numbers over makes up whole six-number curves across the boundaries between
            // pieces.
            NumbersCarried(params, 6, more);
            Bezier(m_values, m_nContinuing == CImportHPGL::kBR, more);
        }
        break;
    case CImportHPGL::kPE:
        Encoded(params, more);
        break;
    case CImportHPGL::kLB:
        // Later pieces of a label go on from where the text left the pen; they do not restart the
        // carriage-return point.
        Label(params, false);
        break;
    default:
        // The rest of a command that takes its numbers from the start.
        break;
    }
}

void CHpglPlotter::Finish() {
    EndStroke();
    // A page after the first that drew counts as left out even without a closing PG.
    if (m_bPastFirstPage && m_bPageDrew)
        ++m_nPagesLeftOut;
}

void CHpglPlotter::Numbers(std::string_view params, std::vector<double>& out) {
    // The output is replaced, not appended to, and parse errors add to the error count.
    out.clear();
    m_nErrors += CImportHPGL::BuildPointArray(params, out);
}

void CHpglPlotter::NumbersCarried(std::string_view params, size_t group, bool more) {
    // Numbers held back from the previous piece come first. While more pieces follow, a tail
    // shorter than group is kept for the next piece: with group 2, pieces giving 1,2,3 and then 4
    // yield (1,2) and then (3,4).
    m_values.swap(m_carry);
    m_carry.clear();
    m_nErrors += CImportHPGL::BuildPointArray(params, m_values);
    if (more) {
        const size_t left = m_values.size() % group;
        m_carry.assign(m_values.end() - long(left), m_values.end());
        m_values.resize(m_values.size() - left);
    }
}

CLpoint CHpglPlotter::ToData(const CDpoint& sheet) {
    return CLpoint(CImportHPGL::ConvertPoint(sheet.x, m_dResolution, &m_nErrors),
                   CImportHPGL::ConvertPoint(sheet.y, m_dResolution, &m_nErrors));
}

// Strokes ---------------------------------------------------------------------------------------

void CHpglPlotter::StartStroke(const CDpoint& at) {
    // Any open stroke ends first. The item itself is made only when a distinct point is appended,
    // so a lone move makes nothing.
    EndStroke();
    m_bStroke = true;
    m_start = m_last = ToData(at);
}

void CHpglPlotter::Append(const CDpoint& sheet, unsigned flags) {
    const CLpoint d = ToData(sheet);
    // A point that lands on the last one in data units is dropped, so it adds nothing and does not
    // mark the page as drawn.
    if (d == m_last)
        return;
    m_bPageDrew = true;
    ++m_nAppended;
    m_last = d;
    // Past the first page or out of memory, points are still counted and tracked through m_last
    // but not stored.
    if (m_bPastFirstPage || m_bOutOfMemory)
        return;
    // The 2 allows for the stroke's start point, which is stored along with its first appended
    // point.
    if (m_nStored + 2 > kMaxStoredPoints) {
        m_bTooMany = true;
        return;
    }
    // A stroke's own cost is added only with the point that creates its item. Memory is asked for
    // in kMemoryStep blocks whenever the estimate reaches the next check.
    m_nEstimatedBytes += kBytesPerStoredPoint + (m_pItem ? 0 : kBytesPerStroke);
    if (m_nEstimatedBytes >= m_nNextMemoryCheck) {
        m_nNextMemoryCheck = m_nEstimatedBytes + kMemoryStep;
        if (!FnImportMemoryAllows(kMemoryStep)) {
            m_bOutOfMemory = true;
            // The open stroke is finished with what it holds, and every later point is dropped.
            EndStroke();
            return;
        }
    }
    if (!m_pItem) {
        CVectorArticle* article = nullptr;
        m_pItem = m_group.NewPenArticle(m_nPen, &article);
        // The first article made is kept so that DiscardMade can walk it and its right siblings.
        if (!m_pFirstMade)
            m_pFirstMade = article;
        m_pending.push_back(CSb(kCorner, m_start));
        ++m_nStored;
    }
    m_pending.push_back(CSb(flags, d));
    ++m_nStored;
    // Points go to the item in batches of kPendingPoints instead of one at a time.
    if (m_pending.size() >= kPendingPoints)
        CImportHPGL::AddHPGLPoints(m_pending, m_pItem);
}

void CHpglPlotter::DiscardMade() {
    EndStroke();
    std::vector<CArticle*> made;
    // Every article from the first one made onward, following right siblings, is collected for
    // deletion.
    for (CTree* t = m_pFirstMade; t; t = t->GetRsibling())
        made.push_back(static_cast<CArticle*>(t));
    // The newest first: the group finds each at the end of its list.
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        m_group.DeleteArticle(*it);
    m_pFirstMade = nullptr;
    // The stored-point count starts afresh, so the point limit no longer counts what was
    // discarded.
    m_nStored = 0;
}

void CHpglPlotter::EndStroke() {
    if (m_pItem) {
        CImportHPGL::AddHPGLPoints(m_pending, m_pItem);
        // A plot is millions of points in strokes of tens: none keeps room to grow.
        m_pItem->Vect()->FreeExtra();
        CImportGroup::FinishItem(m_pItem);
    }
    m_pItem = nullptr;
    m_bStroke = false;
}

void CHpglPlotter::MoveTo(const CDpoint& to) {
    // Moves and lines both count against kMaxMoves. Once it is passed, m_bTooMany makes SkipsShape
    // drop later shapes, and Notes reports it.
    m_bTooMany = m_bTooMany || ++m_nMoves > kMaxMoves;
    EndStroke();
    m_at = to;
    // After PM1 this move gives the point that the next subpolygon closes back to.
    if (m_bPolygonStartNext) {
        m_bPolygonStartNext = false;
        m_polygonStart = to;
    }
}

void CHpglPlotter::LineTo(const CDpoint& to) {
    if (m_bPolygonStartNext) {
        // After PM1 the next point starts the next subpolygon: the pen goes there up.
        MoveTo(to);
        return;
    }
    m_bTooMany = m_bTooMany || ++m_nMoves > kMaxMoves;
    // A subpolygon counts as drawn once a pen-down line is tried, even if the window cuts all of
    // it.
    m_bPolygonDrew = m_bPolygonDrew || m_bPolygon;
    const CDpoint from = m_at;
    m_at = to;
    if (!m_frame.HasWindow()) {
        if (!m_bStroke)
            StartStroke(from);
        Append(to, kCorner);
        return;
    }
    const CDpoint slack(kWindowSlack, kWindowSlack);
    double t0, t1;
    if (!Clip(from, to, m_frame.WindowLow() - slack, m_frame.WindowHigh() + slack, t0, t1)) {
        // A zero-length step outside the window is a single point, not a clipped line.
        if (from != to)
            Clipped();
        EndStroke();
        return;
    }
    const CDpoint d = to - from;
    // A segment entering from outside starts a new stroke at its entry point, while one starting
    // inside continues the open stroke. For example, (-5,5) to (5,5) in a 0..10 window starts at
    // (0,5).
    if (t0 > 0 || !m_bStroke)
        StartStroke(t0 > 0 ? from + d * t0 : from);
    Append(t1 < 1 ? from + d * t1 : to, kCorner);
    // Leaving the window ends the stroke, so the next entry starts a separate stroke.
    if (t1 < 1)
        EndStroke();
    if (t0 > kClipParameterSlack || t1 < 1 - kClipParameterSlack)
        Clipped();
}

void CHpglPlotter::Clipped() {
    if (m_bPastFirstPage)
        return;
    ++m_nClipped;
    // The frame tells which limit was in force: an input window set by IW, a page set by PS, or
    // both.
    m_bClippedByWindow = m_bClippedByWindow || m_frame.HasInputWindow();
    m_bClippedByPage = m_bClippedByPage || m_frame.HasPage();
}

void CHpglPlotter::Follow(const std::vector<CDpoint>& user) {
    for (const CDpoint& p : user) {
        const CDpoint sheet = m_frame.ToSheet(p);
        // Each point follows the current pen state, so with the pen up an arc only moves the pen
        // to its end.
        if (m_bPenDown)
            LineTo(sheet);
        else
            MoveTo(sheet);
    }
}

void CHpglPlotter::Shape(const std::vector<CDpoint>& user) {
    if (user.size() < 2)
        return;
    // The same outline again, with nothing between, is the edge of a fill already drawn.
    m_shape.clear();
    for (const CDpoint& p : user)
        m_shape.push_back(ToData(m_frame.ToSheet(p)));
    // Outlines are compared in data units and only when no point was appended since the last
    // shape, so a shape repeated back to back is drawn once.
    if (m_nAppendedAtShape == m_nAppended && m_shape == m_lastShape)
        return;
    // A closed shape leaves the pen where it stood before the outline was traced.
    const CDpoint at = m_at;
    MoveTo(m_frame.ToSheet(user.front()));
    for (size_t i = 1; i < user.size(); ++i)
        LineTo(m_frame.ToSheet(user[i]));
    EndStroke();
    m_at = at;
    m_lastShape.swap(m_shape);
    m_nAppendedAtShape = m_nAppended;
}

double CHpglPlotter::Chord(double given, double radius) const {
    // CT's choice, set in Execute, and the radius go to ChordDegrees together with the given
    // value.
    return hpgl::ChordDegrees(given, m_bChordByDeviation, radius);
}

// Commands --------------------------------------------------------------------------------------

void CHpglPlotter::NotDrawn(const char* mnemonic) {
    if (!m_bPastFirstPage)
        ++m_NotDrawn[mnemonic];
}

void CHpglPlotter::Coordinates(std::string_view params, bool more) {
    NumbersCarried(params, 2, more);
    const std::vector<double>& v = m_values;
    // A continued piece can hold only numbers carried back, leaving nothing to draw yet.
    if (v.empty())
        return;
    if (v.size() % 2) {
        // The last x alone gets y 0; counted where it was read and where it was used.
        m_values.push_back(0);
        m_nErrors += 2;
    }
    // In symbol mode each point plots a symbol that is not imported; only first-page points are
    // counted.
    if (m_bSymbols && !m_bPastFirstPage)
        m_nSymbols += long(v.size() / 2);
    for (size_t i = 0; i + 1 < v.size(); i += 2) {
        const CDpoint p(v[i], v[i + 1]);
        // Relative points step from wherever the previous point, even one in this same command,
        // left the pen.
        const CDpoint to = m_bAbsolute ? m_frame.ToSheet(p) : m_at + m_frame.StepToSheet(p);
        if (m_bPenDown)
            LineTo(to);
        else
            MoveTo(to);
    }
}

void CHpglPlotter::Arc(const std::vector<double>& v, bool relative) {
    if (v.size() < 3) {
        NotDrawn(relative ? "AR" : "AA");
        return;
    }
    const CDpoint pen = m_frame.ToUser(m_at);
    // AR gives the centre relative to the pen in user units, and the radius is the pen's distance
    // from that centre.
    const CDpoint centre = relative ? pen + CDpoint(v[0], v[1]) : CDpoint(v[0], v[1]);
    const double radius = std::hypot(pen.x - centre.x, pen.y - centre.y);
    m_points.clear();
    CImportHPGL::BuildArcPointArray(centre, pen, v[2], Chord(v.size() >= 4 ? v[3] : 0, radius),
                                    m_points);
    Follow(m_points);
}

void CHpglPlotter::ArcThrough(const std::vector<double>& v, bool relative) {
    if (v.size() < 4) {
        NotDrawn(relative ? "RT" : "AT");
        return;
    }
    const CDpoint pen = m_frame.ToUser(m_at);
    // RT measures both the through point and the end point from the pen.
    const CDpoint offset = relative ? pen : CDpoint(0, 0);
    const CDpoint through = offset + CDpoint(v[0], v[1]), end = offset + CDpoint(v[2], v[3]);
    CDpoint centre;
    double sweep = 0;
    m_points.clear();
    if (hpgl::ArcThrough(pen, through, end, centre, sweep)) {
        const double radius = std::hypot(pen.x - centre.x, pen.y - centre.y);
        CImportHPGL::BuildArcPointArray(centre, pen, sweep, Chord(v.size() >= 5 ? v[4] : 0, radius),
                                        m_points);
    } else {
        m_points.push_back(end); // on one line: a plotter draws the line
    }
    Follow(m_points);
}

void CHpglPlotter::Circle(const std::vector<double>& v) {
    if (v.empty()) {
        NotDrawn("CI");
        return;
    }
    const CDpoint centre = m_frame.ToUser(m_at);
    m_points.clear();
    // The chord uses the magnitude of the radius, while the signed radius goes to CirclePoints as
    // given.
    hpgl::CirclePoints(centre, v[0], Chord(v.size() >= 2 ? v[1] : 0, std::fabs(v[0])), m_points);
    Shape(m_points);
}

void CHpglPlotter::Rectangle(const std::vector<double>& v, bool relative, const char* mnemonic) {
    if (v.size() < 2) {
        NotDrawn(mnemonic);
        return;
    }
    const CDpoint pen = m_frame.ToUser(m_at);
    // The pen is one corner, and the numbers give the opposite corner, absolute or relative to the
    // pen.
    const CDpoint corner = relative ? pen + CDpoint(v[0], v[1]) : CDpoint(v[0], v[1]);
    m_points.clear();
    hpgl::RectanglePoints(pen, corner, m_points);
    Shape(m_points);
}

void CHpglPlotter::Wedge(const std::vector<double>& v, const char* mnemonic) {
    if (v.size() < 3) {
        NotDrawn(mnemonic);
        return;
    }
    m_points.clear();
    hpgl::WedgePoints(m_frame.ToUser(m_at), v[0], v[1], v[2],
                      Chord(v.size() >= 4 ? v[3] : 0, std::fabs(v[0])), m_points);
    Shape(m_points);
}

void CHpglPlotter::Bezier(const std::vector<double>& v, bool relative, bool more) {
    if (v.size() < 6) {
        // A whole command without a curve is not drawn; the last part of a long one holds
        // the values of a curve cut short.
        if (!more && !m_nContinuing)
            NotDrawn(relative ? "BR" : "BZ");
        else if (!more && !v.empty())
            ++m_nErrors;
        return;
    }
    // When the count is not a multiple of six, the trailing numbers are unused and count as one
    // error.
    if (v.size() % 6)
        ++m_nErrors;
    // Affine maps keep Bezier curves: the control points go onto the sheet as they are.
    for (size_t i = 0; i + 5 < v.size(); i += 6) {
        // Each curve starts where the previous one ended, since every path through the loop moves
        // m_at to its end.
        const CDpoint p0 = m_at;
        CDpoint c[3];
        for (int k = 0; k < 3; ++k) {
            const CDpoint p(v[i + 2 * k], v[i + 2 * k + 1]);
            // All three relative points are measured from the curve's start p0, not from each
            // other.
            c[k] = relative ? p0 + m_frame.StepToSheet(p) : m_frame.ToSheet(p);
        }
        // With the pen up, or as the first point of a subpolygon, the curve is a move.
        if (!m_bPenDown || m_bPolygonStartNext) {
            MoveTo(c[2]);
            continue;
        }
        m_bPolygonDrew = m_bPolygonDrew || m_bPolygon;
        // The curve keeps its smooth points only if all four points lie in the window. A Bezier
        // curve stays within the hull of its points, so it then cannot leave the box.
        bool inside = !m_frame.HasWindow();
        if (!inside) {
            const CDpoint lo = m_frame.WindowLow(), hi = m_frame.WindowHigh();
            inside = true;
            for (const CDpoint& p : {p0, c[0], c[1], c[2]})
                inside = inside && p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
        }
        m_points.clear();
        if (inside) {
            // Inside the window the curve keeps its smooth points.
            hpgl::BezierPoints(p0, c[0], c[1], c[2], kCurveSamples, m_points);
            if (!m_bStroke)
                StartStroke(p0);
            for (size_t k = 0; k < m_points.size(); ++k)
                Append(m_points[k], k + 1 == m_points.size() ? kCorner : kSmooth);
            m_at = c[2];
        } else {
            hpgl::BezierPoints(p0, c[0], c[1], c[2], kClippedCurveChords, m_points);
            for (const CDpoint& p : m_points)
                LineTo(p);
        }
    }
}

void CHpglPlotter::Encoded(std::string_view data, bool more) {
    std::vector<hpgl::EncodedStep> steps;
    // The decoder keeps its state across pieces, and Finish is called only with the last piece.
    m_nErrors += m_decoder.Feed(data, steps);
    if (!more)
        m_nErrors += m_decoder.Finish();
    for (const hpgl::EncodedStep& s : steps) {
        if (s.kind == hpgl::EncodedStep::kPen) {
            // A pen change ends the stroke, so the new pen starts its own article.
            EndStroke();
            m_nPen = CImportGroup::ClampPen(s.pen);
            continue;
        }
        const CDpoint to =
            s.absolute ? m_frame.ToSheet(s.point) : m_at + m_frame.StepToSheet(s.point);
        // Each step sets the pen state, and that state lasts after PE ends.
        m_bPenDown = s.kind == hpgl::EncodedStep::kDraw;
        if (m_bPenDown)
            LineTo(to);
        else
            MoveTo(to);
    }
}

void CHpglPlotter::Label(std::string_view text, bool first) {
    if (first) {
        EndStroke();
        m_label.Start(m_at);
        // A label that spans several pieces is counted once.
        m_bLabelCounted = false;
    }
    if (!m_bLabelCounted && !m_bPastFirstPage &&
        text.find_first_not_of(" \x03") != std::string_view::npos) {
        ++m_nLabels;
        m_bLabelCounted = true;
    }
    m_at = m_label.Write(text, m_at, m_frame);
}

void CHpglPlotter::Polygon(const std::vector<double>& v) {
    // A number of 1 or more closes a subpolygon; PM0 or PM with no number opens polygon mode at
    // the pen.
    if (!v.empty() && v.front() >= 1) {
        // Closing a subpolygon draws its last side when the pen is down: from where the pen
        // is, not from where a window let the stroke in.
        if (m_bPolygon && m_bPenDown && m_bPolygonDrew && !m_bPolygonStartNext &&
            m_at != m_polygonStart)
            LineTo(m_polygonStart);
        EndStroke();
        m_bPolygonDrew = false;
        // PM1 in polygon mode readies the next subpolygon, while PM2, or a close outside polygon
        // mode, leaves polygon mode.
        m_bPolygonStartNext = m_bPolygon && v.front() < 2;
        m_bPolygon = m_bPolygonStartNext;
        return;
    }
    EndStroke();
    m_bPolygon = true;
    m_bPolygonDrew = false;
    m_bPolygonStartNext = false;
    m_polygonStart = m_at;
}

void CHpglPlotter::Page() {
    EndStroke();
    if (!m_bPageDrew)
        return; // an empty page is no page
    // The page that closes counts as left out only when an earlier page already drew; the first
    // page that drew is kept.
    if (m_bPastFirstPage)
        ++m_nPagesLeftOut;
    m_bPastFirstPage = true;
    m_bPageDrew = false;
}

bool CHpglPlotter::SkipsShape(int code) {
    bool closed = false;
    switch (code) {
    case CImportHPGL::kCI:
    case CImportHPGL::kEA:
    case CImportHPGL::kER:
    case CImportHPGL::kRA:
    case CImportHPGL::kRR:
    case CImportHPGL::kEW:
    case CImportHPGL::kWG:
        closed = true;
        break;
    case CImportHPGL::kAA:
    case CImportHPGL::kAR:
    case CImportHPGL::kAT:
    case CImportHPGL::kRT:
    case CImportHPGL::kBZ:
    case CImportHPGL::kBR:
        break;
    default:
        return false;
    }
    // After the first page a shape only tells that its page draws.
    if (m_bPastFirstPage && (closed || m_bPenDown))
        m_bPageDrew = true;
    // Commands that are not shapes always return false here; shapes are skipped past the first
    // page or after too many moves.
    return m_bPastFirstPage || m_bTooMany;
}

int CHpglPlotter::Execute(std::string_view command, int code, bool more) {
    // Parameters start after the two-letter mnemonic, and a shorter command leaves them empty.
    const std::string_view params = command.substr(std::min<size_t>(2, command.size()));
    if (SkipsShape(code))
        return code;
    switch (code) {
    case CImportHPGL::kIN:
        // IN resets the frame, the label settings and the modes, but keeps the pen number, the
        // page state and the counts.
        EndStroke();
        m_frame.Reset();
        m_label.Reset();
        m_bPenDown = false;
        m_bAbsolute = true;
        m_bPolygon = m_bPolygonStartNext = false;
        m_bChordByDeviation = false;
        m_bSymbols = false;
        break;
    case CImportHPGL::kPS:
        Numbers(params, m_values);
        EndStroke();
        if (!m_frame.SetPage(m_values))
            ++m_nErrors;
        break;
    case CImportHPGL::kIP:
        Numbers(params, m_values);
        if (!m_frame.SetP1P2(m_values))
            ++m_nErrors;
        break;
    case CImportHPGL::kSC:
        Numbers(params, m_values);
        if (!m_frame.SetScale(m_values))
            ++m_nErrors;
        break;
    case CImportHPGL::kIW:
        Numbers(params, m_values);
        EndStroke();
        if (!m_frame.SetWindow(m_values))
            ++m_nErrors;
        break;
    case CImportHPGL::kRO:
        Numbers(params, m_values);
        m_frame.SetRotation(m_values.empty() ? 0 : m_values.front());
        break;
    case CImportHPGL::kSP:
        Numbers(params, m_values);
        m_nPen = CImportGroup::ClampPen(
            m_values.empty() ? 0 : int64_t(std::clamp(m_values.front(), -1e9, 1e9)));
        EndStroke();
        break;
    case CImportHPGL::kPA:
    case CImportHPGL::kPR:
        m_bAbsolute = code == CImportHPGL::kPA;
        Coordinates(params, more);
        break;
    case CImportHPGL::kPU:
        // PU ends the stroke before its points are read, even when it has none.
        m_bPenDown = false;
        EndStroke();
        Coordinates(params, more);
        break;
    case CImportHPGL::kPD:
        m_bPenDown = true;
        Coordinates(params, more);
        break;
    case CImportHPGL::kAA:
    case CImportHPGL::kAR:
        Numbers(params, m_values);
        Arc(m_values, code == CImportHPGL::kAR);
        break;
    case CImportHPGL::kAT:
    case CImportHPGL::kRT:
        Numbers(params, m_values);
        ArcThrough(m_values, code == CImportHPGL::kRT);
        break;
    case CImportHPGL::kCI:
        Numbers(params, m_values);
        Circle(m_values);
        break;
    case CImportHPGL::kEA:
    case CImportHPGL::kER:
    case CImportHPGL::kRA:
    case CImportHPGL::kRR:
        Numbers(params, m_values);
        Rectangle(m_values, code == CImportHPGL::kER || code == CImportHPGL::kRR,
                  code == CImportHPGL::kEA   ? "EA"
                  : code == CImportHPGL::kER ? "ER"
                  : code == CImportHPGL::kRA ? "RA"
                                             : "RR");
        break;
    case CImportHPGL::kEW:
    case CImportHPGL::kWG:
        Numbers(params, m_values);
        Wedge(m_values, code == CImportHPGL::kEW ? "EW" : "WG");
        break;
    case CImportHPGL::kBZ:
    case CImportHPGL::kBR:
        m_carry.clear();
        NumbersCarried(params, 6, more);
        Bezier(m_values, code == CImportHPGL::kBR, more);
        break;
    case CImportHPGL::kPE:
        // Each PE starts the decoder afresh, while continued pieces keep its state.
        m_decoder.Reset();
        Encoded(params, more);
        break;
    case CImportHPGL::kCT:
        Numbers(params, m_values);
        // Only CT1 selects deviation; CT0, CT with no number or any other value selects the other
        // way.
        m_bChordByDeviation = !m_values.empty() && m_values.front() == 1;
        break;
    case CImportHPGL::kPM:
        Numbers(params, m_values);
        Polygon(m_values);
        break;
    case CImportHPGL::kLB:
        Label(params, true);
        break;
    case CImportHPGL::kBL:
        // Kept for later, not written: the pen stays.
        if (!m_bPastFirstPage && params.find_first_not_of(" \x03") != std::string_view::npos)
            ++m_nLabels;
        break;
    case CImportHPGL::kCP:
        Numbers(params, m_values);
        // CP only moves the pen up, ending any stroke, and draws nothing.
        MoveTo(m_label.Move(m_values, m_at, m_frame));
        break;
    case CImportHPGL::kSI:
    case CImportHPGL::kSR:
        Numbers(params, m_values);
        m_label.SetSize(m_values, code == CImportHPGL::kSR);
        break;
    case CImportHPGL::kDI:
    case CImportHPGL::kDR:
        Numbers(params, m_values);
        m_label.SetDirection(m_values, code == CImportHPGL::kDR);
        break;
    case CImportHPGL::kES:
        Numbers(params, m_values);
        m_label.SetExtraSpace(m_values);
        break;
    case CImportHPGL::kSM:
        // SM followed by a character turns symbol mode on, while SM alone, or followed by a
        // semicolon or a blank, turns it off.
        m_bSymbols = !params.empty() && params.front() != ';' && !IsBlank(params.front());
        break;
    case CImportHPGL::kUC:
        NotDrawn("UC");
        break;
    case CImportHPGL::kPG:
        Page();
        break;
    default:
        // Numbers that run on after a move belong to it; a command with a mnemonic of its own
        // (PM, EP, FP, IN ...) never does.
        if ((m_nPrevious == CImportHPGL::kPU || m_nPrevious == CImportHPGL::kPD ||
             m_nPrevious == CImportHPGL::kPA || m_nPrevious == CImportHPGL::kPR) &&
            CImportHPGL::IsContinuation(command)) {
            Coordinates(command, more);
            // The move's code is returned, so later pieces and later run-on numbers still belong
            // to it.
            return m_nPrevious;
        }
        break;
    }
    return code;
}

CString CHpglPlotter::FaultedCommands() const {
    CString text, one;
    // Each entry is written as a count, then its mnemonic, joined with commas, as in "2 PD, 1 ?".
    for (const auto& [mnemonic, count] : m_Faults) {
        one.Format(L"%s%d %s", text.IsEmpty() ? L"" : L", ", count,
                   CString(mnemonic.c_str()).GetString());
        text += one;
    }
    return text;
}

CString CHpglPlotter::Notes() const {
    CString notes, line;
    if (m_nPagesLeftOut > 0) {
        line.Format(L"Only the first page was imported: %d more page%s of the file %s left out.",
                    m_nPagesLeftOut, m_nPagesLeftOut == 1 ? L"" : L"s",
                    m_nPagesLeftOut == 1 ? L"was" : L"were");
        notes += line + L"\n";
    }
    if (m_nLabels > 0) {
        line.Format(L"%d text label%s (LB) %s left out: text is not imported.", m_nLabels,
                    m_nLabels == 1 ? L"" : L"s", m_nLabels == 1 ? L"was" : L"were");
        notes += line + L"\n";
    }
    if (m_nSymbols > 0) {
        line.Format(L"%lld plotted symbol%s (SM) %s left out.", m_nSymbols,
                    m_nSymbols == 1 ? L"" : L"s", m_nSymbols == 1 ? L"was" : L"were");
        notes += line + L"\n";
    }
    for (const auto& [mnemonic, count] : m_NotDrawn) {
        line.Format(L"%d %s command%s could not be drawn: %s.", count,
                    CString(mnemonic.c_str()).GetString(), count == 1 ? L"" : L"s",
                    mnemonic == "UC" ? L"user-defined characters are not imported"
                                     : L"too few numbers");
        notes += line + L"\n";
    }
    if (m_bTooMany) {
        line.Format(L"The drawing holds more than %lld points: the rest was left out.",
                    kMaxStoredPoints);
        notes += line + L"\n";
    }
    if (m_nClipped > 0) {
        // The page alone is named only when the page cut and no input window did.
        const wchar_t* limits = m_bClippedByWindow && m_bClippedByPage
                                    ? L"the input window (IW) and the page (PS)"
                                : m_bClippedByPage ? L"the page (PS)"
                                                   : L"the input window (IW)";
        line.Format(L"Parts outside %s were left out, as a plotter draws nothing there.", limits);
        notes += line + L"\n";
    }
    // Each note ends with a newline; the last one is trimmed, so the result is empty when nothing
    // was left out.
    notes.TrimRight(L"\n");
    return notes;
}
