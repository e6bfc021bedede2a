// The design view's commands and their update rules, one row per command id. The current tool
// sees every command first; these run when it leaves one alone.
#include "design/design_page.h"
#include "design/design_tool.h"
#include "design/design_view.h"
#include "design/document/dispatch_rows.h"
#include "design/sub_tool.h"
#include "pivora/app_params.h"
#include "pivora/article.h"
#include "pivora/select.h"
#include "pivora/selection_request.h"
#include "platform/framework/cmd_ui.h"
#include "platform/framework/wait_cursor.h"
#include "qvutils/qv_utils.h"

#include <cstring>

namespace {

// Tools of the design library are made by run-time class name, so the view needs none of their
// headers; a tool class that is not built yet makes nothing.
CDesignTool* NewToolNamed(const char* name) {
    // The cast gives null both when nothing was made and when the object made is not a
    // CDesignTool. In the second case the object is deleted here, so the caller gets either a
    // design tool or null.
    CObject* o = CRuntimeClass::CreateObject(name);
    auto* tool = dynamic_cast<CDesignTool*>(o);
    if (!tool)
        delete o;
    return tool;
}

// Matches the exact run-time class name only, so a subclass of the named class does not count. A
// null object gives false.
bool ClassIs(const CObject* o, const char* name) {
    return o && std::strcmp(o->GetRuntimeClass()->m_lpszClassName, name) == 0;
}

// Walks the run-time class chain through m_pBaseClass, so the object's own class or any base class
// with that name matches. The rotate and sub-tool buttons use this, so a derived tool still checks
// them; the select tool button uses ClassIs instead.
bool KindOf(const CObject* o, const char* name) {
    if (!o)
        return false;
    for (const CRuntimeClass* c = o->GetRuntimeClass(); c; c = c->m_pBaseClass)
        if (std::strcmp(c->m_lpszClassName, name) == 0)
            return true;
    return false;
}

// The union of the selected articles' extents; false when nothing with extents is selected.
bool SelectionExtents(CDesignPage* page, CWindow& out) {
    // The first non-empty extent is copied whole rather than merged, so whatever `out` held before
    // the call never leaks into the result.
    bool any = false;
    // The loop has no step of its own: GetNextObjectSelection moves pos on, and the loop ends when
    // pos becomes null.
    for (POSITION pos = page->GetFirstObjectSelection(nullptr); pos;) {
        CSelect* s = page->GetNextObjectSelection(pos, nullptr);
        if (!s || !s->Article())
            continue;
        const CWindow e = s->Article()->Extents(0);
        if (e.fnIsEmptyExtent())
            continue;
        // Example: extents (0,0,10,10) and then (5,-3,20,8) give the union (0,-3,20,10).
        out = any ? CWindow(std::min(out.x1, e.x1), std::min(out.y1, e.y1), std::max(out.x2, e.x2),
                            std::max(out.y2, e.y2))
                  : e;
        any = true;
    }
    return any;
}

// Writes back the logical negation, so any nonzero value becomes 1 and 0 becomes 1 only when it
// was 0. The setter's return value is dropped.
void Toggle(int (*get)(), int (*set)(int)) {
    set(!get());
}

// "Display Data Extents" is read once, written back, and kept until the program ends.
int DisplayDataExtents() {
    // The function-local static is set on the first call only, so later calls return that first
    // value even if the parameter is changed elsewhere.
    static const int value = QvGetSetAppParam(L"Display Data Extents", 1);
    return value;
}

} // namespace

// Each command id has one row in kRows. OnViewCommand finds the row, builds a Scope once, and then
// calls the row's update rule for an update request or its run function for a command.
struct CDesignView::CommandRows {
    // What a row sees, read once before it runs.
    struct Scope {
        CDesignView& view;
        UINT id;
        // May be null when the view has no document. Every row that touches the page checks it
        // first.
        CDesignPage* page;
        // The tool current when the scope was built, possibly null. The check rules pass it to
        // KindOf or ClassIs, and both accept null.
        CDesignTool* tool;
        // The page's object-selection count, or 0 without a page. For example, the glue rules need
        // more than 1, and origin-to-centre needs exactly 1.
        int selected;
    };
    // run: what the command does (null: nothing). update: its update rule (null: the view has
    // none, and updates take the usual road).
    struct Row {
        // Unique across kRows; the static_assert after the table rejects a duplicate at compile
        // time.
        UINT id;
        void (*run)(Scope&);
        void (*update)(Scope&, CCmdUI*);
    };

    // A null result makes OnViewCommand return FALSE, so the command goes on to the base class.
    static const Row* Find(UINT id) { return FindRow(kRows, &Row::id, id); }

    // Page work between the process brackets, so the tool steps aside while the page changes.
    static void Bracket(Scope& s, void (*work)(CDesignPage*)) {
        // Without a page, neither notification is sent, so a start is never left without its end.
        if (!s.page)
            return;
        s.view.NotifyProcessStart();
        work(s.page);
        s.view.NotifyProcessEnd();
    }
    // A null sender in UpdateAllViews means every view of the page is updated, this one included.
    static void AllViews(Scope& s, LPARAM hint, CObject* o) {
        if (s.page)
            s.page->UpdateAllViews(nullptr, hint, o);
    }
    // A class that builds a design tool but not a sub tool is deleted here. A null from
    // NewToolNamed also reaches the else branch, where deleting null does nothing.
    static void SelectSub(Scope& s, const char* name) {
        CDesignTool* t = NewToolNamed(name);
        if (auto* sub = dynamic_cast<CSubTool*>(t))
            s.view.SelectSubTool(sub, 0);
        else
            delete t;
    }
    // Only a tool that was actually made is passed on. If the class name makes nothing, the
    // current tool stays selected.
    static void SelectTool(Scope& s, const char* name) {
        if (CDesignTool* t = NewToolNamed(name))
            s.view.SelectDesignTool(t, 1);
    }
    static void CursorOn(Scope& s, BOOL on) {
        if (CDesignTool* t = s.view.GetDesignTool())
            t->vfnEnableCursor(&s.view, on);
    }
    // Only ID_PAN maps to the pan tool; every other id gets the length tool. The shared rows and
    // CheckSubTool therefore rely on being used for ID_PAN and ID_SHOW_LENGTH alone.
    static const char* SubToolOf(UINT id) {
        return id == ID_PAN ? "CPanSubTool" : "CShowLengthTool";
    }

    // One function serves both ids and picks the direction by s.id. Returning before the wait
    // cursor is made means no cursor change happens when there is no page.
    static void UndoRedo(Scope& s) {
        if (!s.page)
            return;
        CWaitCursor wait;
        // The lambdas capture nothing, so they convert to the plain function pointer that Bracket
        // takes.
        if (s.id == ID_EDIT_REDO)
            Bracket(s, [](CDesignPage* p) { p->PerformRedoTransaction(); });
        else
            Bracket(s, [](CDesignPage* p) { p->PerformUndoTransaction(); });
    }
    // Menus name the transaction; buttons only enable.
    static void UpdateUndoRedo(Scope& s, CCmdUI* u) {
        // Without a page, `names` stays null, so the item is disabled and a menu shows only the
        // bare prompt.
        const bool redo = s.id == ID_EDIT_REDO;
        const CStringArray* names =
            s.page ? (redo ? &s.page->RedoTransactionNames() : &s.page->UndoTransactionNames())
                   : nullptr;
        const bool any = names && names->GetSize() > 0;
        u->Enable(any);
        // A menu item has m_pMenu set and m_pOther null. The text is rebuilt from the prompt on
        // every update, so a stale transaction name never stays. For example, a prompt "Undo" and
        // a newest name "Move" give "Undo Move".
        if (u->m_pMenu && !u->m_pOther) {
            CString text = redo ? s.view.m_strRedoPrompt : s.view.m_strUndoPrompt;
            if (any)
                text += L" " + names->GetAt(0);
            u->SetText(text);
        }
    }
    static void Glue(Scope& s) {
        Bracket(s, [](CDesignPage* p) { p->GlueObjectSelection(); });
    }
    static void UpdateGlue(Scope& s, CCmdUI* u) { u->Enable(s.selected > 1); }
    static void Unglue(Scope& s) {
        Bracket(s, [](CDesignPage* p) { p->UnGlueObjectSelection(); });
    }
    // Enabled from the view's flag alone, whatever the selection count.
    static void UpdateUnglue(Scope& s, CCmdUI* u) { u->Enable(s.view.m_bGluedInSelection != 0); }
    // The old tool may be gone: a release must not reach whatever takes its address.
    static void ToolSwitched(Scope& s, void (CDesignPage::*change)(CDesignView*)) {
        // Without a page, neither the change is made nor m_pDownTool cleared.
        if (!s.page)
            return;
        (s.page->*change)(&s.view);
        s.view.m_pDownTool = nullptr;
    }
    // Checks the button when the current tool is, or derives from, the sub tool that SubToolOf
    // gives for this id.
    static void CheckSubTool(Scope& s, CCmdUI* u) { u->SetCheck(KindOf(s.tool, SubToolOf(s.id))); }

    // Every entry is a captureless lambda or a static member, so it converts to a function
    // pointer, which lets the table be constexpr. A row with a null run still makes OnViewCommand
    // return TRUE for its command, so the command stops here and never reaches the base class.
    static constexpr Row kRows[] = {
        {ID_ZOOM_IN, [](Scope& s) { SelectSub(s, "CZoomSubTool"); },
         [](Scope& s, CCmdUI* u) { u->SetCheck(KindOf(s.tool, "CZoomSubTool")); }},
        {ID_ZOOM_OUT, [](Scope& s) { s.view.ZoomOut(); }, nullptr},
        {ID_ZOOM_SELECTED, [](Scope& s) { s.view.ZoomSelected(); },
         [](Scope& s, CCmdUI* u) { u->Enable(s.selected > 0); }},
        {ID_ZOOM_RESIZE, [](Scope& s) { s.view.ZoomResize(1, 0); }, nullptr},
        {ID_ZOOM_FIT, [](Scope& s) { s.view.ZoomResize(0, 0); }, nullptr},
        {ID_ZOOM_100, [](Scope& s) { s.view.fnZoomToScale(1); }, nullptr},
        {ID_RESCALE_DESIGN, [](Scope& s) { s.view.OnRescaleDesign(); }, nullptr},
        {ID_SCREEN_WIDTH, [](Scope& s) { s.view.OnScreenWidth(); }, nullptr},
        {ID_ZOOM_400, [](Scope& s) { s.view.fnZoomToScale(4); }, nullptr},
        {ID_ZOOM_200, [](Scope& s) { s.view.fnZoomToScale(2); }, nullptr},
        {ID_ZOOM_50, [](Scope& s) { s.view.fnZoomToScale(0.5); }, nullptr},
        {ID_ZOOM_25, [](Scope& s) { s.view.fnZoomToScale(0.25); }, nullptr},
        {ID_RULER,
         [](Scope& s) {
             // The parameter is saved from the state read back after SetRuler, not from the value
             // requested.
             s.view.SetRuler(!s.view.Ruler(), TRUE);
             QvSetAppParam(L"Ruler", s.view.Ruler() ? 1 : 0);
         },
         [](Scope& s, CCmdUI* u) { u->SetCheck(s.view.Ruler() ? 1 : 0); }},
        {ID_UNITS_CHANGED, [](Scope& s) { AllViews(s, kHintRulers, nullptr); }, nullptr},
        {ID_EDIT_UNDO, UndoRedo, UpdateUndoRedo},
        {ID_EDIT_REDO, UndoRedo, UpdateUndoRedo},
        {ID_SELECT_TOOL, [](Scope& s) { SelectTool(s, "CSelectTool"); },
         [](Scope& s, CCmdUI* u) { u->SetCheck(ClassIs(s.tool, "CSelectTool")); }},
        {ID_ROTATE_TOOL, [](Scope& s) { SelectTool(s, "CRotateTool"); },
         [](Scope& s, CCmdUI* u) { u->SetCheck(KindOf(s.tool, "CRotateTool")); }},
        {ID_ROTATE_90, [](Scope& s) { Bracket(s, [](CDesignPage* p) { p->Rotate90Selection(); }); },
         nullptr},
        {ID_REDRAW,
         [](Scope& s) {
             // The tool's cursor is off while the whole client area is invalidated with erase and
             // repainted at once by UpdateWindow; then it is turned back on.
             CursorOn(s, FALSE);
             s.view.Invalidate(TRUE);
             s.view.UpdateWindow();
             CursorOn(s, TRUE);
         },
         nullptr},
        {ID_SET_INSERT_POINT,
         [](Scope& s) {
             if (!s.page)
                 return;
             // The command toggles. If an insert article is already set, it is cleared and nothing
             // else happens.
             if (s.page->InsertArticle()) {
                 s.page->InsertArticle(nullptr);
                 return;
             }
             POSITION pos = s.page->GetFirstObjectSelection(nullptr);
             // Only the first selection is taken, even when several objects are selected. With
             // nothing selected, the insert article stays unset.
             CSelect* sel = pos ? s.page->GetNextObjectSelection(pos, nullptr) : nullptr;
             if (sel && sel->Article())
                 s.page->InsertArticle(sel->Article());
         },
         [](Scope& s, CCmdUI* u) { u->SetCheck(s.page && s.page->InsertOn()); }},
        {ID_PANE_INSERT, nullptr,
         [](Scope& s, CCmdUI* u) { u->Enable(s.page && s.page->InsertOn()); }},
        {ID_AUTO_RESIZE,
         [](Scope& s) {
             // The old state is read before the flip. Erasing on invalidate happens only when
             // resizing was on before, and the page is given the new state, !old.
             const int old = QvGetResizeOn();
             QvSetResizeOn(!old);
             s.view.Invalidate(old ? TRUE : FALSE);
             if (s.page)
                 s.page->AutoResize(!old);
             s.view.UpdateWindow();
         },
         [](Scope&, CCmdUI* u) { u->SetCheck(QvGetResizeOn() ? 1 : 0); }},
        {ID_STOP_RESCALE,
         [](Scope& s) {
             // Flips the stop-rescale setting, then erases and repaints the whole view at once.
             Toggle(&QvGetStopRescaleOn, &QvSetStopRescaleOn);
             s.view.Invalidate(TRUE);
             s.view.UpdateWindow();
         },
         [](Scope&, CCmdUI* u) { u->SetCheck(QvGetStopRescaleOn() ? 1 : 0); }},
        {ID_SHOW_LENGTH, [](Scope& s) { SelectSub(s, SubToolOf(s.id)); }, CheckSubTool},
        {ID_PAN, [](Scope& s) { SelectSub(s, SubToolOf(s.id)); }, CheckSubTool},
        {ID_HIDE_SELECTION,
         [](Scope& s) {
             if (!s.page)
                 return;
             // Every selected article with an article behind it is marked hidden.
             for (POSITION pos = s.page->GetFirstObjectSelection(nullptr); pos;) {
                 CSelect* sel = s.page->GetNextObjectSelection(pos, nullptr);
                 if (sel && sel->Article())
                     sel->Article()->SetProperty(kHiddenProperty, false);
             }
             // Order matters here: the page is marked modified and the views get the selection
             // hint before the selection is emptied.
             s.page->SetModifiedFlag();
             AllViews(s, kHintSelection, nullptr);
             s.page->RemoveAllSelection();
         },
         [](Scope& s, CCmdUI* u) { u->Enable(s.selected > 0); }},
        {ID_SHOW_ALL,
         [](Scope& s) {
             if (!s.page)
                 return;
             // Collects every article under the root. Each hidden one is cleared and its views
             // updated with that article as the hint object. The page is marked modified even when
             // nothing was hidden.
             CArticleList list;
             s.page->RootArticle()->GetArticleList(&list, nullptr, nullptr);
             for (POSITION pos = list.GetHeadPosition(); pos;) {
                 CArticle* a = list.GetNext(pos);
                 if (!a->GetProperty(kHiddenProperty))
                     continue;
                 a->ClrProperty(kHiddenProperty, false);
                 AllViews(s, kHintArticle, a);
             }
             s.page->SetModifiedFlag();
         },
         nullptr},
        {ID_PLACEMENT_GROUP,
         [](Scope&) { QvSetAppParam(L"Placement Mode", !QvGetAppParam(L"Placement Mode", 0)); },
         [](Scope& s, CCmdUI* u) {
             // The check follows the "Placement Mode" parameter, which defaults to 0. The item is
             // enabled only with more than one object selected, though its run toggles the
             // parameter whatever the selection.
             u->SetCheck(QvGetAppParam(L"Placement Mode", 0) ? 1 : 0);
             u->Enable(s.selected > 1);
         }},
        {ID_ORIGIN_TO_CENTRE,
         [](Scope& s) {
             CWindow w;
             // Needs a page and at least one selected article with non-empty extents. Otherwise no
             // message is sent.
             if (!s.page || !SelectionExtents(s.page, w))
                 return;
             // The centre of the union of the selected extents.
             const CLpoint c = w.fnCentre();
             // Signed data units travel as 32-bit values in both parameters.
             s.view.SendMessage(WM_ORIGIN_TO_POINT, WPARAM(DWORD(int32_t(c.x))),
                                LPARAM(DWORD(int32_t(c.y))));
         },
         [](Scope& s, CCmdUI* u) { u->Enable(s.selected == 1); }},
        {ID_LARGE_CROSS_HAIR,
         [](Scope&) { Toggle(&QvGetUseLargeCrossHair, &QvSetUseLargeCrossHair); },
         [](Scope&, CCmdUI* u) { u->SetCheck(QvGetUseLargeCrossHair() ? 1 : 0); }},
        {ID_AUTO_PAN, [](Scope&) { Toggle(&QvGetAutoPan, &QvSetAutoPan); },
         [](Scope&, CCmdUI* u) { u->SetCheck(QvGetAutoPan() ? 1 : 0); }},
        {ID_BACKGROUND_ON,
         [](Scope& s) {
             CursorOn(s, FALSE);
             // The old state is read before the flip, so the undo entry records the background as
             // it was before the command.
             const int old = fnGetBackColourOn();
             fnSetBackColourOn(!old);
             if (s.page)
                 s.page->AddUndoBackground(fnGetBackColour(), old, 1);
             AllViews(s, kHintAll, nullptr);
             CursorOn(s, TRUE);
         },
         [](Scope&, CCmdUI* u) { u->SetCheck(fnGetBackColourOn() ? 1 : 0); }},
        {ID_BACKGROUND_COLOUR,
         [](Scope& s) {
             const COLORREF oldColour = fnGetBackColour();
             const int oldOn = fnGetBackColourOn();
             // When the chooser leaves both the colour and the on-state as they were, nothing is
             // recorded or repainted.
             fnChooseBackColour();
             if (fnGetBackColour() == oldColour && fnGetBackColourOn() == oldOn)
                 return;
             CursorOn(s, FALSE);
             if (s.page)
                 s.page->AddUndoBackground(oldColour, oldOn, 1);
             AllViews(s, kHintAll, nullptr);
             CursorOn(s, TRUE);
         },
         nullptr},
        {ID_GLUE, Glue, UpdateGlue},
        {ID_GROUP, Glue, UpdateGlue},
        {ID_UNGLUE, Unglue, UpdateUnglue},
        {ID_UNGROUP, Unglue, UpdateUnglue},
        {ID_EDIT_OBJECT_GROUPS, nullptr, [](Scope&, CCmdUI* u) { OnUpdateProhibitedItem(u); }},
        {ID_TOOL_CHANGE,
         [](Scope& s) {
             // After the page handles the switch, the new tool is told which view it is in, as
             // OnCmdMsg does before routing.
             ToolSwitched(s, &CDesignPage::OnSelectTool);
             if (CDesignTool* now = s.view.GetDesignTool())
                 now->SetViewForLastMessage(&s.view);
         },
         nullptr},
        {ID_SUB_TOOL_EXIT, [](Scope& s) { ToolSwitched(s, &CDesignPage::OnSubToolExit); }, nullptr},
        {ID_SELECTION_CHANGED,
         [](Scope& s) {
             // The selection properties are refreshed before the change is sent, using a default
             // request.
             s.view.RefreshSelectionProperties();
             CSelectionRequest request;
             s.view.ChangeSelection(kSelChanged, &request);
         },
         nullptr},
        {ID_PANE_EXTENTS, nullptr,
         [](Scope& s, CCmdUI* u) {
             // The pane is always enabled.
             u->Enable(TRUE);
             CWindow w = CWindow(0, 0, 0, 0);
             // Without a page, the pane shows a zero-by-zero size.
             if (s.page) {
                 // The parameter chooses between the active objects' extents and the page's own
                 // extents.
                 if (DisplayDataExtents())
                     s.page->GetActiveObjectExtents(w);
                 else
                     w = s.page->Extents();
             }
             if (w.fnIsEmptyExtent())
                 w = CWindow(0, 0, 0, 0);
             CString format, text;
             AfxLoadString(IDS_EXTENTS_FORMAT, format);
             // The width is taken in double, so the difference cannot overflow. Example: x1 =
             // -5000 and x2 = 205000 give 210000 × 0.001 = 210.
             text.Format(format, (double(w.x2) - w.x1) * 0.001, (double(w.y2) - w.y1) * 0.001);
             // The inch display rewrites the text after it has been formatted.
             if (QvGetInchDisplayOn())
                 QvConvertDisplayPrompt(text);
             u->SetText(text);
         }},
        {ID_PANE_COUNT, nullptr, [](Scope&, CCmdUI* u) { u->SetText(L" "); }},
    };
    static_assert(EachKeyOnce(kRows, &Row::id));
};

// Routing order: the current tool first, then the view's rows, then the CJoxView base. The tool
// learns which view sent the message before it sees the message.
BOOL CDesignView::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    if (CDesignTool* tool = GetDesignTool()) {
        tool->SetViewForLastMessage(this);
        if (tool->OnCmdMsg(id, code, extra, handlerInfo))
            return TRUE;
    }
    if (OnViewCommand(id, code, extra, handlerInfo))
        return TRUE;
    return CJoxView::OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CDesignView::OnViewCommand(UINT id, int code, void* extra, void* handlerInfo) {
    // A null ui with any code other than CN_COMMAND is not a request this table answers, so it
    // goes on.
    CCmdUI* ui = UpdateUI(code, extra);
    if (code != CN_COMMAND && !ui)
        return FALSE;
    const CommandRows::Row* row = CommandRows::Find(id);
    if (!row)
        return FALSE;
    CDesignPage* page = GetDocument();
    // Built once per message, so every rule reads the same page, tool and selection count.
    CommandRows::Scope scope{*this, id, page, GetDesignTool(),
                             page ? page->GetObjectSelectionCount() : 0};
    if (ui) {
        // A row without an update rule returns FALSE, so the framework's usual update handling
        // applies.
        if (!row->update)
            return FALSE;
        // For a query, the row is reported as handled but its rule is not called.
        if (!IsQuery(handlerInfo))
            row->update(scope, ui);
        return TRUE;
    }
    if (row->run && !IsQuery(handlerInfo))
        row->run(scope);
    return TRUE;
}
