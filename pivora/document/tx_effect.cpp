/*
 * A base effect whose transforms change nothing: the single point is copied to the outputs, items
 * and articles come back as given, and the point-array forms return nullptr. Only the property
 * flags are copied and stored, as a single record.
 */
#include "pivora/tx_effect.h"

#include "pivora/rec_archive.h"
#include "pivora/record_fields.h"

IMPLEMENT_SERIAL(CTxEffect, CObject, 0)

void CTxEffect::Xform(int x, int y, int& outX, int& outY) {
    outX = x;
    outY = y;
}

CPoint* CTxEffect::Xform(CPoint*, int, int&) {
    return nullptr;
}

CLpoint* CTxEffect::Xform(CLpoint*, int, int&) {
    return nullptr;
}

CItem* CTxEffect::Xform(CItem* item) {
    return item;
}

CArticle* CTxEffect::Xform(CArticle* article, int) {
    return article;
}

CObject* CTxEffect::CopyObject(CObject* target) {
    // A target of another kind is returned untouched and nothing is copied into it; a null target
    // gets a new effect.
    CTxEffect* to = target ? DynamicDowncast<CTxEffect>(target) : new CTxEffect;
    if (!to)
        return target;
    to->m_dwProperties = m_dwProperties;
    return to;
}

void CTxEffect::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    CRecArchive rec(ar);
    if (rec.IsStoring()) {
        rec.StoreField(kRecProperties, uint32_t(m_dwProperties));
        rec.StoreEndRec();
        return;
    }
    record_fields::ForEach(rec, [&](WORD id, DWORD len) {
        // Any id but the properties field is refused here and left to ForEach.
        if (id != kRecProperties)
            return false;
        record_fields::LoadFixed(rec, len, m_dwProperties);
        return true;
    });
}
