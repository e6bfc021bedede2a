/*
 * Binds a sheet document to one cutter instance, owns the CSheetNester array and drives the
 * cutter's document, page and feed calls around it. fnInitToPP binds the device and starts its
 * document, then pushes mode, spacing, extents and vinyl through the Inner setters, which store
 * each value and copy it to every existing sheet; fnAddSheet copies the stored values onto new
 * sheets. Page changes run in a fixed order: end the page, optionally feed, then start the next.
 * fnCopyCut records cut work that fnFeedInner later consumes, advancing the roll position that
 * fnRollOffset reports. Serialize reads every field into locals and commits them only after the
 * whole record was read.
 */
#include "hobrand/media_manager_blk.h"

#include "hobrand/hobrand_strings.h"
#include "hobrand/vanter_media_manager.h"

#include "felgrin/cutter_instance.h"
#include "felgrin/felgrin_utils.h"
#include "felgrin/output_dc.h"
#include "pivora/article.h"
#include "pivora/jox_page.h"
#include "pivora/record_fields.h"
#include "pivora/scope_guard.h"
#include "vector/vector_style_pb.h"

#include "platform/core/array_archive.h"
#include "platform/windowing/message_box.h"

#include <algorithm>
#include <memory>

IMPLEMENT_SERIAL(CMediaManagerBlk, CParamBlk, 0)

namespace {

// An empty root article spans the empty sentinels: this width.
constexpr int64_t kEmptyExtentWidth = -199999998;

// Corners must be ordered and each span must fit in 32 bits, e.g. x1 = -2e9 with x2 = 2e9 spans
// 4e9 and is refused.
bool SoundRect(const CWindow& w) {
    return w.x1 <= w.x2 && w.y1 <= w.y2 && int64_t(w.x2) - w.x1 <= INT32_MAX &&
           int64_t(w.y2) - w.y1 <= INT32_MAX;
}

// Tells the person how many of as many copies as fit went on the sheet, or at which copy the
// job stopped; a run that placed none says nothing.
void TellTileOutcome(const STileOutcome& outcome) {
    // Only as-many-as-fit runs report. For a failed run, placed + 1 is the copy that stopped it: 3
    // placed gives copy 4.
    if (!outcome.asManyAsFit || outcome.placed == 0)
        return;
    const UINT id = outcome.failed ? IDS_JOB_CANCELLED_AT_COPY : IDS_COPIES_FITTED;
    CString text;
    text.Format(HobrandLoadString(id), outcome.failed ? outcome.placed + 1 : outcome.placed);
    HobrandMessageBox(id, text, MB_OK);
}

} // namespace

// Both constructors leave the same state through Init.
CMediaManagerBlk::CMediaManagerBlk() : CParamBlk(kMediaManagerId) {
    Init(CString());
}

CMediaManagerBlk::CMediaManagerBlk(const CString& name) : CParamBlk(kMediaManagerId) {
    Init(name);
}

void CMediaManagerBlk::Init(const CString& name) {
    m_strManagerName = name;
    m_strDeviceName = CString();
    m_nMode = 0;
    m_nSheetCount = 0;
    m_pCutter = nullptr;
    m_bBusy = 0;
    m_bFixedExtents = 0;
    m_bPageEnded = 0;
    // -1 means undecided: the destructor asks the operator once, then stores 1 (feed) or 0.
    m_nFeedOnDelete = -1;
    m_bFeedEachCut = 0;
    m_pOutputDC = nullptr;
    m_bVinylSheet = 0;
}

// Ends the page first, because _fnPageFeed only moves the medium after a page has ended. It asks
// about feeding only when the newest sheet holds work. It ends the cutter document last.
CMediaManagerBlk::~CMediaManagerBlk() {
    if (m_pCutter) {
        if (m_Sheets.GetSize() > 0)
            _fnPageEnd();
        CSheetNester* newest =
            m_Sheets.GetSize() > 0 ? m_Sheets.GetAt(m_Sheets.GetSize() - 1) : nullptr;
        if (newest && !newest->fnIsEmptySheet() && m_nFeedOnDelete == -1) {
            const int answer =
                HobrandMessageBox(IDS_MOVE_ORIGIN_TO_END, HobrandLoadString(IDS_MOVE_ORIGIN_TO_END),
                                  MB_YESNO | MB_ICONQUESTION);
            m_nFeedOnDelete = answer == IDYES ? 1 : 0;
        }
        if (m_nFeedOnDelete == 1)
            _fnPageFeed(0);
        _fnDocEnd();
    }
    // The output context ends the cutter's output, so it goes before the instance.
    delete m_pOutputDC;
    m_pOutputDC = nullptr;
    delete m_pCutter;
    m_pCutter = nullptr;
    // The sheets are deleted only after the output context and the cutter are gone.
    fnDeleteSheets();
}

void CMediaManagerBlk::fnDeleteSheets() {
    for (INT_PTR i = 0; i < m_Sheets.GetSize(); ++i)
        delete m_Sheets.GetAt(i);
    m_Sheets.RemoveAll();
}

// Returns the name's length, so 0 means no device is named.
int CMediaManagerBlk::fnDeviceName(CString& name) const {
    name = m_strDeviceName;
    return name.GetLength();
}

int CMediaManagerBlk::fnGetPortName(CString& name) const {
    name = CString();
    if (m_pCutter)
        m_pCutter->fnGetPortName(name);
    return name.GetLength();
}

void CMediaManagerBlk::fnGetSheetExtents(CWindow* w) const {
    if (w)
        *w = m_wSheetExtents;
}

void CMediaManagerBlk::fnGetCutterExt(CWindow* w) const {
    if (w)
        *w = m_wCutterExtents;
}

// An index outside the array gives null instead of failing.
CSheetNester* CMediaManagerBlk::fnGetSheet(int i) const {
    return i >= 0 && i < m_Sheets.GetSize() ? m_Sheets.GetAt(i) : nullptr;
}

// The probe instance is used only to read the model and to size or add the vector styles; it is
// destroyed at the end of this scope. Without a probe, the model stays the vinyl-sheet value.
int CMediaManagerBlk::fnInitToPP(CVanterMediaManager* dlg) {
    if (!dlg)
        return 0;
    int model = kModelVinylSheet;
    if (std::unique_ptr<CCutterInstance> probe{
            FelgrinUtils::GetCutterInstance(dlg->m_strCutterName)}) {
        model = probe->fnGetCutterModel();
        if (CJoxPage* page = GetDocument()) {
            if (auto* styles =
                    dynamic_cast<CVectorStylePB*>(page->FindParam(CParamBlk::kVectorStyleId)))
                styles->fnResize(kSheetStyles);
            else
                page->AddParam(new CVectorStylePB(page, kSheetStyles));
        }
    }
    CWindow extents = dlg->m_wExtents;
    // Only model 3 anchors bottom-left; every other model, including the fallback, gives
    // bottom-right.
    const LONG mode =
        model == kModelBottomLeft ? CSheetNester::kModeBottomLeft : CSheetNester::kModeBottomRight;
    // Returns 0 when no instance could be made, and nothing below runs.
    const int bound = fnSetDevice(dlg->m_strCutterName);
    if (bound != 1)
        return bound;
    // Fixed extents make fnCutExtChanged return 0 without asking the cutter.
    if (dlg->m_nInquiryResult == kNoDevice)
        m_bFixedExtents = 1;
    // A document start that fails was reported; the block stays, its settings unset.
    if (m_pCutter && _fnDocStart() == 0) {
        // The cutter and the sheets both get the dialog's extents. Mode, spacing and vinyl reach
        // every sheet that already exists.
        fnSetSheetModeInner(mode);
        fnSetSpaceInner();
        fnSetCutterExt(&extents);
        fnSetSheetExtentsInner(&extents);
        fnSetSheetVinylInner(model == kModelVinylSheet);
    }
    return 1;
}

// The old instance is deleted before the new one is fetched. On failure the name is still kept,
// with m_pCutter left null.
int CMediaManagerBlk::fnSetDevice(const CString& name) {
    m_strDeviceName = name;
    delete m_pCutter;
    m_pCutter = FelgrinUtils::GetCutterInstance(name);
    return m_pCutter ? 1 : 0;
}

// The extents are stored even without a cutter; the driver is told only when one is bound.
void CMediaManagerBlk::fnSetCutterExt(CWindow* w) {
    if (!w)
        return;
    m_wCutterExtents = *w;
    if (m_pCutter)
        m_pCutter->fnSetExtents(w);
}

// A new sheet takes its extents from the stored value in fnAddSheet; this loop updates the
// existing sheets.
void CMediaManagerBlk::fnSetSheetExtentsInner(CWindow* w) {
    if (!w)
        return;
    m_wSheetExtents = *w;
    for (INT_PTR i = 0; i < m_Sheets.GetSize(); ++i)
        m_Sheets.GetAt(i)->fnSetSheetExtents(w);
}

void CMediaManagerBlk::fnSetSheetModeInner(LONG mode) {
    m_lTileMode = mode;
    for (INT_PTR i = 0; i < m_Sheets.GetSize(); ++i)
        m_Sheets.GetAt(i)->fnSetSheetMode(mode);
}

void CMediaManagerBlk::fnSetSheetVinylInner(int vinyl) {
    m_bVinylSheet = vinyl;
    for (INT_PTR i = 0; i < m_Sheets.GetSize(); ++i)
        m_Sheets.GetAt(i)->fnSetSheetVinyl(vinyl);
}

// Spacing is reset to kSetupSpacing on both axes, not taken from the dialog.
void CMediaManagerBlk::fnSetSpaceInner() {
    m_Spacing = CLpoint(kSetupSpacing, kSetupSpacing);
    for (INT_PTR i = 0; i < m_Sheets.GetSize(); ++i)
        m_Sheets.GetAt(i)->fnSetSpace(m_Spacing, 0, 0);
}

// 0 is success. The in-use code gets its own message; any other non-zero code is shown with its
// number. The code is returned in each case.
int CMediaManagerBlk::_fnDocStart() {
    if (!m_pCutter)
        return 0;
    const int code = m_pCutter->fnStartDoc();
    if (code == kCutterInUse) {
        HobrandMessageBox(IDS_CUTTER_IN_USE, HobrandLoadString(IDS_CUTTER_IN_USE), MB_OK);
    } else if (code) {
        CString text;
        text.Format(HobrandLoadString(IDS_ERROR_ABORTING_CUT), code);
        HobrandMessageBox(IDS_ERROR_ABORTING_CUT, text, MB_OK);
    }
    return code;
}

void CMediaManagerBlk::_fnDocEnd() {
    if (m_pCutter)
        m_pCutter->fnEndDoc();
}

// Runs only with a cutter and at least one sheet, so a block without sheets never opens a page.
void CMediaManagerBlk::_fnPageStart() {
    if (m_pCutter && m_Sheets.GetSize() > 0) {
        m_pCutter->fnStartPage();
        m_bPageEnded = 0;
    }
}

// m_bPageEnded gates the next _fnPageFeed.
void CMediaManagerBlk::_fnPageEnd() {
    if (m_pCutter && m_Sheets.GetSize() > 0) {
        m_pCutter->fnEndPage();
        m_bPageEnded = 1;
    }
}

// Gives the empty sentinel extent when there is no document or no root article.
CWindow CMediaManagerBlk::fnRootExtents() const {
    CJoxPage* page = GetDocument();
    CArticle* root = page ? page->RootArticle() : nullptr;
    return root ? root->Extents(0) : CWindow::EmptyExtent();
}

LONG CMediaManagerBlk::fnRootID() const {
    CJoxPage* page = GetDocument();
    CArticle* root = page ? page->RootArticle() : nullptr;
    return root ? root->GetID() : -1;
}

// The medium moves only after a page has ended; otherwise the flag is cleared and nothing moves.
// The target is past the root's top-right corner plus extra: root (0,0)-(50000,30000) with extra 0
// gives (50000,30000). An empty root moves only when extra is non-zero.
void CMediaManagerBlk::_fnPageFeed(int extra) {
    if (!m_pCutter)
        return;
    if (m_Sheets.GetSize() == 0 || !m_bPageEnded) {
        m_bPageEnded = 0;
        return;
    }
    const CWindow r = fnRootExtents();
    const int64_t width = int64_t(r.x2) - r.x1;
    CLpoint point;
    if (width == kEmptyExtentWidth || width == 0) {
        if (extra == 0)
            return;
        point = CLpoint(extra, extra);
    } else {
        point = CLpoint(r.x2 + extra, r.y2 + extra);
    }
    // A target at y 0 would not advance the medium, so the feed is skipped.
    if (point.y == 0)
        return;
    // When nothing was cut, the page stays ended, so a later call can still feed.
    if (fnFeedInner(point))
        m_bPageEnded = 0;
}

// Callers check m_pCutter before calling this, which dereferences it unchecked.
bool CMediaManagerBlk::fnFeedInner(CLpoint& point) {
    // The medium is already past everything cut: moving it again wastes it.
    if (!m_bCutSinceFeed)
        return false;
    m_pCutter->fnFeed(&point);
    m_bCutSinceFeed = 0;
    // The page's reach moves the roll position: with reach 30000, m_nRollAt grows by 30000 and the
    // next page starts there.
    m_nRollAt += m_nPageReach;
    m_nPageReach = 0;
    return true;
}

// The cut flag is set for any copy. Reach counts from the sheet's bottom edge and keeps the
// highest value: with y1 0 and copies reaching 12000 then 8000, reach is 12000. An inverted copy
// adds no reach.
void CMediaManagerBlk::fnCopyCut(const CWindow& copy) {
    m_bCutSinceFeed = 1;
    if (copy.y2 >= copy.y1)
        m_nPageReach = std::max(m_nPageReach, int64_t(copy.y2) - m_wSheetExtents.y1);
}

// Room is INT32_MAX minus the sheet top (or 0). For a sheet top of 100000, offsets above
// 2147383647 are held there, and negative ones become 0.
LONG CMediaManagerBlk::fnRollOffset() const {
    // Past the coordinate range the pages are shown where the last one in range was.
    const int64_t room = int64_t(INT32_MAX) - std::max<int64_t>(m_wSheetExtents.y2, 0);
    return LONG(std::clamp<int64_t>(m_nRollAt, 0, std::max<int64_t>(room, 0)));
}

// The new sheet is set up from the stored settings. The page is ended and fed before the sheet is
// added, so this acts on the previous page; on the first sheet both are no-ops. The page starts
// after the add, so even the first sheet opens one.
void CMediaManagerBlk::fnAddSheet(int noFeed) {
    auto* sheet = new CSheetNester;
    sheet->fnSetMediaMan(this);
    sheet->fnSetRootID(fnRootID());
    sheet->fnSetSheetExtents(&m_wSheetExtents);
    sheet->fnSetSpace(m_Spacing, 0, 0);
    sheet->fnSetSheetMode(int(m_lTileMode));
    sheet->fnSetSheetVinyl(m_bVinylSheet);
    sheet->fnSetBiteFeed(m_bBiteFeed);
    _fnPageEnd();
    if (!noFeed)
        _fnPageFeed(0);
    m_Sheets.Add(sheet);
    ++m_nSheetCount;
    _fnPageStart();
}

// Only the first call creates a sheet; later calls clear sheet 0 and reapply extents, spacing and
// mode. Vinyl and bite feed are kept as they were.
void CMediaManagerBlk::fnInitSheet(int noFeed) {
    if (m_Sheets.GetSize() == 0) {
        fnInitFirstSheet();
        return;
    }
    _fnPageEnd();
    if (!noFeed)
        _fnPageFeed(0);
    CSheetNester* sheet = m_Sheets.GetAt(0);
    sheet->fnSetSheetExtents(&m_wSheetExtents);
    sheet->fnClearData();
    sheet->fnSetSpace(m_Spacing, 0, 0);
    sheet->fnSetSheetMode(int(m_lTileMode));
    _fnPageStart();
}

void CMediaManagerBlk::fnPageStart(int noFeed) {
    fnInitSheet(noFeed);
}

// Nonzero when there are no sheets or the last one holds nothing.
int CMediaManagerBlk::fnIsNewSheet() const {
    return m_Sheets.GetSize() == 0 || m_Sheets.GetAt(m_Sheets.GetSize() - 1)->fnIsEmptySheet();
}

// Only one output context at a time: a second call is a no-op, and without a cutter none is made.
void CMediaManagerBlk::fnStartOutput(int flag) {
    if (m_pCutter && !m_pOutputDC)
        m_pOutputDC = new COutputDC(m_pCutter, 1, flag);
}

void CMediaManagerBlk::fnEndOutput() {
    delete m_pOutputDC;
    m_pOutputDC = nullptr;
}

int CMediaManagerBlk::fnDeselectCutter() {
    return m_pCutter ? m_pCutter->fnDeselect() : kNoDevice;
}

int CMediaManagerBlk::fnRecut(int n) {
    return m_pCutter ? m_pCutter->fnRecut(n) : kNoDevice;
}

int CMediaManagerBlk::fnPreload(CWindow* w) {
    if (!m_pCutter || !w)
        return kNoDevice;
    return m_pCutter->fnPreload(*w);
}

// Creating the first sheet here also runs the page calls on the bound cutter.
int CMediaManagerBlk::fnTestExtents(CWindow* w, int autoRotate, CWindow* placed) {
    if (m_Sheets.GetSize() == 0)
        fnInitFirstSheet();
    return m_Sheets.GetAt(0)->fnTestExtents(w, autoRotate, placed);
}

int CMediaManagerBlk::fnTestScannerExtents(CWindow* w, int autoRotate, CMat2d* mat) {
    if (m_Sheets.GetSize() == 0)
        fnInitFirstSheet();
    return m_Sheets.GetAt(0)->fnTestScannerExtents(w, autoRotate, mat);
}

int CMediaManagerBlk::fnCheckUtlisation() const {
    return m_Sheets.GetSize() > 0 ? m_Sheets.GetAt(0)->fnCheckUtilisation() : 0;
}

// The turned size swaps width and height from the origin, capped at INT32_MAX. Example: 300x100 on
// a 200x400 sheet does not fit as it is, but 100x300 does, giving 0 with autoRotate and 1 without.
int CMediaManagerBlk::fnTooBigForSheet(const CWindow* w, int autoRotate) const {
    if (!w || !fnWontFit(w))
        return 0;
    const CWindow turned(0, 0, LONG(std::min<int64_t>(int64_t(w->y2) - w->y1, INT32_MAX)),
                         LONG(std::min<int64_t>(int64_t(w->x2) - w->x1, INT32_MAX)));
    return !autoRotate || fnWontFit(&turned) ? 1 : 0;
}

// Sizes are divided by 1000 and shown with one decimal, so 123456 shows as 123.5.
CString CMediaManagerBlk::fnTooBigText(const CWindow& design, const CWindow& sheet) {
    CString text;
    text.Format(L"Design too big for cutting area!\nDesign size: [%.1lf,%.1lf]\nMaterial size: "
                L"[%.1lf,%.1lf]",
                (double(design.x2) - design.x1) / 1000.0, (double(design.y2) - design.y1) / 1000.0,
                (double(sheet.x2) - sheet.x1) / 1000.0, (double(sheet.y2) - sheet.y1) / 1000.0);
    return text;
}

// Spans are compared in 64 bits, so wide coordinates cannot overflow. Either side longer than the
// sheet's gives 1.
int CMediaManagerBlk::fnWontFit(const CWindow* w) const {
    if (!w)
        return 0;
    return int64_t(w->x2) - w->x1 > int64_t(m_wSheetExtents.x2) - m_wSheetExtents.x1 ||
           int64_t(w->y2) - w->y1 > int64_t(m_wSheetExtents.y2) - m_wSheetExtents.y1;
}

int CMediaManagerBlk::fnTileDataOntoSheet() {
    HobrandMessageBox(IDS_DESIGN_TOO_BIG, HobrandLoadString(IDS_DESIGN_TOO_BIG), MB_OK);
    return 0;
}

// The busy flag blocks re-entry, but it is set only with a cutter. The first loop fills existing
// sheets until no copies remain; a request of 0 walks every sheet. A result of -1 means cancelled
// or failed and gives 0.
int CMediaManagerBlk::fnPlaceDataOntoSheets(int reserved, CArticle* design, CWindow* extents,
                                            int copies, int autoRotate) {
    if (m_bBusy || !extents)
        return 0;
    const int requested = copies;
    int remaining = copies;
    if (m_pCutter)
        m_bBusy = 1;
    int result = 0;
    for (INT_PTR i = 0; i < m_Sheets.GetSize() && (remaining > 0 || requested == 0); ++i) {
        CSheetNester* sheet = m_Sheets.GetAt(i);
        sheet->fnChangeSpacingToFit(extents);
        result = sheet->fnTileExtents(extents, reserved, design, &remaining, autoRotate,
                                      &TellTileOutcome);
        if (result == -1)
            break;
    }
    if (result == -1) {
        m_bBusy = 0;
        return 0;
    }
    for (;;) {
        const INT_PTR n = m_Sheets.GetSize();
        // For a request of 0, remaining starts at 0, so this returns as soon as a sheet exists.
        if (remaining <= 0 && n > 0) {
            m_bBusy = 0;
            // As many as fit: placed is placed, even when that was all the sheet held.
            return requested != 0 || !m_Sheets.GetAt(n - 1)->fnIsEmptySheet() ? 1 : 0;
        }
        if (n > 0) {
            CSheetNester* newest = m_Sheets.GetAt(n - 1);
            // A new page that stayed empty means even an empty sheet could not take the design, so
            // the operator is told and the run stops.
            if (newest->fnIsEmptySheet()) {
                HobrandMessageBox(0, fnTooBigText(*extents, newest->fnGetSheetExtents()),
                                  MB_OK | MB_ICONEXCLAMATION);
                m_bBusy = 0;
                return 0;
            }
            CString text;
            UINT id = IDS_DATA_TOO_BIG_NEW_PAGE;
            // Equal counts mean no copy has been placed on any sheet yet.
            if (remaining == requested) {
                text = HobrandLoadString(id);
            } else {
                id = IDS_NOT_ALL_COPIES_FIT;
                text.Format(HobrandLoadString(id), remaining, requested);
            }
            if (HobrandMessageBox(id, text, MB_YESNO | MB_ICONQUESTION) != IDYES) {
                m_bBusy = 0;
                return 0;
            }
        }
        // This clears sheet 0 once sheets exist, so newest is the sheet just reset.
        fnPageStart(0);
        CSheetNester* newest = m_Sheets.GetAt(m_Sheets.GetSize() - 1);
        if (CJoxPage* page = GetDocument())
            page->SetActiveRootArticle(newest->fnGetRootID());
        // Cancelled or failed on the new page: not every copy was placed.
        if (newest->fnTileExtents(extents, reserved, design, &remaining, autoRotate,
                                  &TellTileOutcome) == -1) {
            if (CJoxPage* page = GetDocument())
                page->UpdateAllViews(nullptr);
            m_bBusy = 0;
            return 0;
        }
        if (CJoxPage* page = GetDocument())
            page->UpdateAllViews(nullptr);
    }
}

// Like _fnPageFeed but without needing an ended page. A target negative on both axes is moved to
// the origin, and nothing moves unless work was cut since the last feed.
void CMediaManagerBlk::fnFeedExtra(int extra) {
    if (!m_pCutter)
        return;
    const CWindow r = fnRootExtents();
    const int64_t width = int64_t(r.x2) - r.x1;
    CLpoint point;
    if (width == kEmptyExtentWidth || width == 0) {
        if (extra == 0)
            return;
        point = CLpoint(extra, extra);
    } else {
        point = CLpoint(r.x2 + extra, r.y2 + extra);
    }
    if (point.x < 0 && point.y < 0)
        point = CLpoint(0, 0);
    if (point.y == 0 || !m_bCutSinceFeed)
        return;
    // Only a running output has a line style to reset. The cutter is told too, before the
    // medium moves: a perforated path before the feed would otherwise leave the perforation
    // tool on for the solid paths after it.
    if (m_pOutputDC)
        m_pOutputDC->fnChangeLineStyle(0);
    // Cut work was already checked, so this feed always runs and the page is marked open.
    fnFeedInner(point);
    m_bPageEnded = 0;
}

// Returns 0 with fixed extents or no cutter. A port name that sorts before "USB" first waits for
// the cutter to stop moving.
int CMediaManagerBlk::fnCutExtChanged() {
    if (m_bFixedExtents || !m_pCutter)
        return 0;
    CString port;
    m_pCutter->fnGetPortName(port);
    if (port.Compare(L"USB") < 0)
        m_pCutter->fnWaitUntilMoved(60);
    CWindow w;
    int r = m_pCutter->fnInquireExtents(&w);
    // An answer taken from stored extents is treated as a fresh success.
    if (r == kExtentsStored)
        r = 0;
    const int64_t width = int64_t(w.x2) - w.x1, height = int64_t(w.y2) - w.y1;
    if (r == 0 && width != 0 && height != 0) {
        // Unchanged extents return 0 and start no page.
        if (w.x1 == m_wCutterExtents.x1 && w.y1 == m_wCutterExtents.y1 &&
            w.x2 == m_wCutterExtents.x2 && w.y2 == m_wCutterExtents.y2)
            return 0;
        fnSetCutterExt(&w);
        // Whole millimetres; a side that is not positive keeps one unit.
        LONG wm = LONG(std::clamp<int64_t>(width / 1000 * 1000, INT32_MIN, INT32_MAX));
        LONG hm = LONG(std::clamp<int64_t>(height / 1000 * 1000, INT32_MIN, INT32_MAX));
        if (hm <= 0)
            hm = 1;
        if (wm <= 0)
            wm = 1;
        CWindow sheet(0, 0, wm, hm);
        fnSetSheetExtentsInner(&sheet);
        // No feed here; sheet 0 is reset to the new sheet extents.
        fnPageStart(1);
        m_bPageEnded = 0;
        return 1;
    }
    // A failed inquiry was already reported by the driver: only a zero medium is told here.
    if (r == 0) {
        CString text;
        text.Format(HobrandLoadString(IDS_MEDIA_SIZE_ZERO), long(width), long(height));
        HobrandMessageBox(IDS_MEDIA_SIZE_ZERO, text, MB_OK | MB_ICONEXCLAMATION);
    }
    // -1 both for a failed inquiry and for a medium with a zero side.
    return -1;
}

void CMediaManagerBlk::Serialize(CArchive& ar) {
    CParamBlk::Serialize(ar);
    CRecArchive rec(ar);
    if (ar.IsStoring()) {
        // The record holds the sheets first, then the fields by id, then the end marker.
        StoreObArray(ar, m_Sheets);
        const auto rect = [&](WORD id, const CWindow& w) {
            // Rectangles are written as x1, y2, x2, y1; the load at the kRecSheetExtents case
            // reads them back in that same order.
            record_fields::StoreFixed(ar, id, int32_t(w.x1), int32_t(w.y2), int32_t(w.x2),
                                      int32_t(w.y1));
        };
        rect(kRecSheetExtents, m_wSheetExtents);
        rect(kRecCutterExtents, m_wCutterExtents);
        record_fields::StoreFixed(ar, kRecSpacing, int32_t(m_Spacing.x), int32_t(m_Spacing.y));
        record_fields::StoreFixed(ar, kRecTileMode, int32_t(m_lTileMode));
        record_fields::StoreFixed(ar, kRecSheetCount, m_nSheetCount);
        rec.StoreField(kRecManagerName, m_strManagerName);
        rec.StoreField(kRecDeviceName, m_strDeviceName);
        rec.StoreEndRec();
        return;
    }
    // Locals start from the current values, so a missing or rejected field keeps the block's
    // setting. The device name is the exception and starts empty.
    CTypedPtrArray<CObArray, CSheetNester*> sheets;
    LoadObArray(ar, sheets, RUNTIME_CLASS(CSheetNester));
    CWindow sheetExt = m_wSheetExtents, cutterExt = m_wCutterExtents;
    CLpoint spacing = m_Spacing;
    LONG mode = m_lTileMode;
    int16_t count = 0;
    CString manager = m_strManagerName, device;
    // The guard deletes the loaded sheets if reading the fields throws. It is dismissed once all
    // fields were read.
    CScopeGuard onFailure([&] {
        for (INT_PTR i = 0; i < sheets.GetSize(); ++i)
            delete sheets.GetAt(i);
    });
    record_fields::ForEach(rec, [&](WORD id, DWORD len) {
        int32_t v[4];
        switch (id) {
        case kRecSheetExtents:
        case kRecCutterExtents:
            if (record_fields::LoadFixed(rec, len, v)) {
                const CWindow w(v[0], v[3], v[2], v[1]);
                if (SoundRect(w))
                    (id == kRecSheetExtents ? sheetExt : cutterExt) = w;
            }
            return true;
        case kRecSpacing:
            // Negative spacing is refused and the previous value stays.
            if (record_fields::LoadFixed(rec, len, v[0], v[1]) && v[0] >= 0 && v[1] >= 0)
                spacing = CLpoint(v[0], v[1]);
            return true;
        case kRecTileMode:
            if (record_fields::LoadFixed(rec, len, v[0]))
                mode = v[0] & 0x5FF;
            return true;
        case kRecSheetCount:
            // When the count cannot be read it stays 0, which then counts as a mismatch unless no
            // sheets were loaded.
            record_fields::LoadFixed(rec, len, count);
            return true;
        case kRecManagerName:
            record_fields::LoadSized(rec, len, [&] { rec >> manager; });
            return true;
        case kRecDeviceName:
            record_fields::LoadSized(rec, len, [&] { rec >> device; });
            return true;
        default:
            return false;
        }
    });
    onFailure.Dismiss();
    // The old sheets are freed only after the whole record was read.
    fnDeleteSheets();
    // A stored null reference is damage: dropped, so that no sheet lookup meets a hole.
    for (INT_PTR i = 0; i < sheets.GetSize(); ++i)
        if (sheets.GetAt(i))
            m_Sheets.Add(sheets.GetAt(i));
    for (INT_PTR i = 0; i < m_Sheets.GetSize(); ++i)
        m_Sheets.GetAt(i)->fnSetMediaMan(this);
    // The array is what was stored; a count that disagrees is noted and not trusted.
    m_bSheetCountMismatch = count != m_Sheets.GetSize();
    // The count follows the loaded array, capped at INT16_MAX.
    m_nSheetCount = int16_t(std::min<INT_PTR>(m_Sheets.GetSize(), INT16_MAX));
    m_wSheetExtents = sheetExt;
    m_wCutterExtents = cutterExt;
    m_Spacing = spacing;
    m_lTileMode = mode;
    m_strManagerName = manager;
    m_strDeviceName = device;
    // Any bound cutter is dropped; a loaded block starts no cutter document.
    delete m_pCutter;
    m_pCutter = nullptr;
    // Only an installed cutter is bound again: a stale name opens the document unbound.
    CStringArray names;
    FelgrinUtils::InquireCutterNames(names);
    // Names are matched without case; an empty device name skips the search, so the block stays
    // unbound.
    for (INT_PTR i = 0; i < names.GetSize() && !device.IsEmpty(); ++i)
        if (names.GetAt(i).CompareNoCase(device) == 0) {
            m_pCutter = FelgrinUtils::GetCutterInstance(device);
            break;
        }
}
