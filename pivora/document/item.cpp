/*
 * Base drawable item. Drawing, hit testing, reflection and transforms do nothing here. Transform
 * permissions come from the stored transform bit word and are gathered by XformProperties, which
 * CanXform checks. Extents are cached and recomputed only after InvExtents marks them stale, and
 * that invalidation also reaches the owning article. Serialization writes only the two property
 * words as tagged records, and extents are recomputed after a load. CItemHitTest carries the state
 * of one hit-test query, made either from a point or from a region.
 */
#include "pivora/item.h"

#include "pivora/article.h"
#include "pivora/rec_archive.h"
#include "pivora/record_fields.h"

// Registers CItem with CObject as its base and schema 0, so archives can create it by class.
IMPLEMENT_SERIAL(CItem, CObject, 0)

CItem::CItem() {
    // Starts with the default transform permissions that the Can* queries read.
    SetDefaultXformProperties();
}

void CItem::OnDraw(CJoxView*, CJoxDC*) {}

void CItem::Echo(CJoxDC*, CMat2d&, int) {}

int CItem::HitTestPoint(CItemHitTest*) {
    return 0;
}

int CItem::InsideOf(CItem*) {
    return 0;
}

CWindow CItem::Extents() {
    // The cache is refilled only when it is marked stale; later calls return the saved window
    // until InvExtents(1) is called again.
    if (m_bInvExtents) {
        m_Extents = RecalcExtents();
        m_bInvExtents = 0;
    }
    return m_Extents;
}

CWindow CItem::FullExtents() {
    // The base item has nothing beyond its own extents; CalcClientExtents relies on this method.
    return Extents();
}

void CItem::InvExtents(int on) {
    m_bInvExtents = on;
    // Only invalidation is passed upward, so the article's cached extents are redone too; clearing
    // the flag stays local.
    if (on && m_pArticle)
        m_pArticle->InvExtents(1);
}

int CItem::CanMove() {
    return GetXformProperty(kXformMove);
}
int CItem::CanScaleX() {
    return GetXformProperty(kXformScaleX);
}
int CItem::CanScaleY() {
    return GetXformProperty(kXformScaleY);
}
int CItem::CanScale() {
    // Uniform scaling needs both axes allowed.
    return CanScaleX() && CanScaleY();
}
int CItem::CanRotate() {
    return GetXformProperty(kXformRotate);
}
int CItem::CanShearX() {
    return GetXformProperty(kXformShearX);
}
int CItem::CanShearY() {
    return GetXformProperty(kXformShearY);
}
int CItem::CanMirrorX() {
    return GetXformProperty(kXformMirrorX);
}
int CItem::CanMirrorY() {
    return GetXformProperty(kXformMirrorY);
}
int CItem::CanReflect() {
    return 0;
}

void CItem::DoReflect(int) {}
void CItem::DoTransform(CTxEffect*) {}
void CItem::DoTransform(CMat2d&) {}

int CItem::DoMirror(CLine&) {
    return 0;
}

CObject* CItem::CopyObject(CObject* obj) {
    // A target that is not a CItem is returned untouched; otherwise the cached extents and their
    // flag travel with the property words, so a valid cache needs no recalculation.
    CItem* to = DynamicDowncast<CItem>(obj);
    if (!to)
        return obj;
    to->m_bInvExtents = m_bInvExtents;
    to->m_Extents = m_Extents;
    to->m_dwProperties = m_dwProperties;
    to->m_dwXformProperties = m_dwXformProperties;
    return to;
}

DWORD CItem::XformProperties() {
    // Built from the Can* methods rather than straight from the stored word.
    DWORD w = 0;
    if (CanMove())
        w |= kXformMove;
    if (CanScaleX())
        w |= kXformScaleX;
    if (CanScaleY())
        w |= kXformScaleY;
    if (CanRotate())
        w |= kXformRotate;
    if (CanShearX())
        w |= kXformShearX;
    if (CanShearY())
        w |= kXformShearY;
    if (CanMirrorX())
        w |= kXformMirrorX;
    if (CanMirrorY())
        w |= kXformMirrorY;
    return w;
}

int CItem::CanXform(int bits) {
    // An inactive item refuses every transform, whatever bits it has.
    if (IsInActive())
        return 0;
    // Every requested bit must be allowed: asking for move and rotate with only move allowed gives
    // 0, and asking for no bits gives 1.
    return (XformProperties() & DWORD(bits)) == DWORD(bits) ? 1 : 0;
}

DWORD CItem::IsHidden() const {
    // The item's own hidden bits win and are returned as they are; otherwise the article decides,
    // and an item with no article is shown.
    if (DWORD h = m_dwProperties & kHiddenBits)
        return h;
    return m_pArticle ? m_pArticle->IsHidden() : 0;
}

CWindow CItem::RecalcExtents() {
    return CWindow::EmptyExtent();
}

void CItem::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    CRecArchive rec(ar);
    // Storing writes both words and then the end-of-record marker.
    if (rec.IsStoring()) {
        rec.StoreField(kRecProperties, uint32_t(m_dwProperties));
        rec.StoreField(kRecXformProperties, uint32_t(m_dwXformProperties));
        rec.StoreEndRec();
        return;
    }
    // Records with other ids return false and are left to ForEach.
    record_fields::ForEach(rec, [&](WORD id, DWORD len) {
        switch (id) {
        case kRecProperties:
            record_fields::LoadFixed(rec, len, m_dwProperties);
            return true;
        case kRecXformProperties:
            record_fields::LoadFixed(rec, len, m_dwXformProperties);
            return true;
        default:
            return false;
        }
    });
    // Extents are never stored.
    m_bInvExtents = 1;
}

CItemHitTest::CItemHitTest(CJoxDC* dc, const CPoint& pt, UINT startMode, int accuracy) {
    InitContents(dc, startMode);
    m_HitPoint = pt;
    m_nHitAccuracy = accuracy;
}

// A region query starts in node mode.
CItemHitTest::CItemHitTest(CJoxDC* dc, CRgn* region) {
    InitContents(dc, kModeNodes);
    m_pRegion = region;
}

CItemHitTest::~CItemHitTest() {
    m_HitElements.RemoveAll();
}

// Both constructors go through here so every field starts from the same values; the element array
// grows in steps of 50.
void CItemHitTest::InitContents(CJoxDC* dc, UINT startMode) {
    m_pDC = dc;
    m_nStartMode = startMode;
    m_HitElements.RemoveAll();
    m_HitElements.SetSize(0, 50);
    m_HitPoint = CPoint(0, 0);
    m_HitSegment = CLine();
    m_nHitAccuracy = 0;
    m_pRegion = nullptr;
    m_nEndMode = 0;
    m_nHitIndex = -1;
}
