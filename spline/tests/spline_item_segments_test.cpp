#include "spline/spline_item.h"

#include "pivora/mat2d.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using Spline = std::unique_ptr<CSplineItem>;

// A path of corners only: its segments are lines that follow the points.
Spline Corners() {
    auto s = std::make_unique<CSplineItem>();
    for (const CLpoint p :
         {CLpoint(0, 0), CLpoint(100, 0), CLpoint(100, 100), CLpoint(0, 100), CLpoint(50, 40)})
        s->Vect(CSb(CSplineItem::kBreak, p));
    s->MakeCurves();
    // Left pending: flattened when first read, from the segments of before the change.
    s->MakePktArray(CSplineItem::kCopyLevel);
    return s;
}

} // namespace

// Segments that follow the points are not stored; whatever changes the points afterwards finds
// the segments and pending elements that stored segments would have kept.
TEST(SplineItemSegments, LinesThatFollowThePointsActAsStoredOnes) {
    CMat2d shift;
    shift.m6 = 30;
    const struct {
        const char* what;
        std::function<void(CSplineItem&)> change;
    } cases[] = {
        {"nothing", [](CSplineItem&) {}},
        {"a point set",
         [](CSplineItem& s) {
             s.Vect(CSb(CSplineItem::kBreak, {7, 9}), 2);
         }},
        {"a point written through its pointer", [](CSplineItem& s) { s.VectPtr(1)->pt.y += 30; }},
        {"points moved in place", [&](CSplineItem& s) { s.TransformElement(&shift, 0, 3); }},
        {"a point deleted", [](CSplineItem& s) { s.DelVect(1, 1); }},
        {"a point added",
         [](CSplineItem& s) {
             s.Vect(CSb(CSplineItem::kBreak, {200, 5}));
         }},
        {"every point dropped", [](CSplineItem& s) { s.DelVect(); }},
        {"the array changed", [](CSplineItem& s) { s.Vect()->RemoveAt(0, 2); }},
        {"a segment changed", [](CSplineItem& s) { s.BezierPtr(1)->end.x += 5; }},
        {"points inserted and rebuilt",
         [](CSplineItem& s) {
             CSb p(CSplineItem::kSmooth, {60, 60});
             s.InsertElement(2, &p, 1);
         }},
        {"reversed", [](CSplineItem& s) { s.fnReverse(); }},
    };
    for (const auto& c : cases) {
        Spline lazy = Corners(), stored = Corners();
        (void)stored->Bezier(); // asked for as an array: stored from here on
        c.change(*lazy);
        c.change(*stored);
        EXPECT_EQ(stored->FingerprintPoints(), lazy->FingerprintPoints()) << c.what;
        EXPECT_EQ(stored->FingerprintSegments(), lazy->FingerprintSegments()) << c.what;
        ASSERT_EQ(stored->Pkt()->GetSize(), lazy->Pkt()->GetSize()) << c.what;
        EXPECT_EQ(stored->FingerprintElements(), lazy->FingerprintElements()) << c.what;
        EXPECT_EQ(stored->Extents(), lazy->Extents()) << c.what;
    }
}

// A copy takes the lines over and follows its own points, not the original's.
TEST(SplineItemSegments, ACopyFollowsItsOwnPoints) {
    Spline original = Corners();
    Spline copy(static_cast<CSplineItem*>(original->CopyObject(nullptr)));
    original->Vect(CSb(CSplineItem::kBreak, {-70, -70}), 0);
    EXPECT_EQ(CLpoint(0, 0), copy->Segments().GetAt(0).start);
    EXPECT_TRUE(copy->Segments().Lines());
    EXPECT_EQ(CLpoint(0, 0), copy->Bezier(0).start);
    EXPECT_EQ(Corners()->FingerprintSegments(), copy->FingerprintSegments());
}
