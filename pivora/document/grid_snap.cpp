// Hit tests of the guides and snapping to guides, origin and middle lines and the grids.
#include "pivora/grid.h"
#include "pivora/jox_client_dc.h"
#include "pivora/jox_page.h"
#include "pivora/jox_view.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr double kRadiansPerDegree = 0.017453292;
constexpr double kTwoPi = 6.283185307;
constexpr double kHalfPi = 1.570796327;

// Reads the Alt key at the moment of the call, not from a message.
bool AltDown() {
    return GetAsyncKeyState(VK_MENU) != 0;
}

// Differences of two 32-bit values are taken in 64 bits, where the sign flip cannot overflow.
int64_t Abs(int64_t v) {
    return v < 0 ? -v : v;
}

// Moves p to node on both axes together, or each axis by itself, as the snap field says
// (altTogether: a field of 0 inverted by Alt snaps both together).
int SnapTo(CJoxView* view, CLpoint& p, const CLpoint& node, LONG mode, bool altTogether) {
    // A point already at the node counts as no snap, so the caller goes on to the next kind of
    // snap.
    if (node.x == p.x && node.y == p.y)
        return 0;
    CPoint dp(p.x, p.y), dn(node.x, node.y);
    // Without a view the device points keep the logical values, so both tolerances are tested on
    // data units.
    if (view) {
        CJoxClientDC dc(view, eClientDocument);
        view->OnPrepareDC(&dc, nullptr);
        dc.LPtoDP(dp);
        dc.LPtoDP(dn);
    }
    const int64_t tolPix = CGrid::GetSnapTolPix(), tolData = CGrid::GetSnapTolData();
    const bool pixX = Abs(int64_t(dp.x) - dn.x) < tolPix, pixY = Abs(int64_t(dp.y) - dn.y) < tolPix;
    const bool dataX = Abs(int64_t(p.x) - node.x) < tolData;
    const bool dataY = Abs(int64_t(p.y) - node.y) < tolData;
    const CLpoint before = p;
    // In together mode both axes must be within the same tolerance, pixel or data, or nothing
    // moves. Otherwise each axis snaps on its own: with data tolerance 500, p (1200, 3000) and
    // node (1000, 4000), x moves to 1000 and y stays.
    if (mode == 1 || (mode == 0 && altTogether && AltDown())) {
        if ((pixX && pixY) || (dataX && dataY))
            p = node;
    } else {
        if (pixX || dataX)
            p.x = node.x;
        if (pixY || dataY)
            p.y = node.y;
    }
    // Returns 1 only if a coordinate changed.
    return p.x != before.x || p.y != before.y;
}

// Snaps each axis to target within the data tolerance, then within the pixel tolerance of
// the positions as they were.
int SnapToLines(CJoxDC* dc, CLpoint& p, const CLpoint& target) {
    // Both points are mapped before p changes, so the pixel test of y uses p's original device
    // position.
    CPoint dp(p.x, p.y), dt(target.x, target.y);
    dc->LPtoDP(dp);
    dc->LPtoDP(dt);
    const int64_t tolPix = CGrid::GetSnapTolPix(), tolData = CGrid::GetSnapTolData();
    int changed = 0;
    if (Abs(int64_t(p.x) - target.x) < tolData || Abs(int64_t(dp.x) - dt.x) < tolPix) {
        changed |= p.x != target.x;
        p.x = target.x;
    }
    if (Abs(int64_t(p.y) - target.y) < tolData || Abs(int64_t(dp.y) - dt.y) < tolPix) {
        changed |= p.y != target.y;
        p.y = target.y;
    }
    return changed;
}

} // namespace

// Alt inverts the snap flag: with snap set and Alt held, snapping is off, and with snap 0 and Alt
// held, it is on. Nothing is active unless it is shown.
bool CGrid::Active(LONG shown, LONG snap) {
    return shown && ((snap != 0) != AltDown());
}

int CGrid::HitGuides(CJoxDC* dc, CPoint p, int kind, int& index) {
    // Guides(kind) is dereferenced at once, so kind must be kVertical or kHorizontal.
    const CList<int, int>& list = *Guides(kind);
    CPoint dp = p;
    dc->LPtoDP(dp);
    const int64_t tolPix = GetSnapTolPix(), tolData = GetSnapTolData();
    const LONG target = kind == kVertical ? p.x : p.y;
    const LONG deviceTarget = kind == kVertical ? dp.x : dp.y;
    int i = 0;
    for (POSITION pos = list.GetHeadPosition(); pos; ++i) {
        const int g = list.GetNext(pos);
        CPoint dg(kind == kVertical ? g : 0, kind == kVertical ? 0 : g);
        dc->LPtoDP(dg);
        const LONG deviceG = kind == kVertical ? dg.x : dg.y;
        // A guide counts as a candidate when it is within the pixel tolerance on screen or within
        // the data tolerance in logical units.
        if (Abs(int64_t(deviceG) - deviceTarget) >= tolPix && Abs(int64_t(g) - target) >= tolData)
            continue;
        // From the first candidate on, the next guides win while they are strictly nearer.
        int best = i;
        // Example: guides 100, 140 and 120 in list order, target 130 and data tolerance 50. 100 is
        // the first candidate; 140 is nearer, so it wins; 120 is no nearer, so the walk stops and
        // index is 1.
        int64_t bestDistance = Abs(int64_t(g) - target);
        for (POSITION next = pos; next;) {
            const int h = list.GetNext(next);
            const int64_t d = Abs(int64_t(h) - target);
            if (d >= bestDistance)
                break;
            ++best;
            bestDistance = d;
        }
        index = best;
        return 1;
    }
    return 0;
}

int CGrid::HitTest(CJoxDC* dc, CPoint p, int& kind, int& index) {
    if (!showGuides || !dc)
        return 0;
    // A kind of -1 on entry skips the vertical guides; on success kind is set to the kind that was
    // hit.
    if (kind != -1 && HitGuides(dc, p, kVertical, index)) {
        kind = kVertical;
        return 1;
    }
    if (HitGuides(dc, p, kHorizontal, index)) {
        kind = kHorizontal;
        return 1;
    }
    return 0;
}

int CGrid::HitTest(CJoxView* view, CPoint p, int& kind, int& index) {
    if (!view || !view->Ruler() || !showGuides)
        return 0;
    CJoxClientDC dc(view, eClientDocument);
    view->OnPrepareDC(&dc, nullptr);
    // p arrives in client device units. The ruler band tests use p itself, and the guide tests use
    // its logical position.
    CPoint data = p;
    dc.DPtoLP(data);
    const CSize band = view->GetRulerSize();
    // Vertical guides are hit only while p is within the band's height, and horizontal ones only
    // while p is within its width.
    if (kind != -1 && p.y > 0 && p.y < band.cy && HitGuides(&dc, data, kVertical, index)) {
        kind = kVertical;
        return 1;
    }
    if (p.x > 0 && p.x < band.cx && HitGuides(&dc, data, kHorizontal, index)) {
        kind = kHorizontal;
        return 1;
    }
    return 0;
}

int CGrid::HitTestOrigin(CJoxDC* dc, CLpoint& p) {
    return dc ? SnapToLines(dc, p, CLpoint(0, 0)) : 0;
}

int CGrid::HitTestMiddle(CJoxDC* dc, CJoxView* view, CLpoint& p) {
    CJoxPage* page = view ? view->GetDocument() : nullptr;
    if (!dc || !page)
        return 0;
    return SnapToLines(dc, p, page->Extents().fnCentre());
}

int CGrid::SnapGuides(CJoxView* view, CLpoint& p) {
    if (!Active(showGuides, guideSnap) || !view)
        return 0;
    CJoxClientDC dc(view, eClientDocument);
    view->OnPrepareDC(&dc, nullptr);
    // Origin lines, middle lines and guides are tried in that order, and the first that moves p
    // wins. HitTestOrigin and HitTestMiddle return 0 when p already lies on the line, and the next
    // target is then tried.
    if (showOriginLines && HitTestOrigin(&dc, p))
        return 1;
    if (showMiddleLines && HitTestMiddle(&dc, view, p))
        return 1;
    // kind 0 lets HitTest try the vertical guides first.
    int kind = 0, index = 0;
    if (!HitTest(&dc, CPoint(p.x, p.y), kind, index))
        return 0;
    int pos = 0;
    GetGridLinePos(pos, kind, index);
    if (kind == kVertical) {
        p.x = pos;
        // After x is set from a vertical guide, kind -1 makes the second HitTest look only at
        // horizontal guides for y.
        kind = -1;
        if (HitTest(&dc, CPoint(p.x, p.y), kind, index) && GetGridLinePos(pos, kHorizontal, index))
            p.y = pos;
    } else {
        p.y = pos;
    }
    return 1;
}

int CGrid::SnapRectGrid(CJoxView* view, CLpoint& p) {
    if (!Active(showRect, rectSnap) || rectSpacingX <= 0 || rectSpacingY <= 0)
        return 0;
    // Rounds v to the nearest node origin + k·s, with halves going away from zero. Example: origin
    // 130 and s 100 give o 30; v 275 maps to 230 and v -75 maps to -70.
    auto nodeOf = [](int64_t v, int64_t origin, int64_t s) {
        const int64_t o = origin % s;
        const int64_t h = v < 0 ? -(s / 2) : s / 2;
        return o + ((v + h - o) / s) * s;
    };
    const int64_t nx = nodeOf(p.x, rectOriginX, rectSpacingX);
    const int64_t ny = nodeOf(p.y, rectOriginY, rectSpacingY);
    // A node beyond the LONG range is not snapped to.
    if (nx < INT32_MIN || nx > INT32_MAX || ny < INT32_MIN || ny > INT32_MAX)
        return 0;
    return SnapTo(view, p, CLpoint(LONG(nx), LONG(ny)), rectSnap, true);
}

int CGrid::SnapPolarGrid(CJoxView* view, CLpoint& p) {
    const double step = double(polarAngleStep) * kRadiansPerDegree;
    if (!Active(showPolar, polarSnap) || polarRadiusStep <= 0 || !(step > 0) ||
        !std::isfinite(step))
        return 0;
    const double dx = double(p.x) - polarCentreX, dy = double(p.y) - polarCentreY;
    // The radius is rounded to the nearest multiple of the step: a distance of 149.7 with step 100
    // becomes 149 + 50 = 199, then 100.
    int64_t r = int64_t(std::trunc(std::hypot(dx, dy))) + polarRadiusStep / 2;
    r = (r / polarRadiusStep) * polarRadiusStep;
    // The drawn spokes run from +y clockwise: snap to them, not to directions from +x.
    double theta = kHalfPi - std::atan2(dy, dx);
    // Wrapped into [0, 2π) so it can be compared with the spokes' angles.
    theta = std::fmod(theta, kTwoPi);
    if (theta < 0)
        theta += kTwoPi;
    // Rounds theta to the nearest multiple of step.
    double snapped = step * std::trunc((step / 2 + theta) / step);
    if (snapped >= kTwoPi) {
        // Past the last spoke drawn: the nearer of it and the first one.
        const double last = step * std::floor((kTwoPi - 1e-9) / step);
        // Example with a 15 degree step: theta 353 degrees rounds to 360 and last is 345. Since
        // 360 - 353 = 7 is less than 353 - 345 = 8, the first spoke, angle 0, is taken.
        snapped = (kTwoPi - theta) < (theta - last) ? 0.0 : last;
    }
    const double nx = std::trunc(r * std::sin(snapped)) + polarCentreX;
    const double ny = std::trunc(r * std::cos(snapped)) + polarCentreY;
    if (nx < INT32_MIN || nx > INT32_MAX || ny < INT32_MIN || ny > INT32_MAX)
        return 0;
    // With false, Alt does not switch the polar grid to together mode; only polarSnap 1 does.
    return SnapTo(view, p, CLpoint(LONG(nx), LONG(ny)), polarSnap, false);
}

int CGrid::Snap(CJoxView* view, CLpoint& p) {
    // Evaluated in short-circuit order: guides first, then the rectangular grid, then the polar
    // one. The first that moves p stops the others.
    return SnapGuides(view, p) || SnapRectGrid(view, p) || SnapPolarGrid(view, p);
}

// Converts to CLpoint and back, so CPoint callers go through the same snapping.
int CGrid::Snap(CJoxView* view, CPoint& p) {
    CLpoint l(p.x, p.y);
    int snapped = Snap(view, l);
    p = CPoint(l.x, l.y);
    return snapped;
}
