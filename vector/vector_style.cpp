/*
 * Keeps a style's palette index as a tagged record: storing writes that one field and an end
 * record, and loading reads fields until none remain, skipping unknown ids.
 */
#include "vector/vector_style.h"

#include "pivora/rec_archive.h"
#include "pivora/record_fields.h"

IMPLEMENT_SERIAL(CVectorStyle, CObject, 0)

void CVectorStyle::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    CRecArchive rec(ar);
    if (ar.IsStoring()) {
        rec.StoreField(kRecPaletteIndex, m_nPaletteIndex);
        rec.StoreEndRec();
        return;
    }
    WORD id;
    DWORD len;
    while (rec.LoadFieldID(id, len)) {
        if (id == kRecPaletteIndex)
            record_fields::LoadFixed(rec, len, m_nPaletteIndex);
        else
            rec.SkipField(len);
    }
}
