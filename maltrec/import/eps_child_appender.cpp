/*
 * Appends each child after the last child recorded for its parent, so no row of children is
 * walked; AddChild is the fallback.
 */
#include "maltrec/import/eps_child_appender.h"

#include "pivora/article.h"

void CEpsChildAppender::Clear() {
    m_LastChild.clear();
    m_pLastParent = nullptr;
    m_pLastChildEntry = nullptr;
}

void CEpsChildAppender::Append(CArticle* parent, CArticle* child) {
    if (m_pLastParent != parent || !m_pLastChildEntry) {
        m_pLastChildEntry = &m_LastChild[parent];
        m_pLastParent = parent;
    }
    CTree*& last = *m_pLastChildEntry;
    // The recorded child is used only while it still sits under this parent with nothing to its
    // right.
    if (last && last->GetParent() == parent && !last->GetRsibling())
        last->InsertRsibling(child);
    else
        parent->AddChild(child);
    if (child->GetParent() == parent)
        last = child;
}
