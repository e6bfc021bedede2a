/*
 * Holds a document's grid settings: a rectangular grid, a polar grid and two lists of guide
 * positions, plus snap tolerances that all grids share and that are kept as application
 * parameters. The guide lists are reached through Guides by kind, so each guide method takes a
 * kind and an index, where -1 means the last guide in Get and Delete. Serialize writes the
 * settings as tagged records and reads back the records it recognises. MakeSound then repairs
 * spacings and angles, so drawing and snapping get positive steps after a load.
 */
#include "pivora/grid.h"

#include "pivora/rec_archive.h"
#include "pivora/record_fields.h"

#include "pivora/app_params.h"

#include <cmath>

IMPLEMENT_SERIAL(CGrid, CObject, 0)

int CGrid::m_iSnapTolPixel = -1;
// Like m_iSnapTolPixel, this is static and shared by every grid; -1 marks a tolerance not read
// yet, so the Get methods fetch it from the application parameters on first use.
int CGrid::m_iSnapTolData = -1;

namespace {

const wchar_t kPixelSnapTolParam[] = L"PixelSnapTol";
const wchar_t kDataSnapTolParam[] = L"DataSnapTol";
constexpr int kDefaultPixelSnapTol = 30;
constexpr int kDefaultDataSnapTol = 500; // half a millimetre

// Writes the count, then each position as a 32-bit value; LoadGuides reads the same layout back.
void StoreGuides(CArchive& ar, const CList<int, int>& guides) {
    ar.WriteCount(DWORD_PTR(guides.GetCount()));
    for (POSITION pos = guides.GetHeadPosition(); pos;)
        ar << int32_t(guides.GetNext(pos));
}

// Appends to guides, so the caller passes an empty list to get only what was stored.
void LoadGuides(CArchive& ar, CList<int, int>& guides) {
    DWORD_PTR count = ar.ReadCount(4);
    for (DWORD_PTR i = 0; i < count; ++i) {
        int32_t v;
        ar >> v;
        guides.AddTail(v);
    }
}

} // namespace

CGrid::CGrid() = default;

CGrid::~CGrid() = default;

int CGrid::GetSnapTolPix() {
    if (m_iSnapTolPixel == -1)
        m_iSnapTolPixel = QvGetAppParam(kPixelSnapTolParam, kDefaultPixelSnapTol);
    return m_iSnapTolPixel;
}

int CGrid::GetSnapTolData() {
    if (m_iSnapTolData == -1)
        m_iSnapTolData = QvGetAppParam(kDataSnapTolParam, kDefaultDataSnapTol);
    return m_iSnapTolData;
}

// Reads the old value first so the cache is filled, then stores the new one both as the
// application parameter and in the cache, and returns the previous tolerance.
int CGrid::SetSnapTolPix(int pixels) {
    int old = GetSnapTolPix();
    QvSetAppParam(kPixelSnapTolParam, pixels);
    m_iSnapTolPixel = pixels;
    return old;
}

int CGrid::SetSnapTolData(int dataUnits) {
    int old = GetSnapTolData();
    QvSetAppParam(kDataSnapTolParam, dataUnits);
    m_iSnapTolData = dataUnits;
    return old;
}

// Gives null for any kind other than kVertical or kHorizontal.
CList<int, int>* CGrid::Guides(int kind) {
    return kind == kVertical ? &verticalGuides : kind == kHorizontal ? &horizontalGuides : nullptr;
}

const CList<int, int>* CGrid::Guides(int kind) const {
    return const_cast<CGrid*>(this)->Guides(kind);
}

// Index -1 picks the last guide. An index past the end, or an empty or unknown list, returns 0 and
// leaves pos as it was.
int CGrid::GetGridLinePos(int& pos, int kind, int index) const {
    const CList<int, int>* guides = Guides(kind);
    if (!guides || guides->IsEmpty())
        return 0;
    POSITION at = index == -1 ? guides->GetTailPosition() : guides->FindIndex(index);
    if (!at)
        return 0;
    pos = guides->GetAt(at);
    return 1;
}

// Unlike GetGridLinePos, -1 is not taken as the last guide here: any negative index returns 0.
int CGrid::SetGridLinePos(int pos, int kind, int index) {
    CList<int, int>* guides = Guides(kind);
    if (!guides || index < 0)
        return 0;
    POSITION at = guides->FindIndex(index);
    if (!at)
        return 0;
    guides->SetAt(at, pos);
    return 1;
}

void CGrid::AddGridLinePos(int pos, int kind) {
    if (CList<int, int>* guides = Guides(kind))
        guides->AddTail(pos);
}

// Removes the guide at index, or the last one for -1; an index past the end does nothing.
void CGrid::DeleteGridLine(int kind, int index) {
    CList<int, int>* guides = Guides(kind);
    if (!guides || guides->IsEmpty())
        return;
    POSITION at = index == -1 ? guides->GetTailPosition() : guides->FindIndex(index);
    if (at)
        guides->RemoveAt(at);
}

void CGrid::RemoveGridLines() {
    verticalGuides.RemoveAll();
    horizontalGuides.RemoveAll();
}

int CGrid::GridLineCount(int kind) const {
    const CList<int, int>* guides = Guides(kind);
    return guides ? int(guides->GetCount()) : 0;
}

// Re-expresses the guides relative to the new origin o: a vertical guide at 1000 with o.x = 300
// moves to 700. The subtraction runs in 64 bits. The rectangular origin and polar centre are not
// shifted here.
void CGrid::SetOrigin(const CLpoint& o) {
    for (POSITION pos = verticalGuides.GetHeadPosition(); pos;) {
        int& x = verticalGuides.GetNext(pos);
        x = int(int64_t(x) - o.x);
    }
    for (POSITION pos = horizontalGuides.GetHeadPosition(); pos;) {
        int& y = horizontalGuides.GetNext(pos);
        y = int(int64_t(y) - o.y);
    }
}

// Replaces any spacing or radius step that is zero or negative with kDefaultSpacing. The angle
// test is written as !(step > 0), so a NaN step is replaced as well as an infinite one.
void CGrid::MakeSound() {
    if (rectSpacingX <= 0)
        rectSpacingX = kDefaultSpacing;
    if (rectSpacingY <= 0)
        rectSpacingY = kDefaultSpacing;
    if (polarRadiusStep <= 0)
        polarRadiusStep = kDefaultSpacing;
    if (!(polarAngleStep > 0.0f) || !std::isfinite(polarAngleStep))
        polarAngleStep = kDefaultAngleStep;
}

// When storing, it writes three fixed-size records, then the guides record, whose variable length
// is settled by StartStore and EndStore around it, and last the end marker. When loading, it
// visits each record by id and length; an id not handled returns false to ForEach. A fixed record
// whose LoadFixed fails leaves its fields unchanged.
void CGrid::Serialize(CArchive& ar) {
    CObject::Serialize(ar);
    CRecArchive rec(ar);
    if (ar.IsStoring()) {
        using record_fields::StoreFixed;
        StoreFixed(ar, kRecShow, int32_t(showRect), int32_t(showPolar), int32_t(showGuides));
        StoreFixed(ar, kRecRect, int32_t(rectStyle), int32_t(rectSnap), int32_t(rectSpacingX),
                   int32_t(rectSpacingY), int32_t(rectOriginX), int32_t(rectOriginY));
        // The angle step is stored as a float and the other fields as 32-bit integers; kRecPolar
        // is read back in the same order.
        StoreFixed(ar, kRecPolar, int32_t(polarStyle), int32_t(polarSnap), polarAngleStep,
                   int32_t(polarRadiusStep), int32_t(polarCentreX), int32_t(polarCentreY));
        DWORD pos = rec.StartStore(WORD(kRecGuides));
        ar << int32_t(guideSnap) << int32_t(guideDisplayFlag) << int32_t(showOriginLines)
           << int32_t(showMiddleLines);
        StoreGuides(ar, verticalGuides);
        StoreGuides(ar, horizontalGuides);
        rec.EndStore(pos);
        rec.StoreEndRec();
        return;
    }
    record_fields::ForEach(rec, [&](WORD id, DWORD len) {
        switch (id) {
        case kRecShow: {
            int32_t v[3];
            if (record_fields::LoadFixed(rec, len, v)) {
                showRect = v[0];
                showPolar = v[1];
                showGuides = v[2];
            }
            return true;
        }
        case kRecRect: {
            int32_t v[6];
            if (record_fields::LoadFixed(rec, len, v)) {
                rectStyle = v[0];
                rectSnap = v[1];
                rectSpacingX = v[2];
                rectSpacingY = v[3];
                rectOriginX = v[4];
                rectOriginY = v[5];
            }
            return true;
        }
        case kRecPolar: {
            int32_t style, snap, radius, cx, cy;
            float angle;
            if (record_fields::LoadFixed(rec, len, style, snap, angle, radius, cx, cy)) {
                polarStyle = style;
                polarSnap = snap;
                polarAngleStep = angle;
                polarRadiusStep = radius;
                polarCentreX = cx;
                polarCentreY = cy;
            }
            return true;
        }
        case kRecGuides: {
            int32_t flags[4];
            // The guides are read into local lists first, and the current ones are removed before
            // the new ones are added, so a guides record replaces the guides instead of adding to
            // them.
            CList<int, int> vertical, horizontal;
            record_fields::LoadSized(rec, len, [&] {
                ar >> flags[0] >> flags[1] >> flags[2] >> flags[3];
                LoadGuides(ar, vertical);
                LoadGuides(ar, horizontal);
            });
            guideSnap = flags[0];
            guideDisplayFlag = flags[1];
            showOriginLines = flags[2];
            showMiddleLines = flags[3];
            RemoveGridLines();
            verticalGuides.AddTail(&vertical);
            horizontalGuides.AddTail(&horizontal);
            return true;
        }
        default:
            return false;
        }
    });
    // Runs after the records are read, so zero, negative or non-finite steps from a file are
    // replaced before drawing or snapping use them.
    MakeSound();
}
