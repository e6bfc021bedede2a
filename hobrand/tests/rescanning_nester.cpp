#include "hobrand/tests/rescanning_nester.h"

#include "hobrand/sheet_nester.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

int64_t W(const CWindow& w) {
    return int64_t(w.x2) - w.x1;
}
int64_t H(const CWindow& w) {
    return int64_t(w.y2) - w.y1;
}

// [lo, hi] lies inside [outerLo, outerHi].
bool Inside(LONG lo, LONG hi, LONG outerLo, LONG outerHi) {
    return outerLo <= lo && hi <= outerHi;
}
// The two spans share more than a point.
bool Overlap(LONG lo, LONG hi, LONG otherLo, LONG otherHi) {
    return std::max(lo, otherLo) < std::min(hi, otherHi);
}

bool Within1(int64_t a, int64_t b) {
    return a - b <= 1 && b - a <= 1;
}

} // namespace

CRescanningNester::CRescanningNester(const CWindow& sheet, const Settings& settings)
    : m_sheet(sheet), m_s(settings) {
    m_free.push_back(sheet);
}

void CRescanningNester::Assign(const std::vector<CWindow>& free) {
    m_free.assign(free.begin(), free.end());
}

// Footprint: the bounds, and with its gaps: the spacing (each at least 4 unless the sheet is
// vinyl or fed by bites), swapped for a turn; x on the left of a vinyl sheet, else on the right;
// y on top. A pitch makes that side exactly its gap.
CWindow CRescanningNester::fnGetTransArea(const CTileRepos& rec, int mode) const {
    CWindow f = rec.fnGetBounds();
    if (mode == 0)
        return f;
    const bool raised = !m_s.vinyl && !m_s.biteFeed;
    LONG gapX = raised ? std::max<LONG>(m_s.spacingX, 4) : m_s.spacingX;
    LONG gapY = raised ? std::max<LONG>(m_s.spacingY, 4) : m_s.spacingY;
    if (mode == 2)
        std::swap(gapX, gapY);
    if (m_s.vinyl)
        f.x1 = m_s.pitchX ? f.x2 - gapX : f.x1 - gapX;
    else
        f.x2 = m_s.pitchX ? f.x1 + gapX : f.x2 + gapX;
    f.y2 = m_s.pitchY ? f.y1 + gapY : f.y2 + gapY;
    return f;
}

// The search: each free area in list order, alone, then (unless it is too small for the copy
// either way) joined with each later area it lies against; the first space the copy goes into
// takes it.
int CRescanningNester::fn_AutoTile(CTileRepos& rec, const CTileRepos& saved, int copiesLeft,
                                   int keep, int autoRotate, int test) {
    for (Area a = m_free.begin(); a != m_free.end(); ++a) {
        if (TooSmall(*a, rec, keep, autoRotate))
            continue;
        std::vector<Space> spaces{{a, std::nullopt, *a}};
        for (Area n = std::next(a); n != m_free.end(); ++n)
            if (std::optional<CWindow> u = Joined(*a, *n))
                spaces.push_back({a, n, *u});
        for (const Space& space : spaces) {
            const int way = PutInto(rec, space, copiesLeft, keep, autoRotate);
            if (way == 0) {
                rec = saved;
                continue;
            }
            if (!test)
                Take(rec, space);
            return way;
        }
    }
    return 0;
}

// Smaller than the copy both ways, and (without turning, or turned as well) so: never tried,
// not even joined.
bool CRescanningNester::TooSmall(const CWindow& area, const CTileRepos& rec, int keep,
                                 int autoRotate) const {
    if (keep)
        return false;
    const CWindow f = fnGetTransArea(rec, 1);
    if (W(area) >= W(f) || H(area) >= H(f))
        return false;
    const CWindow t = fnGetTransArea(rec, 2);
    return !autoRotate || (W(area) < H(t) && H(area) < W(t));
}

// Area n classed against a: on a's right (0), left (1), top (2) or bottom (3) edge with a's
// extent along that edge inside n's, or 4 to 7 when the two extents only overlap. The joined
// space is a stretched over n, cut to the overlap for classes 4 to 7.
std::optional<CWindow> CRescanningNester::Joined(const CWindow& a, const CWindow& n) const {
    int cls = -1;
    if (n.x1 == a.x2 || n.x2 == a.x1) {
        const int side = n.x1 == a.x2 ? 0 : 1;
        if (Inside(a.y1, a.y2, n.y1, n.y2))
            cls = side;
        else if (Overlap(a.y1, a.y2, n.y1, n.y2))
            cls = side + 4;
    }
    if (cls < 0 && (n.y1 == a.y2 || n.y2 == a.y1)) {
        const int side = n.y1 == a.y2 ? 2 : 3;
        if (Inside(a.x1, a.x2, n.x1, n.x2))
            cls = side;
        else if (Overlap(a.x1, a.x2, n.x1, n.x2))
            cls = side + 4;
    }
    if (cls < 0)
        return std::nullopt;
    CWindow u = a;
    switch (cls % 4) {
    case 0:
        u.x2 = n.x2;
        break;
    case 1:
        u.x1 = n.x1;
        break;
    case 2:
        u.y2 = n.y2;
        break;
    default:
        u.y1 = n.y1;
        break;
    }
    if (cls == 4 || cls == 5)
        u.y1 = std::max(a.y1, n.y1), u.y2 = std::min(a.y2, n.y2);
    if (cls == 6 || cls == 7)
        u.x1 = std::max(a.x1, n.x1), u.x2 = std::min(a.x2, n.x2);
    return u;
}

// The copy into a space: as it is when it fits there and keeping it so is chosen (told to, no
// turning allowed, or it wastes no more than turned); else turned about its centre, when turning
// is allowed (no pitch) and the turned copy fits. Moved onto the space's corner for its type.
// 1 as it is, 2 turned, 0 not at all.
int CRescanningNester::PutInto(CTileRepos& rec, const Space& space, int copiesLeft, int keep,
                               int autoRotate) const {
    const CWindow& room = space.room;
    const bool alternating = !space.neighbour;
    const auto moveTo = [&](int type) {
        const CWindow f = fnGetTransArea(rec, 1);
        const bool right = type == 2 || type == 3, top = type == 0 || type == 2;
        rec.fnTranslate(right ? int64_t(room.x2) - f.x2 : int64_t(room.x1) - f.x1,
                        top ? int64_t(room.y2) - f.y2 : int64_t(room.y1) - f.y1);
    };
    const CWindow f = fnGetTransArea(rec, 1);
    const bool fits = W(f) <= W(room) && H(f) <= H(room);
    if (fits && (keep || !autoRotate || KeepsItAsItIs(f, room, copiesLeft))) {
        moveTo(Corner(room, f, alternating));
        return 1;
    }
    if (!autoRotate || m_s.pitchX || m_s.pitchY)
        return 0;
    // Turned, the copy is as wide as its turned footprint is high.
    const CWindow t = fnGetTransArea(rec, 2);
    if (H(t) > W(room) || W(t) > H(room))
        return 0;
    CSheetNester::fnTransform_rotate_tile(rec);
    moveTo(Corner(room, fnGetTransArea(rec, 1), alternating));
    return 2;
}

// Best fit: the copy stays as it is under a pitch, when turned it would not fit, or when turned
// it would waste more.
bool CRescanningNester::KeepsItAsItIs(const CWindow& foot, const CWindow& room,
                                      int copiesLeft) const {
    if (m_s.pitchX || m_s.pitchY)
        return true;
    const bool raised = !m_s.vinyl && !m_s.biteFeed;
    const int64_t sx = raised ? std::max<LONG>(m_s.spacingX, 4) : m_s.spacingX;
    const int64_t sy = raised ? std::max<LONG>(m_s.spacingY, 4) : m_s.spacingY;
    const int64_t turnedHigh = W(foot) + sy - sx, turnedWide = H(foot) + sx - sy;
    if (turnedWide > W(room) || turnedHigh > H(room))
        return true;
    return FitWaste(W(room), H(room), turnedHigh, turnedWide, copiesLeft) >
           FitWaste(W(room), H(room), H(foot), W(foot), copiesLeft);
}

// The waste of filling a w by h area with n copies a high and b wide laid in columns: the part
// of each column above its copies, and a fifth of the strip beyond the columns unless the
// columns hold more than n.
int64_t CRescanningNester::FitWaste(int64_t w, int64_t h, int64_t a, int64_t b, int64_t n) const {
    // A side of 0 counts as 1.
    a = a != 0 ? a : 1;
    b = b != 0 ? b : 1;
    if (m_s.mode & (1 | 2)) {
        std::swap(w, h);
        std::swap(a, b);
    }
    if (h < a || w < b)
        return w * h; // not one copy goes in
    const int64_t perColumn = std::min(h / a, n);
    const int64_t wanted = n / std::max<int64_t>(perColumn, 1);
    const int64_t columns = b * wanted > w ? w / b : wanted;
    const int64_t beyond = n < perColumn * columns ? 0 : (w - b * columns) * h / 5;
    return beyond + (h - a * perColumn) * std::max<int64_t>(columns, 1) * b;
}

// The anchor type, by the first rule that applies: with 0x400 (in a single area) the type
// alternates with the area's edge position in whole copy heights or widths; else the corner
// bits and their order bit. 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right.
int CRescanningNester::Corner(const CWindow& room, const CWindow& foot, bool alternating) const {
    const int m = m_s.mode;
    const auto odd = [](LONG v, int64_t size) { return size != 0 && (int64_t(v) / size) % 2; };
    if (alternating && (m & 0x400)) {
        if ((m & 1) && (m & 0x40))
            return odd(room.y1, H(foot)) ? 3 : 1;
        if ((m & 1) && (m & 0x80))
            return odd(room.y2, H(foot)) ? 0 : 2;
        if ((m & 2) && (m & 0x40))
            return odd(room.y1, H(foot)) ? 1 : 3;
        if ((m & 2) && (m & 0x80))
            return odd(room.y2, H(foot)) ? 2 : 0;
        if ((m & 4) && (m & 0x20))
            return odd(room.x1, W(foot)) ? 1 : 0;
        if ((m & 4) && (m & 0x10))
            return odd(room.x2, W(foot)) ? 2 : 3;
        if ((m & 8) && (m & 0x20))
            return odd(room.x1, W(foot)) ? 0 : 1;
        if ((m & 8) && (m & 0x10))
            return odd(room.x2, W(foot)) ? 3 : 2;
    }
    if (m & 4)
        return (m & 0x10) ? 2 : 0;
    if (m & 8)
        return (m & 0x20) ? 1 : 3;
    if (m & 1)
        return (m & 0x80) ? 0 : 1;
    if (m & 2)
        return (m & 0x40) ? 3 : 2;
    return 0;
}

// A placement takes its space: the free parts round the copy join the list (and, for a joined
// space, the parts of both areas outside it), the neighbour goes, the list is trimmed when the
// mode says so, the used area goes, and the list is merged.
void CRescanningNester::Take(const CTileRepos& rec, const Space& space) {
    const CWindow placed = fnGetTransArea(rec, 1);
    AddRoundCopy(placed, space.room);
    if (space.neighbour) {
        AddRoundCopy(space.room, *space.area);
        AddRoundCopy(space.room, **space.neighbour);
        m_free.erase(*space.neighbour);
    }
    if (m_s.mode & 0x100)
        Trim(placed, space.area);
    m_free.erase(space.area);
    // Each merge may split its partner in two: the nester bounds the merging, and so does this.
    for (size_t budget = 1024 + 16 * m_free.size(); budget > 0 && MergeFirstPair(); --budget) {
    }
}

// Trimming against the new footprint F, from the head, for the ordering bit in force: an area
// on the far side of F's edge is cut to it, any other goes (but the used one), and the walk
// stops after an area that began beyond F's edge.
void CRescanningNester::Trim(const CWindow& f, Area used) {
    const int m = m_s.mode;
    if (!(m & 0xF0))
        return;
    for (Area it = m_free.begin(); it != m_free.end();) {
        const CWindow was = *it;
        bool stays, last;
        if (m & 0x20) {
            stays = was.x2 > f.x1, last = was.x1 > f.x1;
            if (stays)
                it->x1 = std::max(was.x1, f.x1);
        } else if (m & 0x10) {
            stays = was.x1 < f.x2, last = was.x2 < f.x2;
            if (stays)
                it->x2 = std::min(was.x2, f.x2);
        } else if (m & 0x40) {
            stays = was.y2 > f.y1, last = was.y1 > f.y1;
            if (stays)
                it->y1 = std::max(was.y1, f.y1);
        } else {
            stays = was.y1 < f.y2, last = was.y2 < f.y2;
            if (stays)
                it->y2 = std::min(was.y2, f.y2);
        }
        it = stays || it == used ? std::next(it) : m_free.erase(it);
        if (last)
            break;
    }
}

// The strips of an area round a copy in it, left, below, above and right, each kept when it is
// more than a unit wide and high.
void CRescanningNester::AddRoundCopy(const CWindow& p, const CWindow& a) {
    const LONG from = std::max(a.x1, p.x1), to = std::min(a.x2, p.x2);
    for (const CWindow& strip : {CWindow(a.x1, a.y1, p.x1, a.y2), CWindow(from, a.y1, to, p.y1),
                                 CWindow(from, p.y2, to, a.y2), CWindow(p.x2, a.y1, a.x2, a.y2)})
        if (W(strip) > 1 && H(strip) > 1)
            Insert(strip);
}

// The list's order: by x1 up (0x20) or x2 down (0x10), ties by y2 up with bit 8 or down with
// bit 4; else by y1 up (0x40) or y2 down (0x80), ties by x2 down with bit 2 or up with bit 1.
bool CRescanningNester::Precedes(const CWindow& a, const CWindow& b) const {
    const int m = m_s.mode;
    const bool byX = m & 0x30;
    const auto tie = [&] {
        if (byX)
            return (m & 8) ? a.y2 < b.y2 : (m & 4) ? a.y2 > b.y2 : false;
        return (m & 2) ? a.x2 > b.x2 : (m & 1) ? a.x2 < b.x2 : false;
    };
    const auto before = [&](LONG av, LONG bv, bool up) {
        return (up ? av < bv : av > bv) || (av == bv && tie());
    };
    if (m & 0x20)
        return before(a.x1, b.x1, true);
    if (m & 0x10)
        return before(a.x2, b.x2, false);
    if (m & 0x40)
        return before(a.y1, b.y1, true);
    if (m & 0x80)
        return before(a.y2, b.y2, false);
    return false;
}

void CRescanningNester::Insert(const CWindow& w) {
    const auto at = std::find_if(m_free.begin(), m_free.end(),
                                 [&](const CWindow& listed) { return Precedes(w, listed); });
    m_free.insert(at, w);
}

// The first pair, from the head, whose second lies against the first: replaced by their union,
// split against the second, inserted by the order.
bool CRescanningNester::MergeFirstPair() {
    for (Area i = m_free.begin(); i != m_free.end(); ++i)
        for (Area j = m_free.begin(); j != m_free.end(); ++j) {
            if (i == j)
                continue;
            const std::optional<CWindow> u = MergedWith(*i, *j);
            if (!u)
                continue;
            const CWindow other = *j;
            m_free.erase(j);
            m_free.erase(i);
            AddRoundCopy(*u, other);
            Insert(*u);
            return true;
        }
    return false;
}

// b against a whole edge of a within a unit (b's left at a's right, or the reverse, a's height
// inside b's; or b's bottom at a's top, or the reverse, a's width inside b's), and the union at
// least as stout as b: its smaller side not below b's when both lie the same way, else above.
std::optional<CWindow> CRescanningNester::MergedWith(const CWindow& a, const CWindow& b) const {
    const bool tall = Inside(a.y1, a.y2, b.y1, b.y2), wide = Inside(a.x1, a.x2, b.x1, b.x2);
    const struct {
        bool against;
        CWindow u;
    } sides[] = {
        {tall && Within1(b.x1, a.x2), CWindow(a.x1, a.y1, b.x2, a.y2)},
        {tall && Within1(a.x1, b.x2), CWindow(b.x1, a.y1, a.x2, a.y2)},
        {wide && Within1(b.y1, a.y2), CWindow(a.x1, a.y1, a.x2, b.y2)},
        {wide && Within1(a.y1, b.y2), CWindow(a.x1, b.y1, a.x2, a.y2)},
    };
    for (const auto& side : sides) {
        if (!side.against)
            continue;
        const CWindow& u = side.u;
        const bool sameWay = (W(u) > H(u) && W(b) > H(b)) || (W(u) < H(u) && W(b) < H(b));
        const int64_t uSmall = std::min(W(u), H(u)), bSmall = std::min(W(b), H(b));
        if (sameWay ? uSmall >= bSmall : uSmall > bSmall)
            return u;
        return std::nullopt;
    }
    return std::nullopt;
}
