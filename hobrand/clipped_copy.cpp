#include "hobrand/clipped_copy.h"

#include "felgrin/output_dc.h"
#include "pivora/article.h"
#include "pivora/jox_dc.h"
#include "pivora/plane_geometry.h"
#include "spline/spline_item.h"
#include "vector/vector_article.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Curves become lines this long at most, and no fewer or more pieces than these.
constexpr double kPieceLength = 500.0;
constexpr int kFewestPieces = 4;
constexpr int kMostPieces = 256;

// A drawing context that keeps the lines drawn on it inside the clip, as runs of points, drawn
// in the cutter output's own mode so that paths draw as they are cut.
class CClipRecorder : public CJoxDC {
public:
    explicit CClipRecorder(const CWindow& clip) : m_clip(clip) {
        CreateCompatibleDC(nullptr);
        m_bPrinting = TRUE;
        SetMapMode(OUTPUT_DC_MAP_MODE);
        SetDrawMode(OUTPUT_DC_DRAW_MODE);
    }

    std::vector<std::vector<CLpoint>> m_runs;

    CPoint MoveTo(int x, int y) override {
        const CPoint previous(m_at.x, m_at.y);
        m_at = CLpoint(x, y);
        return previous;
    }
    CPoint MoveTo(POINT p) override { return MoveTo(p.x, p.y); }
    int LineTo(int x, int y) override {
        CLpoint a = m_at, b(x, y);
        m_at = b;
        if (!FnClipLine(a, b, &m_clip))
            return 1;
        if (m_runs.empty() || m_runs.back().back() != a)
            m_runs.push_back({a});
        m_runs.back().push_back(b);
        return 1;
    }
    int LineTo(POINT p) override { return LineTo(p.x, p.y); }
    BOOL Polyline(POINT* pts, int count) override {
        if (!pts || count <= 0)
            return 1;
        MoveTo(pts[0].x, pts[0].y);
        for (int i = 1; i < count; ++i)
            LineTo(pts[i].x, pts[i].y);
        return 1;
    }
    BOOL PolyBezier(const POINT* pts, int count) override {
        if (!pts || count <= 0)
            return 1;
        MoveTo(pts[0].x, pts[0].y);
        return PolyBezierTo(pts + 1, count - 1);
    }
    BOOL PolyBezierTo(const POINT* pts, int count) override {
        if (!pts)
            return 1;
        for (int i = 0; i + 3 <= count; i += 3)
            Bezier(pts + i);
        return 1;
    }
    int GetDrawCount() override { return 1; }
    BOOL AbortPath() override { return 1; }
    BOOL BeginPath() override { return 1; }
    BOOL EndPath() override { return 1; }
    BOOL FillPath() override { return 1; }
    BOOL StrokeAndFillPath() override { return 1; }
    BOOL StrokePath() override { return 1; }
    CPen* SelectObject(CPen*) override { return nullptr; }
    using CJoxDC::SelectObject;

private:
    // One cubic from the current point, in pieces by the length of its control polygon.
    void Bezier(const POINT* pts) {
        const double x[4] = {double(m_at.x), double(pts[0].x), double(pts[1].x), double(pts[2].x)};
        const double y[4] = {double(m_at.y), double(pts[0].y), double(pts[1].y), double(pts[2].y)};
        double length = 0;
        for (int i = 0; i < 3; ++i)
            length += std::hypot(x[i + 1] - x[i], y[i + 1] - y[i]);
        const int n = std::clamp(int(length / kPieceLength), kFewestPieces, kMostPieces);
        for (int j = 1; j <= n; ++j) {
            const double t = double(j) / n, u = 1 - t;
            const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
            LineTo(int(std::lround(a * x[0] + b * x[1] + c * x[2] + d * x[3])),
                   int(std::lround(a * y[0] + b * y[1] + c * y[2] + d * y[3])));
        }
    }

    CWindow m_clip;
    CLpoint m_at{0, 0};
};

} // namespace

CArticle* FnClippedCopy(CArticle* copy, const CWindow& clip) {
    if (!copy)
        return nullptr;
    CClipRecorder recorder(clip);
    copy->OnDraw(nullptr, &recorder);
    if (recorder.m_runs.empty())
        return nullptr;
    auto* cut = new CArticle;
    for (const std::vector<CLpoint>& run : recorder.m_runs) {
        auto* item = new CSplineItem;
        for (const CLpoint& p : run)
            item->Vect(CSb(CSplineItem::kBreak, p));
        item->MakeCurves();
        auto* path = new CVectorArticle;
        path->Item(item);
        cut->AddChild(path);
        path->InvExtents(1);
    }
    cut->InvExtents(1);
    return cut;
}
