/*
 * Tests the Bezier curve item: how its points flatten into elements and extents, editing,
 * conversion to a spline, storage, drawing, whole-design round trips, repaint hints and the count
 * of live items. Most tests build an item from a brace list of points through MakeItem. They then
 * check its point array, its flattened element array, its hit tests, or the GDI calls a CurveDC
 * records. A freshly loaded item holds no elements until they are asked for. The drawing and
 * design fixtures derive from AppSettingsTest, so those tests run with its settings in place.
 */
#include "bezier/bezier_item.h"

#include "pivora/area_hint.h"
#include "pivora/item.h"
#include "pivora/jox_page.h"
#include "pivora/jox_view.h"
#include "pivora/mat2d.h"
#include "pivora/tests/app_settings_fixture.h"
#include "spline/spline_item.h"
#include "spline/tests/curve_dc.h"
#include "spline/tests/curve_fixtures.h"
#include "vector/vector_article.h"

#include "platform/core/exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

using platform::GdiOp;

namespace {

using Item = std::unique_ptr<CBezierItem>;

// Gives every test an owned item from a brace list of points; the empty list makes an item with no
// points, which the no-points case depends on.
Item MakeItem(std::initializer_list<CSb> points) {
    return MakeCurveItem<CBezierItem>(points);
}

// anchor, handle, handle, anchor, handle, handle, anchor
Item TwoCurves() {
    // Seven points with two cubic segments that share the anchor at index 3; the deletion tests
    // remove indices 0, 3 and 6 of this layout and check what is left.
    return MakeItem(
        {P(0, 0), H(0, 100), H(100, 100), P(100, 0), H(100, -100), H(200, -100), P(200, 0)});
}

// Collects coordinates only, so comparisons made through it ignore the flags; an item with no
// points gives an empty vector.
std::vector<CLpoint> Positions(CVectorItem& v) {
    std::vector<CLpoint> out;
    for (int i = 0; i < v.VectCount(); ++i)
        out.push_back(v.Vect(i).pt);
    return out;
}

} // namespace

// Flattening and extents -------------------------------------------------------------------------

TEST(BezierItemPath, SegmentsFollowTheHandles) {
    // Each case pairs a point list with the number of elements it should flatten to; modes gives
    // the expected Mode of the leading elements and may be empty.
    struct Case {
        const char* what;
        std::initializer_list<CSb> points;
        int elements;
        std::vector<int> modes; // of the elements, when given
    };
    // The one cubic should flatten to four elements of mode kArc, while straight runs give one
    // element of mode 0 per segment, so three points without a curve give two.
    const Case cases[] = {
        {"anchor, handle, handle, anchor: one cubic",
         {P(0, 0), H(0, 100), H(100, 100), P(100, 0)},
         4,
         {CPkt::kArc, CPkt::kArc, CPkt::kArc, CPkt::kArc}},
        {"three anchors: two lines", {P(0, 0), P(100, 0), B(100, 100)}, 2, {0, 0}},
        // A curve whose handles run past the end of an open path is a line to its last point.
        {"handles without their end anchor", {P(0, 0), H(10, 10), H(20, 0)}, 1, {0}},
        {"one handle at the end", {P(0, 0), P(50, 0), H(60, 10)}, 2, {0, 0}},
        {"one point", {P(5, 5)}, 0, {}},
        {"no points", {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Item b = MakeItem(c.points);
        b->MakePktArray(1); // the level is always 4
        // ASSERT ends the case here, so the mode loop never indexes past an element array of the
        // wrong size.
        ASSERT_EQ(b->Pkt()->GetSize(), c.elements);
        for (size_t k = 0; k < c.modes.size(); ++k)
            EXPECT_EQ(b->Pkt(int(k)).Mode(), c.modes[k]) << "element " << k;
        // The last element must end exactly on the last stored point, even when that point is a
        // trailing handle as in the truncated cases; cases that flatten to nothing skip the check.
        if (c.elements > 0) {
            EXPECT_EQ(b->Pkt(c.elements - 1).End(), b->Vect(b->VectCount() - 1).pt);
        }
    }
}

TEST(BezierItemPath, ExtentsOfTheCurveAndOfAllPoints) {
    Item b = MakeItem({P(0, 0), H(0, 100), H(100, 100), P(100, 0)});
    // The cubic's height is 300·t·(1−t) for control points at 100, which peaks at t = 0.5 at 75;
    // EXPECT_NEAR allows 1 for flattening, while FullExtents still reaches the handles at 100.
    const CWindow e = b->Extents();
    EXPECT_EQ(e.x1, 0);
    EXPECT_EQ(e.x2, 100);
    EXPECT_EQ(e.y1, 0);
    EXPECT_NEAR(e.y2, 75, 1);
    EXPECT_EQ(b->FullExtents(), CWindow(0, 0, 100, 100));
    // An item without points reports CWindow::EmptyExtent.
    CBezierItem empty;
    EXPECT_EQ(empty.Extents(), CWindow::EmptyExtent());
}

TEST(BezierItemPath, ClosednessAndTheKeepOpenProperty) {
    // The first and last points coincide, so both closedness queries answer 1 until kKeepOpenBit
    // forces the path open.
    Item b = MakeItem({P(0, 0), H(0, 100), H(100, 100), P(0, 0)});
    EXPECT_EQ(b->IsClosed(0), 1);
    EXPECT_EQ(b->IsClosedCurve(0), 1);
    b->SetProperty(CBezierItem::kKeepOpenBit);
    EXPECT_EQ(b->IsClosed(0), 0);
    // Writing a point through Vect(point, index) clears kKeepOpenBit, as the next checks show, and
    // leaves the ends 5 apart, so IsClosed(0) answers 0 and IsClosed(5) answers 1.
    b->Vect(P(5, 0), 3);
    EXPECT_EQ(b->IsClosed(0), 0);
    EXPECT_EQ(b->GetProperty(CBezierItem::kKeepOpenBit), 0);
    EXPECT_EQ(b->IsClosed(5), 1);
    // Replacing the first point with B(0, 0) keeps the gap at 5, yet IsClosedCurve(5) then answers
    // 0, so that query depends on the points themselves and not only on the gap.
    b->Vect(B(0, 0), 0);
    EXPECT_EQ(b->IsClosedCurve(5), 0);
    CBezierItem one;
    one.Vect(P(0, 0));
    // One point never counts as closed, even though its first and last point are the same.
    EXPECT_EQ(one.IsClosed(0), 0);
}

TEST(BezierItemPath, HitTests) {
    CurveDC dc;
    Item b = MakeItem({P(0, 0), H(0, 100), H(100, 100), P(100, 0), P(103, 2)});
    // The node test is built with the DC, a hit point beside indices 3 and 4, kModeNodes and 2;
    // both points come back, lowest index first, and GetEndMode answers 1 for a node hit.
    CItemHitTest points(&dc, CurveDC::Device(101, 1), CItemHitTest::kModeNodes, 2);
    ASSERT_EQ(b->HitTestPoint(&points), 1);
    // Every point inside the box counts, edges included.
    ASSERT_EQ(points.GetHitElementCount(), 2);
    EXPECT_EQ(points.GetHitElement(0), 3);
    EXPECT_EQ(points.GetHitElement(1), 4);
    EXPECT_EQ(points.GetEndMode(), 1u);

    // A path hit near (50, 74) lands on the stroke, whose top is about 75, and GetEndMode answers
    // 2; (50, 30) lies under the arch but off the stroke, so it misses.
    CItemHitTest line(&dc, CurveDC::Device(50, 74), CItemHitTest::kModePath, 2);
    EXPECT_EQ(b->HitTestPoint(&line), 1);
    EXPECT_EQ(line.GetEndMode(), 2u);
    line.SetHitPoint(CurveDC::Device(50, 30));
    EXPECT_EQ(b->HitTestPoint(&line), 0);
    // Nodes are not asked for in a path test.
    line.SetHitPoint(CurveDC::Device(0, 100));
    EXPECT_EQ(b->HitTestPoint(&line), 0);
    // A truncated curve is tested as its line.
    Item cut = MakeItem({P(0, 0), H(10, 10), H(20, 0)});
    // (15, 0) lies on the straight line from (0, 0) to the last point (20, 0), not on any curve
    // the handles would shape.
    line.SetHitPoint(CurveDC::Device(15, 0));
    EXPECT_EQ(cut->HitTestPoint(&line), 1);
}

TEST(BezierItemPath, ContainmentOverloadTestsThePolygon) {
    Item big = MakeItem({P(0, 0), P(1000, 0), P(1000, 1000), P(0, 1000), P(0, 0)});
    Item small = MakeItem({P(100, 100), P(200, 100), P(200, 200), P(100, 100)});
    // This overload tests the point polygons, so the triangle inside the square counts and the
    // square inside the triangle does not.
    EXPECT_EQ(small->InsideOf(big.get()), 1);
    EXPECT_EQ(big->InsideOf(small.get()), 0);
    // Inside the extents of an L, outside its polygon.
    Item ell = MakeItem(
        {P(0, 0), P(1000, 0), P(1000, 300), P(300, 300), P(300, 1000), P(0, 1000), P(0, 0)});
    // The square from 600 to 700 lies within the L's extents of 0 to 1000 but in the notch cut out
    // beyond 300 on both axes, so the polygon test rejects it.
    Item corner = MakeItem({P(600, 600), P(700, 600), P(700, 700), P(600, 600)});
    EXPECT_EQ(corner->InsideOf(ell.get()), 0);
    // The virtual form looks at the extents only.
    EXPECT_EQ(corner->InsideOf(static_cast<CVectorItem*>(ell.get())), 1);
}

// Editing ----------------------------------------------------------------------------------------

TEST(BezierItemEditing, ElementText) {
    Item b = MakeItem({P(7, 8), B(-1, 2), P(3, 4), H(100, -20)});
    struct Case {
        int i;
        const wchar_t* text;
    };
    // The cases run out of index order, and each text gives the index, a word for the point's kind
    // and its integer coordinates.
    for (const Case& c : {Case{3, L"3) Control X:100 Y:-20"}, Case{1, L"1) Break X:-1 Y:2"},
                          Case{0, L"0) Curve X:7 Y:8"}}) {
        CString s;
        EXPECT_EQ(b->ElementStr(c.i, s), 1);
        EXPECT_EQ(std::wstring(s.GetString()), std::wstring(c.text));
    }
    EXPECT_EQ(b->GetDefaultToolId(), 41006);
}

TEST(BezierItemEditing, ToggleMakesASmoothAnchorWithBalancedHandles) {
    Item b =
        MakeItem({P(0, 0), H(50, 100), H(150, 50), B(200, 100), H(250, 300), H(300, 0), P(400, 0)});
    b->SelectElement(3);
    // Toggling the selected anchor at 3 clears its flags and rewrites the handles at 2 and 4 to
    // equal lengths on one line through the anchor.
    b->CurveToggle(false);
    EXPECT_EQ(b->Vect(3).flags, 0u);
    const CLpoint a = b->Vect(3).pt, h1 = b->Vect(2).pt, h2 = b->Vect(4).pt;
    EXPECT_EQ(b->Vect(2).flags, CBezierItem::kHandle);
    EXPECT_EQ(b->Vect(4).flags, CBezierItem::kHandle);
    const double l1 = std::hypot(h1.x - a.x, h1.y - a.y), l2 = std::hypot(h2.x - a.x, h2.y - a.y);
    EXPECT_NEAR(l1, l2, 1.5);
    // r = (|A - P| + |A - N|) / 2 with the old handles.
    EXPECT_NEAR(l1, (std::hypot(50, 50) + std::hypot(50, 200)) / 2, 1.5);
    // On one line through the anchor, parallel to the old handles' line.
    const double cross = double(h1.x - a.x) * (h2.y - a.y) - double(h1.y - a.y) * (h2.x - a.x);
    // The cross product divided by both lengths is the sine of the angle between the handles;
    // below 0.02 means they line up within about 1.1 degrees.
    EXPECT_LT(std::fabs(cross) / (l1 * l2), 0.02);
    // A collinear pair could still point the same way, and this check puts the incoming handle
    // left of the anchor, on the opposite side.
    EXPECT_LT(h1.x, a.x);
    // Toggling again makes a break and leaves the handles.
    b->CurveToggle(false);
    EXPECT_EQ(b->Vect(3).flags, CBezierItem::kBreak);
    EXPECT_EQ(b->Vect(2).pt, h1);

    // An anchor next to a straight segment, and the first point of an open path, stay.
    Item lines = MakeItem({P(0, 0), B(100, 0), H(150, 50), H(200, 50), P(250, 0)});
    lines->SelectElement(0);
    lines->SelectElement(1);
    // One call toggles both selected points: index 0 keeps flags 0 and index 1 stays kBreak.
    lines->CurveToggle(false);
    EXPECT_EQ(lines->Vect(0).flags, 0u);
    EXPECT_EQ(lines->Vect(1).flags, CBezierItem::kBreak);
}

TEST(BezierItemEditing, DeletingACurveAnchorTakesItsHandles) {
    Item b = TwoCurves();
    b->SelectElement(3);
    // Removing anchor 3 also takes handles 2 and 4, leaving one curve from (0, 0) to (200, 0)
    // shaped by the outer handles, and it empties the selection.
    b->PointDelete();
    EXPECT_EQ(Positions(*b), (std::vector<CLpoint>{CLpoint(0, 0), CLpoint(0, 100),
                                                   CLpoint(200, -100), CLpoint(200, 0)}));
    EXPECT_EQ(b->SelectedElements().GetSize(), 0);
    // The first anchor starts a curve: it once read point -1. Its handles go too, so the path
    // starts on an anchor again.
    Item first = TwoCurves();
    first->SelectElement(0);
    first->PointDelete();
    // The path now starts at the old anchor 3, (100, 0), with the second curve's handles
    // unchanged.
    EXPECT_EQ(Positions(*first), (std::vector<CLpoint>{CLpoint(100, 0), CLpoint(100, -100),
                                                       CLpoint(200, -100), CLpoint(200, 0)}));
    // The last anchor: the handles before it are left at the end and go.
    Item last = TwoCurves();
    last->SelectElement(6);
    last->PointDelete();
    // Four points remain, ending on the middle anchor (100, 0).
    EXPECT_EQ(last->VectCount(), 4);
    EXPECT_EQ(last->Vect(3).pt, CLpoint(100, 0));
    // Selected handles are not deleted.
    Item handle = TwoCurves();
    handle->SelectElement(1);
    handle->PointDelete();
    // The count stays at seven.
    EXPECT_EQ(handle->VectCount(), 7);
}

TEST(BezierItemEditing, SelectingPointsAndHandles) {
    Item b = MakeItem({P(0, 0), H(0, 100), H(100, 100), P(100, 0), P(0, 0)});
    b->Select(nullptr, 0);
    EXPECT_TRUE(b->Selected(4)); // the closing twin
    b->Select(nullptr, 1);
    EXPECT_FALSE(b->Selected(1)); // no handle while points are selected
    b->DeselectAllElements();
    // Once nothing is selected, a handle can be selected, and it stays selected when an anchor is
    // added after it.
    b->Select(nullptr, 1);
    b->Select(nullptr, 3);
    EXPECT_TRUE(b->Selected(1));
    CurveDC dc;
    // DeselectAllControl drops only the handle selection; the anchor at 3 stays selected.
    b->DeselectAllControl(&dc);
    EXPECT_FALSE(b->Selected(1));
    EXPECT_TRUE(b->Selected(3));
}

TEST(BezierItemEditing, MovingTheStart) {
    Item b = MakeItem({P(0, 0), H(0, 100), H(100, 100), P(100, 0), P(50, -50), P(0, 0)});
    // Nothing selected: the query answers 0 (it once raised).
    EXPECT_EQ(b->fnCanMoveItemStart(), 0);
    b->SelectElement(1);
    EXPECT_EQ(b->fnCanMoveItemStart(), 0); // a handle
    b->DeselectAllElements();
    b->SelectElement(3);
    ASSERT_EQ(b->fnCanMoveItemStart(), 1);
    // Moving the start to anchor 3 rotates the closed path: indices 3 to 5 come first, then
    // handles 1 and 2, and a copy of (100, 0) closes it; the doubled (0, 0) appears once, the
    // count stays six and both ends stay selected.
    b->fnDoMoveItemStart();
    EXPECT_EQ(Positions(*b),
              (std::vector<CLpoint>{CLpoint(100, 0), CLpoint(50, -50), CLpoint(0, 0),
                                    CLpoint(0, 100), CLpoint(100, 100), CLpoint(100, 0)}));
    EXPECT_TRUE(b->Selected(0));
    EXPECT_TRUE(b->Selected(5));
    Item open = TwoCurves();
    open->SelectElement(3);
    // An open path answers 0, and so does a closed path of only three points.
    EXPECT_EQ(open->fnCanMoveItemStart(), 0);
    Item three = MakeItem({P(0, 0), P(10, 0), P(0, 0)});
    three->SelectElement(1);
    EXPECT_EQ(three->fnCanMoveItemStart(), 0);
}

TEST(BezierItemEditing, TransformsMirrorAndReverse) {
    Item b = MakeItem({P(10, 20), H(5, 1), B(-30, 40)});
    CLine axis(CLpoint(0, 0), CLpoint(100, 0));
    // Mirroring in the x axis negates y of the first and third points.
    EXPECT_EQ(b->DoMirror(axis), 1);
    EXPECT_EQ(b->Vect(0), P(10, -20));
    EXPECT_EQ(b->Vect(1), H(5, 1)); // within 1.7 of the line
    EXPECT_EQ(b->Vect(2), B(-30, -40));
    // Reversing swaps the ends and leaves the middle point at index 1.
    b->fnReverse();
    EXPECT_EQ(b->Vect(0), B(-30, -40));
    EXPECT_EQ(b->Vect(2), P(10, -20));
    CMat2d shift;
    shift.m6 = 5;
    // The transform moves the first point from (−30, −40) to (−25, −40).
    b->DoTransform(shift);
    EXPECT_EQ(b->Vect(0), B(-25, -40));
    CSb block[2] = {P(1, 1), H(2, 2)};
    // Index 1 inserts both block points there and index −1 appends one at the end, so 3 + 2 + 1 =
    // 6 points, with (1, 1) last.
    EXPECT_EQ(b->InsertElement(1, block, 2), 1);
    EXPECT_EQ(b->InsertElement(-1, block, 1), 1);
    EXPECT_EQ(b->VectCount(), 6);
    EXPECT_EQ(b->Vect(2), H(2, 2));
    EXPECT_EQ(b->Vect(5), P(1, 1));
    unsigned char* data = nullptr;
    int size = 0;
    EXPECT_EQ(b->ElementData(2, &data, size), 1);
    // Twelve bytes per element, the same size as each point in the storage test.
    EXPECT_EQ(size, 12);
    EXPECT_EQ(b->DeleteElement(0, 2), 1);
    EXPECT_EQ(b->VectCount(), 4);
    // DeleteElement(0, 2) leaves four points, so index 4 is past the end and Vect raises
    // CInvalidArgException.
    EXPECT_THROW(b->Vect(4), CInvalidArgException);
}

TEST(BezierItemEditing, CopiesKeepPointsWindowAndDrawLine) {
    Item b = TwoCurves();
    // Every copy path, Copy with either argument and CopyObject, must carry the points, the
    // draw-line value 7 and the computed window.
    b->DrawLine(7);
    (void)b->Extents();
    for (int perPoint : {0, 1}) {
        std::unique_ptr<CBezierItem> c(b->Copy(perPoint));
        EXPECT_EQ(Positions(*c), Positions(*b));
        EXPECT_EQ(c->DrawLine(), 7);
    }
    std::unique_ptr<CBezierItem> c(static_cast<CBezierItem*>(b->CopyObject(nullptr)));
    EXPECT_EQ(Positions(*c), Positions(*b));
    EXPECT_EQ(c->FullExtents(), b->FullExtents());
    // IsCBezierItem answers 1 for the copy and 0 for null.
    EXPECT_EQ(IsCBezierItem(c.get()), 1);
    EXPECT_EQ(IsCBezierItem(nullptr), 0);
}

// Conversion -------------------------------------------------------------------------------------

TEST(BezierItemConversion, SplineThroughAnchorsAndSamples) {
    Item b = MakeItem({P(0, 0), H(0, 100), H(100, 100), P(100, 0)});
    std::unique_ptr<CSplineItem> s(CreateSplineItem(b.get()));
    ASSERT_TRUE(s);
    // One cubic gives 8 spline points: both anchors plus the six inner samples of
    // CBezier::GetPoints at count 8, with 7 spans between them.
    ASSERT_EQ(s->VectCount(), 8);
    EXPECT_EQ(s->Vect(0), P(0, 0));
    EXPECT_EQ(s->Vect(7), P(100, 0));
    POINT samples[8];
    CBezier c;
    c.start = CLpoint(0, 0), c.control1 = CLpoint(0, 100), c.control2 = CLpoint(100, 100);
    c.end = CLpoint(100, 0);
    // The expected samples come from the same CBezier at the same count, so the comparison is
    // exact.
    c.GetPoints(samples, 8);
    for (int k = 1; k <= 6; ++k)
        EXPECT_EQ(s->Vect(k), P(samples[k].x, samples[k].y));
    EXPECT_EQ(s->Bezier()->GetSize(), 7);

    Item mixed = MakeItem({B(0, 0), B(50, 0), H(50, 50), H(100, 50), P(100, 0)});
    std::unique_ptr<CSplineItem> m(CreateSplineItem(mixed.get()));
    // The straight first segment adds (0, 0) once, and the curve then gives 8 points starting at
    // (50, 0): 1 + 8 = 9, with index 1 keeping its flags.
    EXPECT_EQ(m->VectCount(), 9);
    EXPECT_EQ(m->Vect(1), B(50, 0));

    // Nothing to build from gives no item (it once appended point -1).
    CBezierItem empty;
    EXPECT_EQ(CreateSplineItem(&empty), nullptr);
    EXPECT_EQ(CreateSplineItem(nullptr), nullptr);
    Item one = MakeItem({P(3, 4)});
    std::unique_ptr<CSplineItem> single(CreateSplineItem(one.get()));
    // A lone point gives a one-point spline, not null.
    EXPECT_EQ(single->VectCount(), 1);
}

// Storage ----------------------------------------------------------------------------------------

TEST(BezierItemStorage, PointsAreStoredAsCountAndTwelveBytePoints) {
    const std::vector<CSb> points = {P(0, 0), H(0, -100), H(100000, 100), B(2000000, 0),
                                     CSb(0x700, CLpoint(1, 1))};
    Item b = MakeItem({points[0], points[1], points[2], points[3], points[4]});
    const std::vector<BYTE> bytes = StoreObject(b.get());
    // The stored object must end with exactly the expected point group: a count followed by the
    // points.
    const std::vector<BYTE> group = PointGroupBytes(points);
    ASSERT_GE(bytes.size(), group.size());
    EXPECT_EQ(std::vector<BYTE>(bytes.end() - group.size(), bytes.end()), group);
    auto loaded = LoadObject<CBezierItem>(bytes);
    ASSERT_TRUE(loaded);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(loaded->Vect(i), points[i]);
    // Loading restores each point with its flags but builds no elements yet.
    EXPECT_EQ(loaded->Pkt()->GetSize(), 0); // flattened when asked for
    EXPECT_EQ(loaded->Extents(), b->Extents());
    // Storing the loaded item again gives the same bytes, so the round trip neither loses nor adds
    // anything.
    EXPECT_EQ(StoreObject(loaded.get()), bytes);
}

TEST(BezierItemStorage, DamagedInputRaisesOrLoadsSound) {
    Item b = TwoCurves();
    const std::vector<BYTE> bytes = StoreObject(b.get());
    // Every proper prefix, from empty up to one byte short, must raise CArchiveException instead
    // of loading part of an item.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_THROW(LoadObject<CBezierItem>(std::vector<BYTE>(bytes.begin(), bytes.begin() + n)),
                     CArchiveException)
            << "length " << n;
    // Handles without anchors and coordinates at the limits measure and draw without raising.
    for (auto points :
         {std::vector<CSb>{H(1, 1), H(2, 2)}, std::vector<CSb>{H(0, 0), P(10, 10), H(20, 0)},
          std::vector<CSb>{P(INT32_MIN, INT32_MIN), H(INT32_MAX, INT32_MIN),
                           H(INT32_MIN, INT32_MAX), P(INT32_MAX, INT32_MAX)}}) {
        // These items are filled point by point and then stored and loaded before they are drawn,
        // measured and hit.
        auto item = std::make_unique<CBezierItem>();
        for (CSb p : points)
            item->Vect(p);
        auto back = LoadObject<CBezierItem>(StoreObject(item.get()));
        (void)back->Extents();
        CurveDC dc(false);
        back->OnDraw(nullptr, &dc);
        back->SelectAll();
        back->DrawSelectedPoints(&dc);
        if (back->Vect(0).pt.x > -1000) { // the recording of lines across the range is slow
            back->DrawSelectedControls(&dc, 0, back->VectCount());
            back->DrawControls(&dc, 0, back->VectCount());
        }
        // Both hit modes are set at once on the same test.
        CItemHitTest ht(&dc, CPoint(0, 0), CItemHitTest::kModeNodes | CItemHitTest::kModePath, 3);
        (void)back->HitTestPoint(&ht);
        // Even handles with no anchor give a spline item.
        std::unique_ptr<CSplineItem> s(CreateSplineItem(back.get()));
        ASSERT_TRUE(s);
    }
}

// Drawing ----------------------------------------------------------------------------------------

class BezierItemDrawing : public AppSettingsTest {
protected:
    void SetUp() override {
        AppSettingsTest::SetUp();
        FnGetScreenVectorThickness(reinterpret_cast<void*>(-1));
    }
};

TEST_F(BezierItemDrawing, PathOfCurvesAndLinesWithTheScreenDashStyle) {
    CVectorArticle article;
    // The article takes ownership of the released item, and the point appended after the last
    // anchor adds a straight segment after the two curves.
    article.Item(TwoCurves().release());
    auto* b = static_cast<CBezierItem*>(article.GetItem());
    b->Vect(P(300, 0));
    article.fnSetValue(CSplineItem::kDashStyle, 1, 0);
    CurveDC dc(false);
    dc.SetDrawMode(CJoxDC::DRAW_PATHS);
    b->OnDraw(nullptr, &dc);
    // With DRAW_PATHS the whole item goes out as one stroked path, and no levels are left on the
    // DC.
    EXPECT_EQ(dc.GetLevelCount(), 0);
    auto strokes = dc.surface.Calls(GdiOp::StrokeAndFillPath);
    ASSERT_EQ(strokes.size(), 1u);
    // The low four bits hold the GDI pen style, so the mask drops the other pen flags.
    EXPECT_EQ(strokes[0].penStyle & 0xF, PS_DASH);
    // Printing ignores the screen style.
    dc.m_bPrinting = TRUE;
    dc.surface.Clear();
    b->OnDraw(nullptr, &dc);
    EXPECT_EQ(dc.surface.Calls(GdiOp::StrokeAndFillPath)[0].penStyle & 0xF, PS_SOLID);
}

TEST_F(BezierItemDrawing, BeziersHandleLinesAndMarks) {
    Item b = MakeItem(
        {P(10, 50), H(10, 90), H(50, 90), B(50, 50), H(60, 30), H(90, 30), P(90, 50), P(10, 50)});
    CurveDC rec(false);
    // Drawing from index 1 assumes the pen already stands on the first point; two cubics and one
    // closing line come out.
    b->DrawBeziers(&rec, 1, b->VectCount());
    EXPECT_EQ(rec.surface.Count(GdiOp::PolyBezierTo), 2);
    EXPECT_EQ(rec.surface.Count(GdiOp::LineTo), 1);
    rec.surface.Clear();
    b->DrawControls(&rec, 0, b->VectCount());
    auto lines = rec.surface.Calls(GdiOp::LineTo);
    // There are four handles, so four control lines link each one to its anchor, drawn with
    // R2_XORPEN so that drawing them a second time erases them.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].pts.back().x, 10); // first handle to the anchor before it
    EXPECT_EQ(lines[1].pts.back().x, 50); // second handle to the anchor after it
    EXPECT_EQ(lines[0].rop, R2_XORPEN);
    // Every point of a closed path selected: the shared start is marked once.
    rec.surface.Clear();
    b->SelectAll();
    b->DrawSelectedPoints(&rec);
    int rows = 0; // five for a diamond, three for a break's block
    // Seven points are counted, not eight: index 7 shares the start's position and is marked once.
    for (int i = 0; i < 7; ++i)
        rows += b->Vect(i).flags == CBezierItem::kBreak ? 3 : 5;
    EXPECT_EQ(rec.surface.Count(GdiOp::LineTo), rows);

    // A 100 by 100 white raster takes the same drawing, for a saved image and for pixel checks
    // around the break anchor.
    platform::RasterSurface raster(100, 100, 0xFFFFFF);
    struct RasterDC : CJoxDC {
        explicit RasterDC(platform::RasterSurface& s) {
            Attach(platform::CreateSurfaceDC(&s));
            SetMapMode(1);
            SetWindowExt(1, 1);
            SetViewportExt(1, -1);
            SetViewportOrg(0, 100);
        }
    } dc(raster);
    CPen pen(PS_SOLID, 0, COLORREF(0));
    CPen* old = dc.SelectObject(&pen);
    dc.MoveTo(10, 50);
    b->DrawBeziers(&dc, 1, b->VectCount());
    CPen grey(PS_SOLID, 0, CJoxDC::XorPenColour());
    dc.SelectObject(&grey);
    b->DrawControls(&dc, 0, b->VectCount());
    b->DrawPoint(&dc, 6, 3, 0);
    // Points 6 and 3 are marked directly, the second with kBreak.
    b->DrawPoint(&dc, 3, 3, CBezierItem::kBreak);
    dc.SelectObject(old);
    b->DrawSelectedPoints(&dc);
    raster.Flush();
    ASSERT_TRUE(raster.SavePng(std::string(TEST_BINARY_DIR) + "/bezier_item.png"));
    // Drawing must leave the map mode and the raster operation as it found them, R2_COPYPEN even
    // after the XOR control lines.
    EXPECT_EQ(dc.GetMapMode(), 1);
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    // The break anchor at (50, 50) is a filled block of three rows.
    EXPECT_NE(raster.Pixel(49, 49), COLORREF(0xFFFFFF));
    EXPECT_NE(raster.Pixel(51, 51), COLORREF(0xFFFFFF));
}

// A whole design
// -----------------------------------------------------------------------------------

class CurvedDesign : public AppSettingsTest {};

TEST_F(CurvedDesign, SavedOpenedAndSavedAgainIsByteIdentical) {
    auto page = std::unique_ptr<CJoxPage>(static_cast<CJoxPage*>(CJoxPage::CreateObject()));
    auto* spline = new CVectorArticle;
    auto* s = new CSplineItem;
    for (CSb p : {P(0, 0), P(10000, 5000), B(20000, 0), P(30000, 5000), P(0, 0)})
        s->Vect(p);
    // The spline's curves are built before the article takes the item.
    s->MakeCurves();
    spline->Item(s);
    page->RootArticle()->AddChild(spline);
    auto* bezier = new CVectorArticle;
    auto* b = TwoCurves().release();
    b->DrawLine(3);
    bezier->Item(b);
    page->RootArticle()->AddChild(bezier);
    // Both articles drop their extents, and the page recomputes its own before saving.
    spline->InvExtents(1);
    bezier->InvExtents(1);
    page->RecalcExtents(0);

    const std::string first = m_box.Path("Curves.KDX"), second = m_box.Path("Again.KDX");
    ASSERT_TRUE(page->OnSaveDocument(CString::FromUtf8(first)));
    auto opened = std::unique_ptr<CJoxPage>(static_cast<CJoxPage*>(CJoxPage::CreateObject()));
    ASSERT_TRUE(opened->OnOpenDocument(CString::FromUtf8(first)));
    auto* a = static_cast<CVectorArticle*>(opened->RootArticle()->GetFirstChild());
    ASSERT_TRUE(a);
    auto* back = DynamicDowncast<CSplineItem>(a->GetItem());
    ASSERT_TRUE(back);
    // Five points give four spans.
    EXPECT_EQ(back->Bezier()->GetSize(), 4); // rebuilt while loading
    EXPECT_EQ(back->Extents(), s->Extents());
    ASSERT_TRUE(opened->OnSaveDocument(CString::FromUtf8(second)));
    std::ifstream f1(first, std::ios::binary), f2(second, std::ios::binary);
    std::vector<char> b1((std::istreambuf_iterator<char>(f1)), {});
    std::vector<char> b2((std::istreambuf_iterator<char>(f2)), {});
    EXPECT_FALSE(b1.empty());
    // The second save, made from the opened page, must match the first byte for byte; the
    // non-empty check stops two empty files from passing.
    EXPECT_EQ(b1, b2);
}

// Repainting --------------------------------------------------------------------------------------

namespace {

// Keeps what the document tells it.
class CHintView : public CJoxView {
public:
    // Logs every hint; an object that is not a CAreaHint is logged as the window (−1, −1, −1, −1),
    // so both lists stay the same length.
    void OnUpdate(CView*, LPARAM hint, CObject* hintObject) override {
        hints.push_back(hint);
        const auto* area = DynamicDowncast<CAreaHint>(hintObject);
        areas.push_back(area ? area->Area() : CWindow(-1, -1, -1, -1));
    }
    void OnDraw(CJoxDC*) override {}
    std::vector<LPARAM> hints;
    std::vector<CWindow> areas;
};

} // namespace

TEST_F(CurvedDesign, RepaintRequestsNameTheOldAndNewAreas) {
    auto page = std::unique_ptr<CJoxPage>(static_cast<CJoxPage*>(CJoxPage::CreateObject()));
    // Automatic deletion is turned off, so only the unique_ptr frees the page.
    page->m_bAutoDelete = FALSE;
    CHintView view;
    page->AddView(&view);
    Item b = MakeItem({P(0, 0), H(0, 100), H(100, 100), P(100, 0)});
    // Reading FullExtents first gives the item its old window (0, 0, 100, 100) before the handle
    // moves to (0, 500).
    EXPECT_EQ(b->FullExtents(), CWindow(0, 0, 100, 100));
    b->Vect(H(0, 500), 1);
    // One call sends hint 7 twice, first with the old extents and then with the new (0, 0, 100,
    // 500).
    b->UpdateViews(&view, 7);
    ASSERT_EQ(view.areas.size(), 2u);
    EXPECT_EQ(view.hints, (std::vector<LPARAM>{7, 7}));
    EXPECT_EQ(view.areas[0], CWindow(0, 0, 100, 100));
    EXPECT_EQ(view.areas[1], CWindow(0, 0, 100, 500));
    // Without points nothing is asked; without a document only the extents refresh.
    CBezierItem empty;
    empty.UpdateViews(&view, 1);
    EXPECT_EQ(view.areas.size(), 2u);
    b->UpdateViews(nullptr, 1);
    EXPECT_EQ(view.areas.size(), 2u);
    page->RemoveView(&view);
}

// The count of live items is what lets a page without any skip the search for circles: made
// and copied items count, and none is left once each is gone.
TEST(BezierItemCensus, CopiesAndDeletionsAreCounted) {
    // The count is shared by every test, so this first checks that no earlier test leaked an item.
    ASSERT_FALSE(CBezierItem::AnyAlive()) << "an item of another test left alive";
    auto* made = new CBezierItem(3);
    EXPECT_TRUE(CBezierItem::AnyAlive());
    // The copy is a second live item, which keeps the count up after the original is deleted.
    CBezierItem* copy = made->Copy(0);
    delete made;
    EXPECT_TRUE(CBezierItem::AnyAlive()) << "the copy is still alive";
    delete copy;
    EXPECT_FALSE(CBezierItem::AnyAlive());
}
