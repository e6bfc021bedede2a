/*
 * Base of the path items: it keeps the flattened elements (lines and arcs), a 16-bit draw-line
 * number, and a lazily made Marks block with the sorted selection, the reflectedness and the
 * companion. Every read or write of the elements goes through Elements(), which first runs any
 * pending flattening, so a derived item can put off building them. Many virtual members here are
 * neutral defaults (zero, null, empty or no-ops) that derived items override. The selection is a
 * UINT array kept in ascending signed order; SelectElement keeps that order, and SelectedPosition
 * and NumSelectedPoints rely on it.
 */
#include "vector/vector_item.h"

#include "pivora/app_params.h"
#include "pivora/arc.h"
#include "pivora/jox_dc.h"
#include "pivora/mat2d.h"
#include "pivora/rec_archive.h"
#include "pivora/record_fields.h"
#include "vector/vector_article.h"

#include <algorithm>

IMPLEMENT_SERIAL(CVectorItem, CItem, 0)

CVectorItem::CVectorItem() {
    InitVectorItem(0);
}

CVectorItem::CVectorItem(int n) {
    InitVectorItem(n);
}

CVectorItem::~CVectorItem() = default;

// Resets the draw line to 1 and sizes the element array when n is positive. It clears the
// selection and companion but keeps the reflectedness. It writes m_PktArray directly, so no
// pending flattening is run.
void CVectorItem::InitVectorItem(int n) {
    m_nDrawLine = 1;
    if (n > 0)
        m_PktArray.SetSize(n);
    if (m_pMarks) {
        m_pMarks->selected.RemoveAll();
        m_pMarks->companion = nullptr;
    }
}

// The one shared empty array that Selection and Reflectedness return while no Marks block exists,
// so readers never allocate.
const CUIntArray& CVectorItem::NoMarks() {
    static const CUIntArray none;
    return none;
}

// Only writers come here; the block is created on the first write, with the selection growing 100
// entries at a time.
CVectorItem::Marks& CVectorItem::MarksMade() {
    if (!m_pMarks) {
        m_pMarks = std::make_unique<Marks>();
        m_pMarks->selected.SetSize(0, kSelectionGrowBy);
    }
    return *m_pMarks;
}

CUIntArray& CVectorItem::WritableSelection() {
    return MarksMade().selected;
}

CUIntArray& CVectorItem::WritableReflectedness() {
    return MarksMade().reflectedness;
}

// Clearing the companion on an item that has no Marks block leaves it without one rather than
// allocating just to store null.
void CVectorItem::fnSetCompanion(CVectorItem* companion) {
    if (companion || m_pMarks)
        MarksMade().companion = companion;
}

CVectorArticle* CVectorItem::GetArticle() const {
    return DynamicDowncast<CVectorArticle>(CItem::GetArticle());
}

// The range is clamped to 0..size, so first >= last draws nothing. Points gather in a 256-point
// run that is flushed before an element would overflow it. For example, at 100 points per element,
// the third element meets n = 200, 300 > 256, so 200 points are flushed and the run restarts with
// its 100.
void CVectorItem::DrawPkts(CJoxDC* dc, int first, int last) {
    CPktArray& elements = Elements();
    first = std::max(first, 0);
    last = std::min(last, int(elements.GetSize()));
    // The elements' lines go to the context as runs: one call per run rather than per line.
    constexpr int kRun = 256;
    POINT run[kRun];
    CLpoint pts[CPkt::kMaxPieces];
    int n = 0;
    for (int i = first; i < last; ++i) {
        const int count = elements.ElementAt(i).DrawPoints(dc, pts);
        if (n + count > kRun) {
            dc->PolylineTo(run, n);
            n = 0;
        }
        for (int k = 0; k < count; ++k)
            run[n++] = POINT{pts[k].x, pts[k].y};
    }
    if (n)
        dc->PolylineTo(run, n);
}

// Linear scan that stops as soon as an entry passes element, which is valid only because the
// selection is sorted. Entries are compared as signed ints, as SelectElement orders them.
int CVectorItem::SelectedPosition(int element) const {
    const CUIntArray& selected = Selection();
    for (INT_PTR i = 0; i < selected.GetSize(); ++i) {
        int s = int(selected.GetAt(i));
        if (s == element)
            return int(i);
        if (s > element)
            break;
    }
    return -1;
}

// Shifts every selected index down by n, e.g. {3,5} with n = 2 becomes {1,3}; the order is
// unchanged because all entries move equally.
void CVectorItem::ReindexSelectedElements(int n) {
    if (!m_pMarks)
        return;
    CUIntArray& selected = m_pMarks->selected;
    for (INT_PTR i = 0; i < selected.GetSize(); ++i)
        selected.SetAt(i, UINT(int(selected.GetAt(i)) - n));
}

// Each selected element is transformed on its own (count 1). Selection() is read again on every
// pass.
void CVectorItem::TransformSelectedElements(CMat2d* m) {
    for (INT_PTR i = 0; i < Selection().GetSize(); ++i)
        TransformElement(m, int(Selection().GetAt(i)), 1);
}

// Writes an existing slot only; this creates the Marks block but does not grow the reflectedness
// array.
void CVectorItem::ReflectedVect(int i, unsigned value) {
    WritableReflectedness().SetAt(i, value);
}

UINT CVectorItem::ReflectedVect(int i) const {
    // Negative indices are outside the array as much as those past its end.
    const CUIntArray& reflectedness = Reflectedness();
    if (i < 0 || i >= reflectedness.GetSize())
        return 0;
    return reflectedness.GetAt(i);
}

// Storing ----------------------------------------------------------------------------------------

void CVectorItem::Serialize(CArchive& ar) {
    // Storing writes just the draw-line field and the end record. Loading reads fields until none
    // remain and skips unknown ids, so records with extra fields still load.
    CItem::Serialize(ar);
    CRecArchive rec(ar);
    if (rec.IsStoring()) {
        rec.StoreField(kRecDrawLine, WORD(m_nDrawLine));
        rec.StoreEndRec();
        return;
    }
    WORD id;
    DWORD len;
    while (rec.LoadFieldID(id, len)) {
        if (id == kRecDrawLine)
            record_fields::LoadFixed(rec, len, m_nDrawLine);
        else
            rec.SkipField(len);
    }
}

// Transforms the whole path as one run, from element 0 for ElementCount() elements.
void CVectorItem::DoTransform(CMat2d& m) {
    TransformElement(&m, 0, ElementCount());
}

// A null target makes a new item, and a target that is not a CVectorItem is left to CItem alone.
// The target's selection is replaced by this item's; a copy onto itself skips that step, since
// clearing first would empty the source. Reflectedness and companion are not copied here.
CObject* CVectorItem::CopyObject(CObject* target) {
    CVectorItem* to = target ? DynamicDowncast<CVectorItem>(target) : new CVectorItem;
    if (!to)
        return CItem::CopyObject(target);
    CItem::CopyObject(to);
    if (to != this) {
        if (to->m_pMarks)
            to->m_pMarks->selected.RemoveAll();
        if (!Selection().IsEmpty())
            to->WritableSelection().Append(Selection());
    }
    return to;
}

// An empty path has the empty extent and does not reach the element walk.
CWindow CVectorItem::RecalcExtents() {
    if (Elements().IsEmpty())
        return CWindow::EmptyExtent();
    return RecalcPktExtents();
}

// Arc elements add the corners of their arc bounds. A line adds only its start, and the last
// element also adds its end, since no later element starts from it.
CWindow CVectorItem::RecalcPktExtents() {
    CWindow w = CWindow::EmptyExtent();
    auto add = [&w](const CLpoint& p) {
        w.x1 = std::min(w.x1, p.x);
        w.y1 = std::min(w.y1, p.y);
        w.x2 = std::max(w.x2, p.x);
        w.y2 = std::max(w.y2, p.y);
    };
    CPktArray& elements = Elements();
    const int n = int(elements.GetSize());
    for (int i = 0; i < n; ++i) {
        CPkt& p = elements.ElementAt(i);
        if (p.mode & CPkt::kArc) {
            CLpoint lo, hi;
            arc_extents(p.arc, &lo, &hi);
            add(lo);
            add(hi);
        } else {
            add(p.start);
            if (i == n - 1)
                add(p.end);
        }
    }
    return w;
}

// Hooks and neutral answers ---------------------------------------------------------------------

void CVectorItem::DrawPoint(CJoxDC*, int, int, int) {}
void CVectorItem::OnDrawPoints(CJoxView*, CJoxDC*) {}
void CVectorItem::DrawSelectedPoints(CJoxDC*) {}

// Selects through VectCount(), which is 0 in this base, so only derived items select anything.
void CVectorItem::SelectAll() {
    const int n = VectCount();
    for (int i = 0; i < n; ++i)
        SelectElement(i);
}

// The selected points are drawn while the selection still holds them, and only then cleared.
void CVectorItem::DeselectAll(CJoxDC* dc) {
    DrawSelectedPoints(dc);
    DeselectAllElements();
}

void CVectorItem::CurveToggle(int, bool) {}
void CVectorItem::CurveToggle(bool) {}

// The element is deselected before DelVect so the removed index is not left selected. With update
// set, the extents are invalidated and the curves rebuilt.
void CVectorItem::PointDelete(int element, bool update) {
    DeselectElement(element);
    DelVect(element, 1);
    if (update) {
        InvExtents(1);
        MakeCurves();
    }
}

void CVectorItem::PointDelete() {}

int CVectorItem::IsEmpty() {
    return 1;
}
int CVectorItem::IsClosed(int) {
    return 0;
}
int CVectorItem::IsClosedCurve(int) {
    return 0;
}
void CVectorItem::MakeCurves() {}
int CVectorItem::ConvertArcs(int) {
    return 0;
}
int CVectorItem::ConvertLines(int, int) {
    return 0;
}

// Strict containment of extents: with e = (2,2)-(8,8) inside o = (1,1)-(9,9) the result is 1, but
// a shared edge such as o.x1 == 2 gives 0.
int CVectorItem::InsideOf(CVectorItem* other) {
    if (!other)
        return 0;
    CWindow e = Extents();
    CWindow o = other->Extents();
    return o.x1 < e.x1 && o.y1 < e.y1 && e.x2 < o.x2 && e.y2 < o.y2 ? 1 : 0;
}

// Keeps the low 16 bits only, e.g. 0x10005 is stored as 5.
void CVectorItem::DrawLine(int number) {
    m_nDrawLine = WORD(number & 0xFFFF);
}

int CVectorItem::DrawLine() const {
    return m_nDrawLine;
}

int CVectorItem::VectCount() {
    return 0;
}
CSb* CVectorItem::VectPtr(int) {
    return nullptr;
}
void CVectorItem::Vect(CSb, int) {}
void CVectorItem::Vect(CSb) {}
CSb CVectorItem::Vect(int) {
    return CSb();
}
CSbArray* CVectorItem::Vect() {
    return nullptr;
}
void CVectorItem::DelVect(int, int) {}
void CVectorItem::DelVect() {}

// A control point is given as a segment that starts and ends at that point, with its flags as the
// mode.
CDb CVectorItem::VectDb(int i) {
    CSb p = Vect(i);
    return CDb(WORD(p.flags), p.pt, p.pt);
}

CPkt* CVectorItem::PktPtr(int i) {
    return &Elements().ElementAt(i);
}

// Overwrites the five fields of an existing element, so i must already be in range.
void CVectorItem::Pkt(CPkt p, int i) {
    CPkt& to = Elements().ElementAt(i);
    to.mode = p.mode;
    to.arc = p.arc;
    to.start = p.start;
    to.mid = p.mid;
    to.end = p.end;
}

void CVectorItem::Pkt(CPkt p) {
    Elements().Add(p);
}

CPkt CVectorItem::Pkt(int i) {
    return Elements().GetAt(i);
}

CPktArray* CVectorItem::Pkt() {
    return &Elements();
}

void CVectorItem::DelPkt(int first, int count) {
    Elements().RemoveAt(first, count);
}

void CVectorItem::DelPkt() {
    // Nothing left to flatten either.
    m_bPktsPending = false;
    m_PktArray.RemoveAll();
}

// The base has nothing to flatten, so it only clears the pending mark and Elements() stops calling
// it.
void CVectorItem::BuildPendingPkts() {
    m_bPktsPending = false;
}

void CVectorItem::Select(CJoxDC*, int) {}

bool CVectorItem::Selected(int element) {
    return SelectedPosition(element) >= 0;
}

// The levels array is ignored here and the call goes to the single-level form.
void CVectorItem::MakePktArray(CDWordArray*, int level) {
    MakePktArray(level);
}

void CVectorItem::MakePktArray(int) {}

// Flattens only when the path has no elements, so built elements are not rebuilt.
void CVectorItem::EnsurePkts(int level) {
    if (Elements().IsEmpty())
        MakePktArray(level);
}

// Inserts n copies of the point at element in front of it, e.g. [A,B,C] with OpenUp(1,2) becomes
// [A,B,B,B,C]. It does nothing for n <= 0 or when there is no point array.
void CVectorItem::OpenUp(int element, int n) {
    CSbArray* points = Vect();
    if (!points || n <= 0)
        return;
    CSb copy = points->GetAt(element);
    points->InsertAt(element, copy, n);
}

// Returns 0 out of range. Only the first arc slot and the first start, mid and end are filled,
// with kFirstArc set when the element is an arc.
int CVectorItem::GetDpkt(int i, CDpkt& d) {
    CPktArray& elements = Elements();
    if (i < 0 || i >= elements.GetSize())
        return 0;
    const CPkt& p = elements.GetAt(i);
    d.flags = (p.mode & CPkt::kArc) ? CDpkt::kFirstArc : 0;
    d.arcs[0] = p.arc;
    d.start1 = p.start;
    d.mid1 = p.mid;
    d.end1 = p.end;
    return 1;
}

void CVectorItem::FixOldDesigns() {}

// Only an item with at least one selected element joins the list.
void CVectorItem::BuildHitVectorList(CVectorItemList* list) {
    if (list && !Selection().IsEmpty())
        list->AddTail(this);
}

void CVectorItem::UpdateViews(CJoxView*, long) {}

// Selection ---------------------------------------------------------------------------------------

int CVectorItem::NumSelectedPoints() {
    const CUIntArray& selected = Selection();
    const int n = int(selected.GetSize());
    if (n > 1 && IsClosed(0) && selected.GetAt(0) == 0 &&
        int(selected.GetAt(n - 1)) == ElementCount() - 1)
        return n - 1;
    return n;
}

// Finds the insertion point with a signed comparison and returns 0 when the element is already
// there. For example, {1,4,7} with 5 gives pos 2 and {1,4,5,7}. An empty array has no data, so pos
// is 0.
int CVectorItem::SelectElement(int element) {
    const UINT key = UINT(element);
    CUIntArray& selected = WritableSelection();
    const UINT* first = selected.GetData();
    const INT_PTR n = selected.GetSize();
    // The selection is kept in ascending order of the signed index.
    const UINT* at = first ? std::lower_bound(first, first + n, key,
                                              [](UINT a, UINT b) { return int(a) < int(b); })
                           : nullptr;
    INT_PTR pos = at ? at - first : 0;
    if (pos < n && selected.GetAt(pos) == key)
        return 0;
    selected.InsertAt(pos, key);
    return 1;
}

// A position of 0 or more means the element is selected, so the Marks block exists.
int CVectorItem::DeselectElement(int element) {
    int pos = SelectedPosition(element);
    if (pos < 0)
        return 0;
    m_pMarks->selected.RemoveAt(pos);
    return 1;
}

int CVectorItem::DeselectElements(int first, int last) {
    if (last == -1)
        last = VectCount() - 1;
    int removed = 0;
    for (INT_PTR i = Selection().GetSize() - 1; i >= 0; --i) {
        int s = int(Selection().GetAt(i));
        if (s >= first && s <= last) {
            m_pMarks->selected.RemoveAt(i);
            ++removed;
        }
    }
    return removed == last - first + 1 ? 1 : 0;
}

// Returns 0 when nothing was selected, so callers can tell whether anything changed.
int CVectorItem::DeselectAllElements() {
    if (Selection().IsEmpty())
        return 0;
    m_pMarks->selected.RemoveAll();
    return 1;
}

const CUIntArray& CVectorItem::SelectedElements() const {
    return Selection();
}

// Back steps from the lowest selected index and wraps to the last point; forward steps from the
// highest and wraps to 0. For example, with 5 points, {0,3} back gives 4 and {4} forward gives 0.
// The selection becomes that one element, and an unknown direction gives -1 with no change.
int CVectorItem::SelectNeighbouringElement(unsigned direction) {
    const CUIntArray& selected = Selection();
    const INT_PTR count = selected.GetSize();
    const int n = VectCount();
    // Without points there is no neighbour: a stale selection is left as it is.
    if (count == 0 || n <= 0)
        return -1;
    int target;
    if (direction == kNeighbourBack1 || direction == kNeighbourBack2) {
        target = int(selected.GetAt(0)) - 1;
        if (target < 0 || target >= n)
            target = n - 1;
    } else if (direction == kNeighbourForward1 || direction == kNeighbourForward2) {
        target = int(selected.GetAt(count - 1)) + 1;
        if (target >= n || target < 0)
            target = 0;
    } else {
        return -1;
    }
    DeselectAllElements();
    SelectElement(target);
    return target;
}

// Elements ----------------------------------------------------------------------------------------

int CVectorItem::ElementCount() {
    return 0;
}
CLpoint CVectorItem::GetElementPos(int) {
    return CLpoint(0, 0);
}
int CVectorItem::DeleteElement(int, int) {
    return 0;
}
int CVectorItem::InsertElement(int, void*, int) {
    return 0;
}
int CVectorItem::TransformElement(CMat2d*, int, int) {
    return 0;
}

// The default text is the decimal index, e.g. "7".
int CVectorItem::ElementStr(int i, CString& out) {
    out.Format(L"%d", i);
    return 0;
}

int CVectorItem::ElementData(int, unsigned char**, int&) {
    return 0;
}
int CVectorItem::ElementOnScreen(CRect, CPoint, CPoint) {
    return 0;
}
int CVectorItem::NumSections() {
    return 1;
}

void CVectorItem::Bolden(int) {}

int CVectorItem::GetDefaultToolId() {
    return kDefaultToolId;
}

// Defers to the owning vector article and allows insertion (1) when there is none; the arcs
// variant below works the same way.
int CVectorItem::fnCanInsertXformLines() {
    CVectorArticle* a = GetArticle();
    return a ? a->fnCanInsertXformLines() : 1;
}

int CVectorItem::fnCanInsertXformArcs() {
    CVectorArticle* a = GetArticle();
    return a ? a->fnCanInsertXformArcs() : 1;
}

int CVectorItem::fnCanMoveItemStart() {
    return 0;
}
void CVectorItem::fnDoMoveItemStart() {}
int CVectorItem::ApplySimpleFilter(int, int, unsigned) {
    return 0;
}
void CVectorItem::fnCheckStability() {}
void CVectorItem::fnReverse() {}

// Free functions ----------------------------------------------------------------------------------

int IsCVectorItem(const CObject* o) {
    // A null object gives 0.
    return o && o->IsKindOf(RUNTIME_CLASS(CVectorItem)) ? 1 : 0;
}

namespace {
// Upper bound on the thickness that is handed out.
constexpr int kMaxScreenThickness = 5;
// -1 means the parameter has not been read since start or the last reset.
int g_screenThickness = -1;
} // namespace

// (void*)-1 forgets the cached value and returns 0. Otherwise the parameter is read once, a
// negative value becomes 0, and the result is capped at 5, e.g. a setting of 8 gives 5.
int FnGetScreenVectorThickness(void* reset) {
    if (reset == reinterpret_cast<void*>(-1)) {
        g_screenThickness = -1;
        return 0;
    }
    if (g_screenThickness < 0)
        g_screenThickness = std::max(0, QvGetSetAppParam(L"Screen Vector Thickness", 0));
    return std::min(g_screenThickness, kMaxScreenThickness);
}
