/*
 * A parameter block with a fixed id that owns an effect and an article holding a saved design.
 * fnSaveDesignData moves the page root's children into that article, and fnRestoreDesignData moves
 * them back and rebuilds the root's links. fnAddToDoc makes this block the one the page finds by
 * that id. Stores write the enabled flag, the effect and the saved design as records; loads go
 * through LoadGroup.
 */
#include "pivora/document/tx_effect_param.h"

#include "pivora/article.h"
#include "pivora/jox_page.h"
#include "pivora/rec_archive.h"
#include "pivora/record_fields.h"
#include "pivora/tx_effect.h"

IMPLEMENT_SERIAL(CTxEffectParam, CParamBlk, 0)

CTxEffectParam::CTxEffectParam() : CParamBlk(kTxEffectParamId), m_pSavedDesign(new CArticle) {}

// A loaded held design may head a row; the block owns all of it.
CTxEffectParam::~CTxEffectParam() {
    delete m_pEffect;
    CTree::DeleteRow(m_pSavedDesign);
}

// Setting the same pointer again keeps it; a different one frees the old effect, and the block
// owns the new one.
void CTxEffectParam::SetEffect(CTxEffect* effect) {
    if (m_pEffect != effect)
        delete m_pEffect;
    m_pEffect = effect;
}

CTxEffectParam* CTxEffectParam::fnAddToDoc(CTxEffectParam* block, CJoxPage* page) {
    if (!page || !block)
        return block;
    // Any other block found by the id is removed so that this block takes its place.
    CParamBlk* current = page->FindParam(kTxEffectParamId);
    if (current == block)
        return block;
    if (current)
        page->RemoveParam(current);
    // A block that is already on the page further down is not added twice.
    if (page->FindParam(block) < 0)
        page->AddParam(block);
    return block;
}

void CTxEffectParam::fnSaveDesignData(CJoxPage* page) {
    if (!page)
        return;
    CArticle* root = page->RootArticle();
    // The first child is taken each time until none is left, so the children keep their order at
    // the end of the saved article.
    while (CTree* child = root->GetFirstChild()) {
        child->Detach();
        m_pSavedDesign->AddChild(child);
    }
}

void CTxEffectParam::fnRestoreDesignData(CJoxPage* page) {
    if (!page)
        return;
    CArticle* root = page->RootArticle();
    while (CTree* child = m_pSavedDesign->GetFirstChild()) {
        child->Detach();
        root->AddChild(child);
        if (auto* a = DynamicDowncast<CArticle>(child))
            a->SetDocument(page);
    }
    // Rebuilding the links resets the root's last child and every parent and left-sibling link
    // below it after the moves.
    root->BuildLinks();
    root->InvExtents(1);
}

void CTxEffectParam::Serialize(CArchive& ar) {
    CParamBlk::Serialize(ar);
    if (ar.IsLoading()) {
        LoadGroup(ar);
        return;
    }
    CRecArchive rec(ar);
    rec.StoreField(kRecEnabled, int32_t(m_bEnabled));
    // The casts pick the pointer overload, which writes each object through WriteObject, so a null
    // effect can be stored as well.
    rec.StoreField(kRecEffect, static_cast<const CObject*>(m_pEffect));
    rec.StoreField(kRecSavedDesign, static_cast<const CObject*>(m_pSavedDesign));
    rec.StoreEndRec();
}

void CTxEffectParam::LoadGroup(CArchive& ar) {
    using record_fields::LoadFixed;
    using record_fields::LoadSized;
    CRecArchive rec(ar);
    record_fields::ForEach(rec, [&](WORD id, DWORD len) {
        switch (id) {
        case kRecEnabled:
            LoadFixed(rec, len, m_bEnabled);
            return true;
        case kRecEffect:
            LoadSized(rec, len, [&] { SetEffect(rec.LoadObject<CTxEffect>()); });
            return true;
        case kRecSavedDesign:
            LoadSized(rec, len, [&] {
                CArticle* saved = rec.LoadObject<CArticle>();
                // The old row is freed only after the new article has been read, so a load that
                // throws keeps the previous design.
                CTree::DeleteRow(m_pSavedDesign);
                // A block stored without its article still holds an empty one.
                m_pSavedDesign = saved ? saved : new CArticle;
                // The loaded article's parent, left-sibling and last-child links are built here
                // from its first-child and right-sibling links.
                m_pSavedDesign->BuildLinks();
            });
            return true;
        default:
            return false;
        }
    });
}
