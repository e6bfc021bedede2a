#include "spline/spline_item.h"

#include "pivora/mat2d.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Spline = std::unique_ptr<CSplineItem>;

Spline Finished(Spline s) {
    s->MakeCurves();
    // Left pending: flattened when first read, from the segments of before the change.
    s->MakePktArray(CSplineItem::kCopyLevel);
    return s;
}

// A path of corners only: its segments are lines that follow the points.
Spline Corners() {
    auto s = std::make_unique<CSplineItem>();
    for (const CLpoint p :
         {CLpoint(0, 0), CLpoint(100, 0), CLpoint(100, 100), CLpoint(0, 100), CLpoint(50, 40)})
        s->Vect(CSb(CSplineItem::kBreak, p));
    return Finished(std::move(s));
}

// A closed smooth curve: its fit keeps only the control points, the ends being the points.
Spline Curve() {
    auto s = std::make_unique<CSplineItem>();
    for (const CLpoint p : {CLpoint(0, 0), CLpoint(100, -20), CLpoint(130, 90), CLpoint(40, 120),
                            CLpoint(-30, 60), CLpoint(0, 0)})
        s->Vect(CSb(CSplineItem::kSmooth, p));
    return Finished(std::move(s));
}

// A line, then a curve of smooth points: a fit of a line and cubics, straight or curved, whose
// kinds are kept in two bits each.
Spline LineAndCurve() {
    auto s = std::make_unique<CSplineItem>();
    s->Vect(CSb(CSplineItem::kBreak, {0, 0}));
    s->Vect(CSb(CSplineItem::kBreak, {90, 0}));
    for (const CLpoint p : {CLpoint(90, 0), CLpoint(120, 20), CLpoint(125, 60), CLpoint(110, 90),
                            CLpoint(70, 100), CLpoint(50, 100), CLpoint(30, 100), CLpoint(10, 100)})
        s->Vect(CSb(CSplineItem::kSmooth, p));
    s->VectPtr(9)->flags = CSplineItem::kBreak;
    return Finished(std::move(s));
}

// Breaks around one smooth point at the arc's middle: two arc segments from point to point, a
// kind that keeps its two shorts.
Spline Arc() {
    auto s = std::make_unique<CSplineItem>();
    s->Vect(CSb(CSplineItem::kBreak, {0, 0}));
    s->Vect(CSb(CSplineItem::kSmooth, {5000, 5000}));
    s->Vect(CSb(CSplineItem::kBreak, {10000, 0}));
    return Finished(std::move(s));
}

using Shape = Spline (*)();
const struct {
    const char* name;
    Shape make;
} kShapes[] = {
    {"corners", Corners},
    {"curve", Curve},
    {"line and curve", LineAndCurve},
    {"arc", Arc},
};

} // namespace

// Segments that follow the points (lines, or a fit's ends) are not stored whole; whatever changes
// the points afterwards finds the segments and pending elements that stored segments would have
// kept.
TEST(SplineItemSegments, SegmentsThatFollowThePointsActAsStoredOnes) {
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
        {"moved back",
         [](CSplineItem& s) {
             s.MoveBack({-40, 25});
         }},
        {"displaced", [](CSplineItem& s) { s.Displace(3, 1); }},
        {"fitted again", [](CSplineItem& s) { s.MakeCurves(); }},
    };
    for (const auto& shape : kShapes) {
        for (const auto& c : cases) {
            Spline lazy = shape.make(), stored = shape.make();
            ASSERT_TRUE(lazy->Segments().FollowsPoints()) << shape.name;
            (void)stored->Bezier(); // asked for as an array: stored from here on
            ASSERT_FALSE(stored->Segments().FollowsPoints());
            c.change(*lazy);
            c.change(*stored);
            const std::string what = std::string(shape.name) + ", " + c.what;
            EXPECT_EQ(stored->FingerprintPoints(), lazy->FingerprintPoints()) << what;
            EXPECT_EQ(stored->FingerprintSegments(), lazy->FingerprintSegments()) << what;
            ASSERT_EQ(stored->Pkt()->GetSize(), lazy->Pkt()->GetSize()) << what;
            EXPECT_EQ(stored->FingerprintElements(), lazy->FingerprintElements()) << what;
            EXPECT_EQ(stored->Extents(), lazy->Extents()) << what;
        }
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

    Spline curve = Curve();
    Spline curveCopy(static_cast<CSplineItem*>(curve->CopyObject(nullptr)));
    curve->Vect(CSb(CSplineItem::kSmooth, {-70, -70}), 1);
    EXPECT_TRUE(curveCopy->Segments().FollowsPoints());
    EXPECT_EQ(Curve()->FingerprintSegments(), curveCopy->FingerprintSegments());

    for (const auto& shape : kShapes) {
        Spline made = shape.make();
        Spline copied(static_cast<CSplineItem*>(made->CopyObject(nullptr)));
        EXPECT_TRUE(copied->Segments().FollowsPoints()) << shape.name;
        EXPECT_EQ(made->FingerprintSegments(), copied->FingerprintSegments()) << shape.name;
    }
}

// The kinds the unstored forms keep read back as the fit made them.
TEST(SplineItemSegments, UnstoredKindsReadBackAsFitted) {
    Spline mixed = LineAndCurve();
    const CSplineSegments& segments = mixed->Segments();
    ASSERT_EQ(9, segments.GetSize());
    EXPECT_EQ(CBezier::kLine, segments[0].type);
    EXPECT_EQ(CBezier::kCubic, segments[4].type);
    Spline arc = Arc();
    ASSERT_EQ(2, arc->Segments().GetSize());
    EXPECT_EQ(CBezier::kArc, arc->Segments()[0].type);
    EXPECT_EQ(CBezier::kArc, arc->Segments()[1].type);
    for (Spline* s : {&mixed, &arc}) {
        const CSplineSegments& lazy = (*s)->Segments();
        std::vector<CBezier> read;
        for (INT_PTR i = 0; i < lazy.GetSize(); ++i)
            read.push_back(lazy[i]);
        CBezierArray& stored = *(*s)->Bezier();
        ASSERT_EQ(INT_PTR(read.size()), stored.GetSize());
        for (INT_PTR i = 0; i < stored.GetSize(); ++i) {
            EXPECT_EQ(read[size_t(i)].type, stored[i].type);
            EXPECT_EQ(read[size_t(i)].curved, stored[i].curved);
            EXPECT_EQ(read[size_t(i)].control1, stored[i].control1);
            EXPECT_EQ(read[size_t(i)].control2, stored[i].control2);
        }
    }
}
