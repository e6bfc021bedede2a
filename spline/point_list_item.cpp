/*
 * Implements the vector item's point interface over the one m_Points array. Every call that
 * changes the points or hands out a writable pointer or array first calls BeforePointsChange, so
 * anything still reading the points live takes its own copy. Serialize stores the points as one
 * record field; loading reads fields until none remain and calls OnPointsLoaded after each points
 * field.
 */
#include "spline/point_list_item.h"

#include "spline/sb_array_archive.h"

#include "pivora/mat2d.h"
#include "pivora/rec_archive.h"

IMPLEMENT_DYNAMIC(CPointListItem, CVectorItem)

CPointListItem::CPointListItem(int n) {
    InitPoints(n);
}

CPointListItem::~CPointListItem() = default;

void CPointListItem::InitPoints(int n) {
    // Called even when n <= 0, so live-derived data is detached before any resize.
    BeforePointsChange();
    if (n > 0)
        m_Points.SetSize(n);
}

void CPointListItem::Serialize(CArchive& ar) {
    CVectorItem::Serialize(ar);
    CRecArchive rec(ar);
    if (rec.IsStoring()) {
        StoreSbField(rec, kRecPoints, m_Points);
        rec.StoreEndRec();
        return;
    }
    WORD id;
    DWORD len;
    // Fields with other ids are skipped by length, so records holding extra fields still load.
    while (rec.LoadFieldID(id, len)) {
        if (id == kRecPoints) {
            // Detach before the read replaces the points, then let the subclass react to the new
            // list.
            BeforePointsChange();
            LoadSbField(rec, len, m_Points);
            OnPointsLoaded();
        } else {
            rec.SkipField(len);
        }
    }
}

int CPointListItem::IsEmpty() {
    return m_Points.IsEmpty() ? 1 : 0;
}

int CPointListItem::VectCount() {
    return int(m_Points.GetSize());
}

CSb* CPointListItem::VectPtr(int i) {
    // The returned pointer allows writes, so it counts as a change even when only read.
    BeforePointsChange();
    return &m_Points.ElementAt(i);
}

void CPointListItem::Vect(CSb p, int i) {
    BeforePointsChange();
    m_Points.SetAt(i, p);
}

void CPointListItem::Vect(CSb p) {
    BeforePointsChange();
    m_Points.Add(p);
}

CSb CPointListItem::Vect(int i) {
    return m_Points.GetAt(i);
}

CSbArray* CPointListItem::Vect() {
    BeforePointsChange();
    return &m_Points;
}

void CPointListItem::DelVect(int first, int count) {
    BeforePointsChange();
    m_Points.RemoveAt(first, count);
}

void CPointListItem::DelVect() {
    BeforePointsChange();
    m_Points.RemoveAll();
}

int CPointListItem::ElementCount() {
    return int(m_Points.GetSize());
}

CLpoint CPointListItem::GetElementPos(int i) {
    return m_Points.GetAt(i).pt;
}

int CPointListItem::ElementData(int i, unsigned char** data, int& size) {
    // Goes through VectPtr because *data lets the caller write the point's bytes.
    CSb* p = VectPtr(i);
    size = int(sizeof(CSb));
    if (data)
        *data = reinterpret_cast<unsigned char*>(p);
    return 1;
}

int CPointListItem::DeleteElement(int first, int count) {
    DelVect(first, count);
    return 1;
}

int CPointListItem::InsertElement(int at, void* points, int count) {
    // A null block is refused only when points would be read from it; count <= 0 inserts nothing
    // and succeeds.
    if (count > 0 && !points)
        return 0;
    const CSb* block = static_cast<const CSb*>(points);
    BeforePointsChange();
    for (int k = 0; k < count; ++k) {
        CSb p = block[k];
        // With at >= 0 each point goes to at + k, keeping block order: at = 2, count = 2 puts
        // block[0] at 2 and block[1] at 3.
        if (at < 0)
            m_Points.Add(p);
        else
            m_Points.InsertAt(at + k, p);
    }
    return 1;
}

int CPointListItem::TransformElement(CMat2d* m, int first, int count) {
    // No matrix means nothing to transform; still reported as success.
    if (!m)
        return 1;
    for (int k = 0; k < count; ++k) {
        CSb* p = VectPtr(first + k);
        p->pt = *m * p->pt;
    }
    return 1;
}

void CPointListItem::DrawSelectedPoints(CJoxDC* dc) {
    const int n = VectCount();
    const bool closed = IsClosed(0) != 0;
    for (INT_PTR k = 0; k < Selection().GetSize(); ++k) {
        const int e = int(Selection()[k]);
        // Skips the last index of a closed path, whose marker was drawn for the first point.
        if (closed && e == n - 1)
            continue;
        DrawSelectedPoint(dc, e);
    }
}
