/*
 * Reworks a design's article tree for cutting. FnReplaceBezierCircles swaps each closed,
 * seven-point, nearly square Bezier item for a closed spline through two opposite anchors.
 * OrderSegment takes a group's children in two passes: a closed path strictly inside another is
 * nested under it when the flags allow, or else moved before or after it. The same ordering then
 * runs on every child that holds two or more children. MoveSegmentToRoot lifts a group's children
 * onto the root article.
 */
#include "maltrec/curve_utils.h"

#include "bezier/bezier_item.h"
#include "design/design_page.h"
#include "spline/spline_item.h"
#include "vector/vector_article.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace {

// Ends closer than this on both axes make a closed path.
constexpr int kClosedTolerance = 100;
// A Bezier circle: four anchors' worth of points, two cubic halves.
constexpr int kCirclePoints = 7;
// Largest relative gap between width and height. Width 1000 and height 1009 give 9 / 1004.5, about
// 0.009, and pass; height 1011 gives about 0.011 and fails.
constexpr double kRoundness = 0.01;

// Null for a non-article, for a non-spline item or for a spline not closed within
// kClosedTolerance.
CSplineItem* ClosedSpline(CTree* t) {
    auto* a = DynamicDowncast<CArticle>(t);
    if (!a || !IsCSplineItem(a->GetItem()))
        return nullptr;
    auto* s = static_cast<CSplineItem*>(a->GetItem());
    return s->IsClosed(kClosedTolerance) ? s : nullptr;
}

int PaletteOf(CTree* t) {
    auto* v = DynamicDowncast<CVectorArticle>(t);
    return v ? v->PaletteIndex() : 1;
}

// Nests b under a, taking a's pen and colour.
void Nest(CArticle* a, CArticle* b, int palette, int drawLine) {
    // b is detached first so it leaves its old sibling list before joining a's children. Callers
    // only pass a b whose item is a closed spline, which the cast below needs.
    b->Detach();
    a->AddChild(b);
    static_cast<CSplineItem*>(b->GetItem())->DrawLine(drawLine);
    if (auto* v = DynamicDowncast<CVectorArticle>(b))
        v->SetPaletteIndex(palette);
    b->InvExtents(1);
}

// With flags 0, any inside path nests. With kOrderSameColour, only a path with the container's
// palette nests. With neither, nothing nests, so the pass may move the path instead.
bool Nests(int flags, CTree* b, int palette) {
    return flags == 0 || ((flags & kOrderSameColour) && PaletteOf(b) == palette);
}

// What the passes ask of each child again and again, worked out once: its closed path (or
// null), that path's extents, and whether the pass has moved it.
struct PathInfo {
    CSplineItem* item = nullptr;
    CWindow extents;
    bool moved = false;
};
using PathInfos = std::unordered_map<CTree*, PathInfo>;

// One entry per direct child, worked out once. Entries are never removed, so a child keeps its
// entry after it is nested.
PathInfos Infos(CArticle* group) {
    PathInfos infos;
    for (CTree* t = group->GetFirstChild(); t; t = t->GetRsibling()) {
        PathInfo& i = infos[t];
        i.item = ClosedSpline(t);
        if (i.item)
            i.extents = i.item->Extents();
    }
    return infos;
}

// A shared edge fails: in 0,0 to 10,10 is not inside out 0,-1 to 11,11, because 0 < 0 is false.
bool StrictlyInside(const CWindow& in, const CWindow& out) {
    return out.x1 < in.x1 && out.y1 < in.y1 && in.x2 < out.x2 && in.y2 < out.y2;
}

// A path not yet moved in this pass whose path lies inside container's.
PathInfo* Candidate(PathInfos& infos, CTree* c, const PathInfo& container) {
    auto it = infos.find(c);
    if (it == infos.end() || !it->second.item || it->second.moved)
        return nullptr;
    PathInfo& b = it->second;
    // Inside is never true of a path whose extents are not inside.
    if (!StrictlyInside(b.extents, container.extents) || !b.item->InsideOf(container.item))
        return nullptr;
    return &b;
}

// Containers are taken left to right and tested only against siblings to their right. Under
// kOrderInsideBefore, a moved path goes to the container's left and becomes the container for the
// rest of the scan.
void FirstPass(CArticle* group, int flags, PathInfos& infos) {
    for (CTree* t = group->GetFirstChild(); t;) {
        CTree* const nextOuter = t->GetRsibling();
        auto* role = static_cast<CArticle*>(t);
        PathInfo roleInfo = infos[t];
        if (roleInfo.item) {
            const int palette = PaletteOf(role);
            const int drawLine = roleInfo.item->DrawLine();
            for (CTree* c = t->GetRsibling(); c;) {
                // Taken before c can be detached, so the scan goes on from c's old place.
                CTree* const next = c->GetRsibling();
                auto* b = static_cast<CArticle*>(c);
                if (PathInfo* bi = Candidate(infos, c, roleInfo)) {
                    if (Nests(flags, c, palette)) {
                        bi->moved = true;
                        Nest(role, b, palette, drawLine);
                    } else if (flags & kOrderInsideBefore) {
                        bi->moved = true;
                        b->Detach();
                        role->InsertLsibling(b);
                        role = b;
                        roleInfo = *bi;
                    }
                }
                c = next;
            }
        }
        t = nextOuter;
    }
}

// Containers are taken right to left and tested only against siblings to their left. Under
// kOrderInsideBehind, a moved path goes to the container's right and becomes the container. The
// scan then restarts at the first child, because the stretch before the container has changed.
void SecondPass(CArticle* group, int flags, PathInfos& infos) {
    for (CTree* t = group->GetFirstChild() ? group->GetFirstChild()->Rightmost() : nullptr; t;) {
        auto* role = static_cast<CArticle*>(t);
        PathInfo roleInfo = infos[t];
        if (roleInfo.item) {
            const int palette = PaletteOf(role);
            const int drawLine = roleInfo.item->DrawLine();
            for (CTree* c = group->GetFirstChild(); c && c != role;) {
                CTree* next = c->GetRsibling();
                auto* b = static_cast<CArticle*>(c);
                if (PathInfo* bi = Candidate(infos, c, roleInfo)) {
                    if (Nests(flags, c, palette)) {
                        bi->moved = true;
                        Nest(role, b, palette, drawLine);
                    } else if (flags & kOrderInsideBehind) {
                        bi->moved = true;
                        b->Detach();
                        role->InsertRsibling(b);
                        role = b;
                        roleInfo = *bi;
                        next = group->GetFirstChild();
                    }
                }
                c = next;
            }
        }
        t = t->GetLsibling();
    }
}

} // namespace

void FnReplaceBezierCircles(CDesignPage* page) {
    if (!page || !page->RootArticle() || !CBezierItem::AnyAlive())
        return;
    // Only articles holding a Bezier item are listed: an import of many thousand paths holds
    // few or none, and a list of every article cost more than the rest of the pass.
    CArticleList list;
    page->RootArticle()->GetArticleList(
        &list,
        [](CObject* o, void*) { return IsCBezierItem(static_cast<CArticle*>(o)->GetItem()); },
        nullptr);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CArticle* a = list.GetNext(pos);
        auto* b = static_cast<CBezierItem*>(a->GetItem());
        if (!b->IsClosed(kClosedTolerance) || b->VectCount() != kCirclePoints)
            continue;
        const CWindow e = b->Extents();
        // Worked out in double, so extents near the int limits do not overflow.
        const double w = double(e.x2) - double(e.x1), h = double(e.y2) - double(e.y1);
        // A path of one point has no size to compare.
        if (w + h <= 0.0 || std::fabs(w - h) / ((w + h) / 2.0) > kRoundness)
            continue;
        // Points 0 and 3 end the two cubic halves. The spline runs from point 0 as a break,
        // through point 3 as a smooth point, and back to point 0.
        CSb p0 = b->Vect(0), p3 = b->Vect(3);
        p0.flags = CSplineItem::kBreak;
        p3.flags = CSplineItem::kSmooth;
        auto* s = new CSplineItem;
        s->DrawLine(b->DrawLine());
        s->Vect(p0);
        s->Vect(p3);
        s->Vect(p0);
        s->MakeCurves();
        a->Item(s);
        s->InvExtents(1);
        a->InvExtents(1);
    }
}

// Both passes share one set of infos. The moved marks are cleared between them, so a path placed
// by the first pass can be placed again by the second. A null group does nothing.
void OrderSegment(CArticle* group, int flags) {
    if (!group)
        return;
    PathInfos infos = Infos(group);
    FirstPass(group, flags, infos);
    for (auto& [t, info] : infos)
        info.moved = false;
    SecondPass(group, flags, infos);
    for (CTree* t = group->GetFirstChild(); t; t = t->GetRsibling())
        if (t->GetFirstChild() && t->GetFirstChild()->GetRsibling())
            OrderSegment(static_cast<CArticle*>(t), flags);
}

// Each direct child is detached and added to the root in turn, with one undo entry per child when
// undo is nonzero. The emptied group itself stays where it is, and a group that is the root is
// left untouched.
void MoveSegmentToRoot(CDesignPage* page, CArticle* group, int undo) {
    if (!page || !group || !page->RootArticle() || group == page->RootArticle())
        return;
    CArticle* root = page->RootArticle();
    for (CTree* t = group->GetFirstChild(); t;) {
        CTree* next = t->GetRsibling();
        auto* a = static_cast<CArticle*>(t);
        a->Detach();
        root->AddChild(a);
        if (undo)
            page->AddNewUndo(a, 0);
        a->InvExtents(1);
        t = next;
    }
}
