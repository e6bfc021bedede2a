#include "vector/vector_article_paint.h"

#include "vector_fixtures.h"

#include "pivora/colour_palette.h"
#include "vector/item_path.h"
#include "vector/vector_style_pb.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A kind of article whose colours do not follow from its styles alone.
class CRedArticle : public CVectorArticle {
public:
    int GetLineColour(COLORREF& rgb) override { return rgb = 0x0000FF, 1; }
};

class VectorPaintValuesTest : public VectorTest {
protected:
    void SetUp() override {
        VectorTest::SetUp();
        m_page = NewPage();
        m_palette = m_page->GetColourPalette(true, eColourPaletteDefault);
        CVectorStylePB* table = CVectorArticle::fnGetVectorStylePB(m_page.get());
        table->fnResize(4);
        for (int i = 0; i < 4; ++i)
            table->fnMap2VectorStyle(i)->fnSetColPalIdx(i);
        for (int i = 0; i < 4; ++i)
            m_palette->SetColour(i, RGB(10 * i, 20 * i, 30 * i));
    }
    CVectorArticle* Add(CVectorArticle* a, int style, int fill, int thickness) {
        a->Item(Square(0, 0, 1000));
        a->SetPaletteIndex(style);
        a->SetFillPaletteIndex(fill);
        m_page->RootArticle()->AddChild(a);
        if (thickness)
            a->fnSaveValue(CVectorArticle::kLineThickness, thickness, 0);
        a->ShareEffects();
        return a;
    }
    // What the article answers without the values kept.
    static void Expect(CVectorArticle* a, const char* name) {
        VECTOR_PROPERTIES_TYPE kept, read;
        FnPaintVectorProperties(a, &kept);
        CVectorArticle::GetVectorProperties(a, &read);
        EXPECT_EQ(std::memcmp(&kept, &read, sizeof kept), 0) << name;
        COLORREF line = 1, fill = 1, readLine = 2, readFill = 2;
        FnPaintColours(a, line, fill);
        a->GetLineColour(readLine);
        a->GetFillColour(readFill);
        EXPECT_EQ(line, readLine) << name;
        EXPECT_EQ(fill, readFill) << name;
        // Named values, set and unset, in turn as a path asks for them.
        for (const wchar_t* value : {CVectorArticle::kLineThickness, L".NOT_SET"})
            for (int def : {0, 9})
                EXPECT_EQ(FnPaintValue(a, value, def), FnDrawValue(a, value, def)) << name;
    }

    std::unique_ptr<CJoxPage> m_page;
    CColourPalette* m_palette = nullptr;
};

// Articles sharing a list of named values or a style answer their own values however the
// paint met them first; after the paint a change of list, style or palette is seen.
TEST_F(VectorPaintValuesTest, KeptValuesAreTheArticlesOwnAndLastOnlyForOnePaint) {
    struct Row {
        const char* name;
        CVectorArticle* article;
    };
    const std::vector<Row> rows = {
        {"thick, style 1", Add(new CVectorArticle, 1, -1, 3)},
        {"same list, style 2", Add(new CVectorArticle, 2, -1, 3)},
        {"other list, style 1", Add(new CVectorArticle, 1, -1, 7)},
        {"no values, own fill", Add(new CVectorArticle, 1, 3, 0)},
        {"the styles of the one before", Add(new CVectorArticle, 1, 3, 7)},
        {"colours of its own", Add(new CRedArticle, 1, -1, 3)},
    };
    // The two first articles hold one list.
    EXPECT_EQ(&std::as_const(*rows[0].article).Effects(),
              &std::as_const(*rows[1].article).Effects());
    {
        CVectorPaintValues paint;
        for (int pass = 0; pass < 2; ++pass)
            for (const Row& r : rows)
                Expect(r.article, r.name);
    }
    // Reading kept values leaves the list shared.
    EXPECT_EQ(&std::as_const(*rows[0].article).Effects(),
              &std::as_const(*rows[1].article).Effects());
    m_palette->SetColour(1, RGB(200, 100, 50));
    rows[0].article->fnSaveValue(CVectorArticle::kLineThickness, 5, 0);
    rows[0].article->ShareEffects();
    rows[1].article->SetPaletteIndex(3);
    CVectorPaintValues paint;
    for (const Row& r : rows)
        Expect(r.article, r.name);
    VECTOR_PROPERTIES_TYPE p;
    FnPaintVectorProperties(rows[0].article, &p);
    EXPECT_EQ(p.nLineThickness, 4);
    COLORREF line = 0, fill = 0;
    FnPaintColours(rows[2].article, line, fill);
    EXPECT_EQ(line, RGB(200, 100, 50));
}

} // namespace
