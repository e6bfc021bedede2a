// A spline item's stored points, damaged records, and the curves of an opened page.
#include "spline/spline_item.h"

#include "curve_fixtures.h"
#include "pivora/jox_page.h"
#include "pivora/tests/app_settings_fixture.h"
#include "vector/vector_article.h"

#include "platform/core/exceptions.h"
#include "platform/windowing/message_box.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Storage ----------------------------------------------------------------------------------------

TEST(SplineItemStorage, PointsAreStoredAsCountAndTwelveBytePoints) {
    const std::vector<CSb> points = {P(1, -2), B(-70000, 65536), CSb(0x300, CLpoint(5, 6))};
    auto s = MakeCurveItem<CSplineItem>({points[0], points[1], points[2]});
    std::vector<BYTE> bytes = StoreObject(s.get());
    const std::vector<BYTE> group = PointGroupBytes(points);
    ASSERT_GE(bytes.size(), group.size());
    EXPECT_EQ(std::vector<BYTE>(bytes.end() - group.size(), bytes.end()), group);

    auto loaded = LoadObject<CSplineItem>(bytes);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->VectCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(loaded->Vect(i), points[i]);
    // Rebuilt on load; a flag word with the break bit among others still breaks.
    EXPECT_EQ(Types(*loaded), (std::vector<int>{CBezier::kLine, CBezier::kLine}));
    EXPECT_EQ(loaded->Pkt()->GetSize(), 0);
    EXPECT_EQ(StoreObject(loaded.get()), bytes);
}

TEST(SplineItemStorage, DamagedPointFieldsRaiseAndOddOnesLoad) {
    auto s = MakeCurveItem<CSplineItem>({P(1, 2), P(3, 4)});
    std::vector<BYTE> bytes = StoreObject(s.get());
    const size_t group = PointGroupBytes({P(1, 2), P(3, 4)}).size();
    const size_t countAt = bytes.size() - group + 6;
    // A count beyond the stream.
    std::vector<BYTE> big = bytes;
    big[countAt] = 0x00;
    big[countAt + 1] = 0x10;
    EXPECT_THROW(LoadObject<CSplineItem>(big), CArchiveException);
    // Every cut of the stream raises; none crashes.
    for (size_t n = 0; n < bytes.size(); ++n)
        EXPECT_THROW(LoadObject<CSplineItem>(std::vector<BYTE>(bytes.begin(), bytes.begin() + n)),
                     CArchiveException)
            << "length " << n;
    // A closed curve of two points and coordinates at the limits load, measure and flatten.
    auto odd = MakeCurveItem<CSplineItem>(
        {P(INT32_MIN, INT32_MAX), P(INT32_MAX, INT32_MIN), P(INT32_MIN, INT32_MAX)});
    auto back = LoadObject<CSplineItem>(StoreObject(odd.get()));
    ASSERT_EQ(back->Bezier()->GetSize(), 2);
    back->MakePktArray(4);
    (void)back->Extents();
    auto pair = LoadObject<CSplineItem>(StoreObject(MakeSpline({P(7, 7), P(7, 7)}).get()));
    EXPECT_EQ(pair->Bezier()->GetSize(), 1);
}

// Opening ---------------------------------------------------------------------------------------

namespace {

class SplineItemOpened : public AppSettingsTest {
    platform::MessageBoxResponder m_boxes;
};

} // namespace

// The curves of a page are fitted at the end of its load, many at once on several threads:
// each comes out as the fit of its own points, as if fitted alone when it was read.
TEST_F(SplineItemOpened, EveryOpenedCurveIsTheFitOfItsOwnPoints) {
    auto page = std::unique_ptr<CJoxPage>(static_cast<CJoxPage*>(CJoxPage::CreateObject()));
    page->m_bAutoDelete = FALSE;
    constexpr int kCurves = 9000; // enough to be spread over threads
    struct Fit {
        uint64_t segments;
        CWindow extents;
    };
    std::vector<Fit> made;
    for (int i = 0; i < kCurves; ++i) {
        auto* s = new CSplineItem;
        const LONG x = LONG(i % 97) * 400, y = LONG(i / 97) * 400, d = 50 + i % 13 * 20;
        const DWORD corner = i % 3 == 2 ? CSplineItem::kBreak : CSplineItem::kSmooth;
        s->Vect(CSb(CSplineItem::kBreak, {x, y}));
        s->Vect(CSb(corner, {x + d, y + d / 3}));
        s->Vect(CSb(corner, {x + 2 * d, y - d}));
        s->Vect(CSb(corner, {x + d, y + 2 * d}));
        // Every other curve closes on its first point.
        s->Vect(CSb(CSplineItem::kBreak, i % 2 ? CLpoint(x, y) : CLpoint(x - d, y + d)));
        s->MakeCurves();
        made.push_back({s->FingerprintSegments(), s->Extents()});
        auto* a = new CVectorArticle;
        a->Item(s);
        page->RootArticle()->AddChild(a);
    }
    const std::string path = m_box.Path("home/curves.KDX");
    ASSERT_TRUE(page->OnSaveDocument(CString(path.c_str())));
    auto opened = std::unique_ptr<CJoxPage>(static_cast<CJoxPage*>(CJoxPage::CreateObject()));
    opened->m_bAutoDelete = FALSE;
    ASSERT_TRUE(opened->OnOpenDocument(CString(path.c_str())));
    int i = 0;
    for (CTree* t = opened->RootArticle()->GetFirstChild(); t; t = t->GetRsibling(), ++i) {
        ASSERT_LT(i, kCurves);
        auto* s = dynamic_cast<CSplineItem*>(static_cast<CArticle*>(t)->GetItem());
        ASSERT_NE(s, nullptr) << i;
        EXPECT_EQ(s->FingerprintSegments(), made[size_t(i)].segments) << i;
        EXPECT_EQ(s->Extents(), made[size_t(i)].extents) << i;
    }
    EXPECT_EQ(i, kCurves);
}
