// The fold of an article's children's extents, seen by the article's own sources only.
#pragma once

#include "pivora/article.h"

#include <cstdint>
#include <vector>

// What the measured children of an article come to: the first of its row up to `last`, each
// measured since the fold began and none marked changed or moved since, with no link edit
// anywhere. Taken instead of a walk of the row once it reaches the last child.
struct CArticle::ChildFold {
    const CTree* last = nullptr;
    uint64_t edits = 0;
    bool open = false;
    CWindow extents = CWindow::EmptyExtent();
    CWindow full = CWindow::EmptyExtent();
    // The children taken, in row order: once the fold reaches the last child, the row itself.
    std::vector<CTree*> row;

    void Begin() {
        last = nullptr;
        row.clear();
        edits = CTree::LinkEdits();
        open = true;
        extents = full = CWindow::EmptyExtent();
    }
    bool Holds() const { return open && edits == CTree::LinkEdits(); }
    bool IsNext(const CTree* child) const { return child->GetLsibling() == last; }
};
