#include "hobrand/sheet_copy_output.h"

#include "hobrand/clipped_copy.h"
#include "hobrand/media_manager_blk.h"

#include "felgrin/cutter_instance.h"
#include "felgrin/output_dc.h"
#include "pivora/area_hint.h"
#include "pivora/article.h"
#include "pivora/jox_page.h"
#include "spline/spline_item.h"
#include "vector/vector_article.h"

#include <algorithm>

namespace {

// The outline round each placed copy: a closed path of corner points, draw-line style 1.
constexpr int kOutlinePoints = 5;
constexpr int kOutlineDrawLine = 1;

CWindow Raised(const CWindow& w, LONG by) {
    auto up = [by](LONG v) { return LONG(std::min<int64_t>(int64_t(v) + by, INT32_MAX)); };
    return CWindow(w.x1, up(w.y1), w.x2, up(w.y2));
}

} // namespace

CSheetCopyOutput::CSheetCopyOutput(CSheetNester& sheet, CArticle* article, const CWindow& design)
    : m_sheet(sheet), m_pArticle(article), m_design(design), m_pMediaMan(sheet.fnGetMediaManager()),
      m_pCutter(m_pMediaMan ? m_pMediaMan->fnGetCutter() : nullptr), m_pDC(sheet.fnGetOutputDC()),
      m_pPage(sheet.fnGetDocument()),
      m_pRoot(m_pPage ? m_pPage->RootArticle(sheet.fnGetRootID()) : nullptr) {
    if (!m_pDC && m_pCutter) {
        m_pTemporaryDC = std::make_unique<COutputDC>(m_pCutter, 1, 1);
        m_pDC = m_pTemporaryDC.get();
    }
}

CSheetCopyOutput::~CSheetCopyOutput() = default;

SNestCallbacks CSheetCopyOutput::Callbacks() {
    return {[this](const CTileRepos& rec) { return Place(rec); }, [this] { return Cancelled(); }};
}

bool CSheetCopyOutput::Cancelled() const {
    return m_pCutter && m_pCutter->fnCutCancelled();
}

bool CSheetCopyOutput::Place(const CTileRepos& rec) {
    CArticle* copy = Copy(rec);
    const CWindow foot = m_sheet.fnGetTransArea(rec, CSheetNester::kFootPlaced);
    // The sheet document shows each copy where it lies on the roll: the pages fed past before
    // this one lie below it. The cutter is given the copy where it lies on the sheet.
    const LONG along = m_pMediaMan ? m_pMediaMan->fnRollOffset() : 0;
    if (m_pRoot)
        AddOutline(copy, Raised(foot, along));
    bool ok = true;
    if (m_pCutter && m_pDC) {
        ok = Cut(copy, foot);
        // A cancelled cut ends the run at once, with the copy as it is.
        if (Cancelled())
            return ok;
        copy = Settle(copy);
    }
    if (copy && along) {
        CMat2d up(CDpoint(0, along));
        copy->DoTransform(up, 1);
        copy->InvExtents(1);
    }
    Show(copy);
    return ok;
}

CArticle* CSheetCopyOutput::Copy(const CTileRepos& rec) const {
    if (!m_pArticle || !m_pRoot)
        return nullptr;
    auto* copy = dynamic_cast<CArticle*>(m_pArticle->CopyTreeObject());
    if (copy) {
        CMat2d mat = rec.m_mat;
        copy->DoTransform(mat, 1);
        m_pRoot->AddChild(copy);
        copy->InvExtents(1);
    }
    return copy;
}

bool CSheetCopyOutput::Cut(CArticle* copy, CWindow foot) {
    m_pCutter->fnSetDesignExtents(&foot);
    m_pDC->fnStartDesign();
    m_pCutter->fnPreload(m_design);
    if (copy)
        copy->OnDraw(nullptr, m_pDC);
    const bool ok = m_pDC->GetCurrentStatus() >= 0;
    m_pDC->fnEndDesign();
    return ok;
}

CArticle* CSheetCopyOutput::Settle(CArticle* copy) {
    if (copy && m_pDC->fnGetClip()) {
        CArticle* cut = FnClippedCopy(copy, m_pDC->fnGetClipArea());
        if (cut)
            copy->InsertRsibling(cut);
        copy->Detach();
        delete copy;
        copy = cut;
    }
    if (copy)
        m_pMediaMan->fnCopyCut(copy->Extents(0));
    return copy;
}

void CSheetCopyOutput::AddOutline(CArticle* copy, const CWindow& f) {
    // The footprint drawn round each copy on the sheet, corner to corner.
    auto* outline = new CVectorArticle;
    auto* item = new CSplineItem(kOutlinePoints);
    const CLpoint corners[kOutlinePoints] = {CLpoint(f.x1, f.y2), CLpoint(f.x1, f.y1),
                                             CLpoint(f.x2, f.y1), CLpoint(f.x2, f.y2),
                                             CLpoint(f.x1, f.y2)};
    for (int i = 0; i < kOutlinePoints; ++i)
        item->Vect(CSb(CSplineItem::kBreak, corners[i]), i);
    item->DrawLine(kOutlineDrawLine);
    item->MakeCurves();
    outline->Item(item);
    // Right after the copy just appended: no walk along the root's children again.
    if (copy && copy->GetParent() == m_pRoot && !copy->GetRsibling())
        copy->InsertRsibling(outline);
    else
        m_pRoot->AddChild(outline);
    outline->InvExtents(1);
}

void CSheetCopyOutput::Show(CArticle* copy) {
    if (!m_pPage)
        return;
    m_pPage->SetModifiedFlag(1);
    if (copy && m_sheet.fnGetRootID() == m_pPage->ActiveRootArticleID()) {
        CAreaHint area(copy->Extents(0));
        m_pPage->UpdateAllViews(nullptr, 0, &area);
    }
}
