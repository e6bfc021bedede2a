/*
 * Keeps a design page's article tree consistent while articles are deleted, and records each
 * change as undo records that can be replayed. DeleteArticle may first let DeleteAdjustRoad move
 * unfixed data elsewhere. It then removes descendants bottom-up through DeleteOne, which clears
 * the selection, hit list and insert pointer for each article. Undo records are appended to
 * m_UndoArray behind a marker record that opens each transaction, and the transaction's name is
 * kept at the front of m_UndoNames. MoveTransaction pops records down to a marker, replays them
 * and pushes their redo records onto the other stack, using a temporary TreeSet so that membership
 * checks are set lookups.
 */
#include "design/design_page.h"

#include "design/base_undo.h"
#include "design/design_tool.h"
#include "design/document/design_undo.h"
#include "design/document/guide_undo.h"
#include "design/document/subtree_walk.h"
#include "design/document/undo.h"
#include "pivora/grid.h"
#include "pivora/mat2d.h"
#include "pivora/select.h"
#include "platform/windowing/resources.h"

#include <string>
#include <unordered_set>

IMPLEMENT_DYNCREATE(CDesignPage, CJoxPage)

struct CDesignPage::TreeSet {
    // Addresses of every article under the root. MoveTransaction fills this while it replays one
    // transaction, so IsInActiveTree can answer by lookup instead of walking the tree.
    std::unordered_set<const CArticle*> articles;
};

namespace {

// Adds top and all of its descendants to out. A null top adds nothing.
void CollectTree(CArticle* top, std::unordered_set<const CArticle*>& out) {
    if (top)
        ForSubtree(top, [&](CArticle* a) { out.insert(a); });
}

} // namespace

CDesignPage::CDesignPage() {
    Context(kContext);
}

// Each call here deletes heap objects the page holds: the tool, both undo stacks' records, and the
// selection entries.
CDesignPage::~CDesignPage() {
    DeleteDesignTool();
    ClearUndoTransactions();
    ClearRedoTransactions();
    RemoveAllObjectSelection();
}

int CDesignPage::IsCDesignPage(const CObject* o) {
    return o && o->IsKindOf(RUNTIME_CLASS(CDesignPage));
}

// Deletion ----------------------------------------------------------------------------------

CArticle* CDesignPage::DeleteAdjustRoad(CArticle* a, int undo) {
    // Returns the article the caller should really delete. That is a itself when DeleteAdjust
    // yields nothing or a source without a parent, otherwise whatever the source's
    // DeleteAdjustParent names.
    CArticle* source = a->DeleteAdjust();
    if (!source || !source->GetParent())
        return a;
    // Unfixed data inside the article outlives it: merged into the adjusting article where it
    // allows, else set beside it as fixed data of its own.
    CArticle* current = source;
    CArticle* edited = nullptr;
    // Each pass pulls one unfixed article out of source. The loop ends when none remain or one of
    // the guards fires.
    while (CArticle* u = source->DeleteAdjustGetUnfixed(0)) {
        // Stops rather than merge current into itself or into one of current's own ancestors.
        if (u == current || u->IsParentOf(current))
            break;
        if (undo)
            AddReorderUndo(u, 0);
        // The result of the call with 0 chooses the branch: merge u into current, or place u
        // itself as the new current. Both branches then call InsertMerge with 1.
        if (current->InsertMerge(u, 0)) {
            // These records own what the merge leaves behind, so they are made even without undo.
            if (edited != current) {
                AddEditUndo(current, 0, 0);
                edited = current;
            }
            current->InsertMerge(u, 1);
            AddDeleteUndo(u, 0);
            u->Detach();
        } else {
            u->Detach();
            current->InsertMerge(u, 1);
            u->ClrProperty(CArticle::kUnfixedBit | CArticle::kNoActiveDataBit, false);
            if (CItem* item = u->GetItem())
                item->ClrProperty(CItem::kNotDrawnBit);
            // Later unfixed articles are then merged against the article just placed.
            current = u;
        }
        if (u == source || u->IsChildOf(source))
            break; // an article class that keeps it inside would loop for ever
    }
    return source->DeleteAdjustParent();
}

// Null and the embedded root are refused. With adjust, the target may be replaced by
// DeleteAdjustRoad's result, and a replacement without a parent is left alone.
void CDesignPage::DeleteArticle(CArticle* a, int adjust, int undo) {
    if (!a || a == EmbeddedRootArticle())
        return;
    if (a == m_pInsertArticle)
        m_pInsertArticle = nullptr;
    if (adjust) {
        a = DeleteAdjustRoad(a, undo);
        if (!a || a == EmbeddedRootArticle() || !a->GetParent())
            return;
    }
    // Children go first, deepest first, each with its own record; walked without recursion
    // so that a deeply nested design cannot exhaust the stack.
    for (CArticle* t = a;;) {
        // Example: a has child b, and b has child c. The walk descends to c, deletes it and climbs
        // to b. b has no first child left, so it is deleted and the walk climbs to a, where the
        // loop ends. Each DeleteOne must unlink t from its parent, or the descent would find it
        // again.
        if (auto* c = DynamicDowncast<CArticle>(t->GetFirstChild())) {
            t = c;
            continue;
        }
        if (t == a)
            break;
        // The parent is read before DeleteOne, which may free t.
        auto* parent = static_cast<CArticle*>(t->GetParent());
        DeleteOne(t, undo);
        t = parent;
    }
    DeleteOne(a, undo);
}

void CDesignPage::DeleteOne(CArticle* a, int undo) {
    if (a == m_pInsertArticle)
        m_pInsertArticle = nullptr;
    // The delete record is taken while the article is still linked and alive.
    if (undo)
        AddDeleteUndo(a, 0);
    a->InvExtents(1);
    RemoveObjectSelection(a, 1);
    ForgetHit(a);
    SetModifiedFlag(TRUE);
    // With undo the article is only detached, so the delete record can restore it. Without undo,
    // the base page deletes it outright.
    if (undo)
        a->Detach();
    else
        CJoxPage::DeleteArticle(a, 0, 0);
}

void CDesignPage::ForgetHit(CArticle* top) {
    if (m_HitList.IsEmpty() || !top)
        return;
    // Collects the whole subtree first, so each hit-list entry is checked by one set lookup.
    std::unordered_set<const CArticle*> gone;
    CollectTree(top, gone);
    for (POSITION pos = m_HitList.GetHeadPosition(); pos;) {
        // at keeps the entry's own position, because GetNext has already moved pos on. m_HitPos is
        // cleared when it points at a removed entry, so ArticleAt does not step from a dead
        // position.
        POSITION at = pos;
        if (gone.count(m_HitList.GetNext(pos))) {
            if (m_HitPos == at)
                m_HitPos = nullptr;
            m_HitList.RemoveAt(at);
        }
    }
}

int CDesignPage::IsInActiveTree(const CArticle* a) {
    if (!a)
        return 0;
    // While MoveTransaction runs, the set built there answers. Otherwise the whole tree under the
    // root is walked, one visit per article.
    if (m_pTreeSet)
        return m_pTreeSet->articles.count(a) ? 1 : 0;
    int found = 0;
    if (CArticle* root = RootArticle())
        ForSubtree(root, [&](CArticle* t) { found |= t == a; });
    return found;
}

// m_pTreeSet exists only inside MoveTransaction, so this keeps the set in step only while a
// transaction is being replayed.
void CDesignPage::NoteInTree(CArticle* a) {
    if (m_pTreeSet && a)
        CollectTree(a, m_pTreeSet->articles);
}

// Only a itself leaves the set, not its descendants, while the hit list forgets the whole subtree.
void CDesignPage::NoteOutOfTree(CArticle* a) {
    ForgetHit(a);
    if (m_pTreeSet && a)
        m_pTreeSet->articles.erase(a);
}

// Undo and redo -----------------------------------------------------------------------------

void DesignRegisterStrings();

CString CDesignPage::TransactionName(int nameId) {
    DesignRegisterStrings();
    // A zero or negative id gives an empty name, as does a resource string that fails to load.
    if (nameId <= 0)
        return CString();
    std::wstring text;
    if (!platform::LoadResourceString(UINT(nameId), text))
        return CString();
    // Keeps only the text after the last newline: "A\nB" gives "B". A string without a newline is
    // used whole.
    const size_t nl = text.rfind(L'\n');
    if (nl != std::wstring::npos)
        text.erase(0, nl + 1);
    return CString(text.c_str());
}

void CDesignPage::StartUndoTransaction(int nameId) {
    const CString name = TransactionName(nameId);
    const INT_PTR n = m_UndoArray.GetSize();
    // A marker on top means the open transaction is still empty. It is reused and only its name
    // replaced, so two empty markers are never stacked.
    if (n > 0 && m_UndoArray.GetAt(n - 1)->IsMarker()) {
        if (m_UndoNames.GetSize() > 0)
            m_UndoNames.SetAt(0, name);
        else
            m_UndoNames.InsertAt(0, name);
        return;
    }
    // On first use, the array is set to grow 30 entries at a time.
    if (m_UndoArray.GetSize() == 0)
        m_UndoArray.SetSize(0, 30);
    m_UndoArray.Add(new CBaseUndo(CBaseUndo::kMarker));
    // Names are kept newest first, with index 0 naming the top transaction, while records are
    // appended at the end.
    m_UndoNames.InsertAt(0, name);
}

void CDesignPage::AddUndo(CBaseUndo* record, int nameId) {
    if (!record)
        return;
    if (nameId > 0)
        StartUndoTransaction(nameId);
    m_UndoArray.Add(record);
    // Recording any change discards every redo transaction.
    ClearRedoTransactions();
}

void CDesignPage::AddMoveUndo(CArticle* a, CMat2d& m, int nameId, int recurse) {
    if (!a)
        return;
    CMat2d inverse;
    // The inverse is computed only to test whether m can be inverted. The transform record below
    // stores m itself.
    if (!m.fnInverse(&inverse)) {
        // The inverse cannot bring the geometry back: keep copies of it instead.
        if (nameId > 0)
            StartUndoTransaction(nameId);
        AddEditUndo(a, 0, 0);
        // ForSubtree also visits a, which is skipped because it already has its record.
        if (recurse)
            ForSubtree(a, [&](CArticle* c) {
                if (c != a)
                    AddEditUndo(c, 0, 0);
            });
        return;
    }
    auto* u = new CUndo(CBaseUndo::kTransform);
    u->SetArticle(a, 0);
    u->SetTransform(m);
    u->SetRecurse(recurse);
    AddUndo(u, nameId);
}

void CDesignPage::AddDeleteUndo(CArticle* a, int nameId) {
    auto* u = new CUndo(CBaseUndo::kDeleted);
    u->SetArticle(a, 0);
    AddUndo(u, nameId);
}

void CDesignPage::AddReorderUndo(CArticle* a, int nameId) {
    auto* u = new CUndo(CBaseUndo::kReordered);
    u->SetArticle(a, 0);
    AddUndo(u, nameId);
}

void CDesignPage::AddNewUndo(CArticle* a, int nameId) {
    auto* u = new CUndo(CBaseUndo::kAdded);
    u->SetArticle(a, 0);
    u->SetRecurse(1);
    AddUndo(u, nameId);
}

void CDesignPage::AddEditUndo(CArticle* a, int nameId, int recurse) {
    auto* u = new CUndo(CBaseUndo::kEdited);
    u->SetArticle(a, 1);
    u->SetRecurse(recurse);
    AddUndo(u, nameId);
}

void CDesignPage::AddDeleteItemUndo(CArticle* a, int nameId) {
    auto* u = new CUndo(CBaseUndo::kItemDeleted);
    u->SetArticle(a, 1);
    AddUndo(u, nameId);
}

void CDesignPage::AddUndoBackground(DWORD colour, int on, int nameId) {
    auto* u = new CUndo(CBaseUndo::kBackground);
    u->SetBackground(colour, on);
    u->SetRecurse(1);
    AddUndo(u, nameId);
}

int CDesignPage::MoveTransaction(CBaseUndoArray& from, CBaseUndoArray& to) {
    // start marks where this transaction's redo records begin in to, so the marker can be inserted
    // ahead of them.
    const INT_PTR start = to.GetSize();
    TreeSet set;
    CollectTree(RootArticle(), set.articles);
    // m_pTreeSet points at a local. It is reset to null before the single return.
    m_pTreeSet = &set;
    bool sawMarker = false;
    // The bottom of the stack ends the transaction too.
    while (from.GetSize() > 0) {
        // Records are popped from the end, so they are undone newest first. to receives their redo
        // records in that order, headed by the marker.
        const INT_PTR last = from.GetSize() - 1;
        CBaseUndo* record = from.GetAt(last);
        from.RemoveAt(last);
        if (record->IsMarker()) {
            to.InsertAt(start, record->CreateRedo(this));
            delete record;
            sawMarker = true;
            break;
        }
        CArticle* a = record->TreeArticle();
        // A record whose article has left the tree is dropped without replay. ForgetArticle runs
        // on it before it is deleted.
        if (a && !IsInActiveTree(a)) {
            record->ForgetArticle();
        } else {
            to.Add(record->CreateRedo(this));
            record->DoUndo(this);
            SetModifiedFlag(TRUE);
            GetDesignTool()->OnUndoComplete(record);
        }
        delete record;
    }
    // Records found without a marker still go over as one transaction.
    if (!sawMarker && to.GetSize() > start)
        to.InsertAt(start, new CBaseUndo(CBaseUndo::kMarker));
    m_pTreeSet = nullptr;
    // A stack holding only a marker still returns 1, since the marker's redo record is inserted.
    return to.GetSize() > start;
}

// Moves the newest name across. With none left, an empty name is still inserted, so the name
// arrays grow by one each time a transaction moves.
static void MoveFirstName(CStringArray& from, CStringArray& to) {
    CString name;
    if (from.GetSize() > 0) {
        name = from.GetAt(0);
        from.RemoveAt(0);
    }
    to.InsertAt(0, name);
}

int CDesignPage::PerformUndoTransaction() {
    if (!MoveTransaction(m_UndoArray, m_RedoArray))
        return 0;
    MoveFirstName(m_UndoNames, m_RedoNames);
    return 1;
}

int CDesignPage::PerformRedoTransaction() {
    if (!MoveTransaction(m_RedoArray, m_UndoArray))
        return 0;
    MoveFirstName(m_RedoNames, m_UndoNames);
    return 1;
}

void CDesignPage::ClearStack(CBaseUndoArray& stack) {
    // CArray of pointers does not delete what they point to, hence the explicit loop.
    for (INT_PTR i = 0; i < stack.GetSize(); ++i)
        delete stack.GetAt(i);
    stack.RemoveAll();
}

void CDesignPage::ClearUndoTransactions() {
    ClearStack(m_UndoArray);
    m_UndoNames.RemoveAll();
}

void CDesignPage::ClearRedoTransactions() {
    ClearStack(m_RedoArray);
    m_RedoNames.RemoveAll();
}

void CDesignPage::AddDesignSizeUndo(CWindow oldExtents, int nameId) {
    auto* u = new CDesignUndo(this, CBaseUndo::kDesignSize);
    u->SetExtents(oldExtents);
    AddUndo(u, nameId);
}

void CDesignPage::AddMoveOriginUndo(CWindow oldExtents, int nameId) {
    auto* u = new CDesignUndo(this, CBaseUndo::kDesignOrigin);
    u->SetExtents(oldExtents);
    AddUndo(u, nameId);
}

void CDesignPage::AddGridAddUndo(int direction, int position, int redraw) {
    CGrid* grid = Grid();
    if (!grid)
        return;
    // Guide records reuse the article kinds: kReordered for an added line, kTransform for a moved
    // one and kDeleted for a removed one.
    auto* u = new CGuideUndo(CBaseUndo::kReordered, direction);
    u->SetGuidePos(position);
    AddUndo(u, 0);
    // Unlike AddGridDeleteUndo, this method applies the change itself after recording it.
    grid->AddGridLinePos(position, direction);
    if (redraw) {
        // Every line in the direction is invalidated in each view, not only the new one.
        const int n = grid->GridLineCount(direction);
        ForEachJoxView([&](CJoxView* v) {
            for (int i = 0; i < n; ++i)
                grid->InvalidateGridLine(v, direction, i);
        });
    }
}

void CDesignPage::AddGridMoveUndo(int direction, int index, int newPosition, int redraw) {
    CGrid* grid = Grid();
    int old = 0;
    // Reads the old position first. A missing grid or a bad index records and changes nothing.
    if (!grid || !grid->GetGridLinePos(old, direction, index))
        return;
    auto* u = new CGuideUndo(CBaseUndo::kTransform, direction);
    u->SetGuideIndex(index);
    u->SetGuidePos(old);
    AddUndo(u, 0);
    // Invalidating both before and after the move repaints the line's old place and its new one.
    if (redraw)
        ForEachJoxView([&](CJoxView* v) { grid->InvalidateGridLine(v, direction, index); });
    grid->SetGridLinePos(newPosition, direction, index);
    if (redraw)
        ForEachJoxView([&](CJoxView* v) { grid->InvalidateGridLine(v, direction, index); });
}

void CDesignPage::AddGridDeleteUndo(int direction, int index) {
    CGrid* grid = Grid();
    int pos = 0;
    // Records the line's current position but does not remove the line itself.
    if (!grid || !grid->GetGridLinePos(pos, direction, index))
        return;
    auto* u = new CGuideUndo(CBaseUndo::kDeleted, direction);
    u->SetGuideIndex(index);
    u->SetGuidePos(pos);
    AddUndo(u, 0);
}
