// The article's cached extents: marked changed up to the root, measured when asked for, and a
// parent's taken from the children it saw measured in row order instead of a walk of the row.
#include "pivora/article.h"

#include "pivora/document/article_fold.h"
#include "pivora/document/article_rare.h"
#include "pivora/item.h"

#include <new>

namespace {

bool IsNonEmpty(const CWindow& w) {
    return w.x2 >= w.x1 && w.y2 >= w.y1;
}

void Widen(CWindow& w, const CWindow& by) {
    if (!IsNonEmpty(w)) {
        w = by;
        return;
    }
    if (by.x1 < w.x1)
        w.x1 = by.x1;
    if (by.y1 < w.y1)
        w.y1 = by.y1;
    if (by.x2 > w.x2)
        w.x2 = by.x2;
    if (by.y2 > w.y2)
        w.y2 = by.y2;
}

} // namespace

// Extents -----------------------------------------------------------------------------------

void CArticle::InvExtents(int on) {
    m_bInvExtents = on != 0;
    if (m_bEffectsOpen)
        ShareEffects();
    if (!on)
        return;
    // A fold of the children starts afresh unless it still holds.
    if (m_pFirstChild) {
        std::unique_ptr<ChildFold>& fold = RareMade().fold;
        if (!fold)
            fold = std::make_unique<ChildFold>();
        if (!fold->Holds())
            fold->Begin();
    }
    // Each parent's fold stays only when the child changing is the next one it is to take; a
    // change from the first child starts it again (a pass over the row, as a move is).
    const CTree* from = this;
    for (CArticle* a = DynamicDowncast<CArticle>(m_pParent); a;
         from = a, a = DynamicDowncast<CArticle>(a->m_pParent)) {
        a->m_bInvExtents = on != 0;
        ChildFold* fold = a->Fold();
        if (!fold || fold->IsNext(from))
            continue;
        if (from->GetLsibling())
            fold->open = false;
        else
            fold->Begin();
    }
}

CWindow CArticle::Extents(unsigned int flags) {
    if (m_bInvExtents) {
        RecalcExtents(flags);
        m_bInvExtents = false;
        FoldIntoParent();
    }
    return m_Extents;
}

void CArticle::FoldIntoParent() {
    auto* parent = DynamicDowncast<CArticle>(m_pParent);
    if (!parent || !parent->Fold())
        return;
    // One further along is left for its turn: only one already taken can have changed, and
    // that was marked (InvExtents), which closed the fold.
    ChildFold& fold = *parent->Fold();
    if (!fold.Holds() || !fold.IsNext(this))
        return;
    try {
        fold.row.push_back(this);
    } catch (const std::bad_alloc&) {
        fold.open = false; // the row is walked again, as before any fold
        return;
    }
    if (IsNonEmpty(m_Extents)) {
        Widen(fold.extents, m_Extents);
        Widen(fold.full, m_FullExtents);
    }
    fold.last = this;
}

const std::vector<CTree*>* CArticle::KnownChildRow() const {
    const ChildFold* fold = Fold();
    if (!fold || !fold->Holds() || !fold->last || fold->last != GetLastChild() ||
        fold->row.empty() || fold->row.front() != GetFirstChild())
        return nullptr;
    return &fold->row;
}

CWindow CArticle::FullExtents() {
    if (m_bInvExtents)
        Extents(0);
    return m_FullExtents;
}

CWindow& CArticle::RecalcExtents(unsigned int flags) {
    m_Extents = CWindow::EmptyExtent();
    m_FullExtents = CWindow::EmptyExtent();
    if (m_pItem && !m_pItem->IsHidden()) {
        CWindow e = m_pItem->Extents();
        if (IsNonEmpty(e)) {
            Widen(m_Extents, e);
            Widen(m_FullExtents, m_pItem->FullExtents());
        }
    }
    // Without an item of its own the children's union is the extents: a fold that reached the
    // last child is that union, taken in the same order.
    const bool onlyChildren = !IsNonEmpty(m_Extents) && !IsNonEmpty(m_FullExtents);
    const ChildFold* fold = Fold();
    if (onlyChildren && fold && fold->Holds() && fold->last && fold->last == GetLastChild()) {
        m_Extents = fold->extents;
        m_FullExtents = fold->full;
        return m_Extents;
    }
    for (CTree* t = m_pFirstChild; t; t = t->GetRsibling()) {
        auto* a = DynamicDowncast<CArticle>(t);
        if (!a)
            continue;
        CWindow e = a->Extents(flags);
        if (IsNonEmpty(e)) {
            Widen(m_Extents, e);
            Widen(m_FullExtents, a->FullExtents());
        }
    }
    return m_Extents;
}
