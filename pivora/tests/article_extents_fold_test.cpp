// A parent's extents taken from its children as each is measured in row order: whatever the
// order of moves, measures, marks and link edits, they equal the union of the children's, and
// the row the fold knows, when it knows one, is the row.
#include "pivora/article.h"

#include "article_fixtures.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

CBoxItem* BoxOf(CArticle* a) {
    return static_cast<CBoxItem*>(a->GetItem());
}

CWindow UnionOfBoxes(const CArticle& root) {
    CWindow w = CWindow::EmptyExtent();
    for (CTree* t = root.GetFirstChild(); t; t = t->GetRsibling()) {
        const CWindow& b = BoxOf(static_cast<CArticle*>(t))->m_Box;
        if (w.x1 > w.x2) {
            w = b;
            continue;
        }
        w = CWindow(std::min(w.x1, b.x1), std::min(w.y1, b.y1), std::max(w.x2, b.x2),
                    std::max(w.y2, b.y2));
    }
    return w;
}

std::vector<CTree*> Row(const CArticle& root) {
    std::vector<CTree*> row;
    for (CTree* t = root.GetFirstChild(); t; t = t->GetRsibling())
        row.push_back(t);
    return row;
}

} // namespace

TEST(ArticleExtentsFold, EqualsTheUnionOfTheChildrenWhateverTheOrderOfChanges) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<LONG> pos(-1000, 1000), size(0, 300);
    auto box = [&] {
        const LONG x = pos(rng), y = pos(rng);
        return CWindow(x, y, x + size(rng), y + size(rng));
    };
    CArticle root;
    std::vector<CArticle*> children;
    auto add = [&] {
        const CWindow b = box();
        CArticle* a = MakeBoxArticle(L"box", &b);
        root.AddChild(a);
        a->InvExtents(1);
        children.push_back(a);
    };
    auto move = [&](CArticle* a) {
        BoxOf(a)->m_Box = box();
        a->GetItem()->InvExtents(1);
    };
    for (int i = 0; i < 12; ++i)
        add();
    int known = 0;
    enum { kPassInOrder, kMoveOne, kMeasureOne, kMarkRoot, kAdd, kDetach, kToFront, kCount };
    std::uniform_int_distribution<int> op(0, kCount - 1);
    for (int step = 0; step < 3000; ++step) {
        std::uniform_int_distribution<size_t> which(0, children.size() - 1);
        switch (op(rng)) {
        case kPassInOrder:
            // As an import moves what it made: each moved and measured in turn.
            for (CTree* t : Row(root)) {
                auto* a = static_cast<CArticle*>(t);
                move(a);
                a->Extents(0);
            }
            break;
        case kMoveOne:
            move(children[which(rng)]);
            break;
        case kMeasureOne:
            children[which(rng)]->Extents(0);
            break;
        case kMarkRoot:
            root.InvExtents(1);
            break;
        case kAdd:
            add();
            break;
        case kDetach:
            if (children.size() > 2) {
                const size_t k = which(rng);
                children[k]->Detach();
                delete children[k];
                children.erase(children.begin() + std::ptrdiff_t(k));
            }
            break;
        case kToFront:
            // Relinked without a measure: the row changes under a fold that may have ended.
            if (children.size() > 2) {
                CArticle* a = children[which(rng)];
                a->Detach();
                root.Add1stChild(a);
            }
            break;
        }
        if (const std::vector<CTree*>* row = root.KnownChildRow()) {
            ASSERT_EQ(*row, Row(root)) << step;
            ++known;
        }
        if (step % 3 == 0) {
            root.InvExtents(1);
            ASSERT_EQ(root.Extents(0), UnionOfBoxes(root)) << step;
            ASSERT_EQ(root.FullExtents(), UnionOfBoxes(root)) << step;
        }
    }
    EXPECT_GT(known, 100);
}
