/*
 * CPropertiesUndo records an article's property flags, its item's property flags and a copy of its
 * effects, and DoUndo writes that record back. SetArticle takes the record; CreateRedo builds a
 * second undo for the same article, copying operation, recurse and redraw settings and taking a
 * new record of the article's state at that moment.
 */
#include "design/document/properties_undo.h"

#include "design/design_page.h"

#include <utility>

IMPLEMENT_DYNAMIC(CPropertiesUndo, CBaseUndo)

void CPropertiesUndo::SetArticle(CArticle* article) {
    m_pArticle = article;
    // Effects are cleared before anything else, so a null article or a repeated call leaves no
    // effects from an earlier record.
    m_Effects.RemoveAll();
    if (!article)
        return;
    m_dwArticleProperties = article->GetProperties();
    // The item's flags are recorded only when the article has an item; otherwise
    // m_dwItemProperties keeps whatever it held.
    if (CItem* item = article->GetItem())
        m_dwItemProperties = item->GetProperties();
    m_Effects.Append(std::as_const(*article).Effects());
}

void CPropertiesUndo::DoUndo(CDesignPage* page) {
    if (!m_pArticle)
        return;
    // Views are notified both before and after the change, so they are told about the article in
    // its old state and again in its restored one.
    page->UpdateAllViews(nullptr, CDesignPage::kHintArticle, m_pArticle);
    // A nonzero m_nRecurse is passed on as the recurse flag.
    m_pArticle->SetProperties(m_dwArticleProperties, m_nRecurse != 0);
    if (CItem* item = m_pArticle->GetItem())
        item->SetProperties(m_dwItemProperties);
    m_pArticle->InvExtents(1);
    // The article's effects are replaced as a whole by the recorded copy, not merged with it.
    m_pArticle->RemoveAllEffects();
    m_pArticle->Effects().Append(m_Effects);
    m_pArticle->ShareEffects();
    page->UpdateAllViews(nullptr, CDesignPage::kHintArticle, m_pArticle);
}

CBaseUndo* CPropertiesUndo::CreateRedo(CDesignPage*) {
    auto* redo = new CPropertiesUndo;
    redo->SetOperation(GetOperation());
    redo->SetArticle(m_pArticle);
    redo->SetRecurse(m_nRecurse);
    redo->SetRedraw(m_nRedraw);
    return redo;
}
