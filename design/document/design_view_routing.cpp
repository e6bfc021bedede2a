// The design view's window messages: its own steps first, then the current tool.
#include "design/design_page.h"
#include "design/design_tool.h"
#include "design/design_view.h"
#include "design/document/dispatch_rows.h"
#include "design/document/route_frames.h"
#include "design/sub_tool.h"
#include "platform/framework/frame_messages.h"
#include "platform/windowing/cursor.h"
#include "platform/windowing/scroll_bar.h"

namespace {
StRouteFrame* g_innerFrame = nullptr;

} // namespace

void FnMarkViewGone(CDesignView* view) {
    for (StRouteFrame* f = g_innerFrame; f; f = f->outer)
        if (f->view == view)
            f->alive = false;
}

BOOL CDesignView::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    LRESULT r = 0;
    ++m_nRouteDepth;
    StRouteFrame frame{this, true, g_innerFrame};
    g_innerFrame = &frame;
    BOOL handled = RouteMessage(msg, wp, lp, r);
    if (!handled && frame.alive)
        handled = CJoxView::OnWndMsg(msg, wp, lp, &r);
    g_innerFrame = frame.outer;
    if (!frame.alive) {
        // The handler closed this view's document: the view is freed.
        if (result)
            *result = r;
        return handled;
    }
    // Tools replaced while the message ran are freed only now that no handler of theirs is
    // still on the stack.
    if (--m_nRouteDepth == 0)
        if (CDesignPage* page = GetDocument())
            page->DeleteRetiredTools();
    if (result)
        *result = r;
    return handled;
}

struct CDesignView::MessageRows {
    // What a row sees of one message; r is the message's result.
    struct Scope {
        CDesignView& view;
        UINT msg;
        WPARAM wp;
        LPARAM lp;
        CPoint pt;
        UINT flags;
        CDesignTool* tool;
        LRESULT& r;
        // Cleared by a row that leaves the message to the usual road.
        BOOL taken = TRUE;
    };
    struct Row {
        UINT msg;
        void (*handle)(Scope&);
    };

    static const Row* Find(UINT msg) { return FindRow(kRows, &Row::msg, msg); }

    // Ups, double clicks and key ups go only to the tool that had the matching down.
    static bool HadTheDown(const Scope& s) { return s.tool && s.tool == s.view.m_pDownTool; }
    static UINT Repeat(const Scope& s) { return LOWORD(DWORD_PTR(s.lp)); }
    static UINT KeyFlags(const Scope& s) { return HIWORD(DWORD_PTR(s.lp)); }
    using PointerHandler = void (CDesignTool::*)(CDesignView*, UINT, const CPoint&);
    template <PointerHandler handler> static void ToTheDownTool(Scope& s) {
        if (HadTheDown(s))
            (s.tool->*handler)(&s.view, s.flags, s.pt);
    }
    // The tool that takes a down is the one its up goes to.
    template <PointerHandler handler> static void Down(Scope& s) {
        s.view.m_pDownTool = s.tool;
        if (s.tool)
            (s.tool->*handler)(&s.view, s.flags, s.pt);
    }
    // Without a tool the scroll bars take the usual road.
    static void Scroll(Scope& s) {
        if (!s.tool) {
            s.taken = FALSE;
            return;
        }
        s.tool->OnScroll(&s.view, s.msg == WM_VSCROLL, LOWORD(s.wp), HIWORD(s.wp),
                         reinterpret_cast<CScrollBar*>(s.lp));
    }

    static constexpr Row kRows[] = {
        {WM_LBUTTONDOWN,
         [](Scope& s) {
             s.view.m_pDownTool = nullptr;
             if (!s.view.OnLButtonDownGrid(s.flags, s.pt))
                 Down<&CDesignTool::OnLButtonDown>(s);
         }},
        {WM_LBUTTONUP,
         [](Scope& s) {
             if (!s.view.OnLButtonUpGuide(s.flags, s.pt))
                 ToTheDownTool<&CDesignTool::OnLButtonUp>(s);
         }},
        {WM_LBUTTONDBLCLK, ToTheDownTool<&CDesignTool::OnLButtonDblClk>},
        {WM_MBUTTONDOWN, Down<&CDesignTool::OnMButtonDown>},
        {WM_MBUTTONUP, ToTheDownTool<&CDesignTool::OnMButtonUp>},
        {WM_MBUTTONDBLCLK, ToTheDownTool<&CDesignTool::OnMButtonDblClk>},
        {WM_MOUSEMOVE,
         [](Scope& s) {
             if (s.view.CJoxView::OnMouseMove(s.flags, s.pt))
                 return;
             if (s.view.OnMouseMoveGuide(s.flags, s.pt))
                 return;
             if (s.tool)
                 s.tool->OnMouseMove(&s.view, s.flags, s.pt);
         }},
        {WM_TIMER,
         [](Scope& s) {
             if (s.view.OnTimerGuide(UINT_PTR(s.wp)))
                 return;
             if (s.tool)
                 s.tool->OnTimer(&s.view, UINT(s.wp));
         }},
        {WM_RBUTTONDOWN,
         [](Scope& s) {
             s.view.m_pDownTool = nullptr;
             if (s.view.OnRButtonDownGuide(s.flags, s.pt))
                 return;
             s.view.m_pDownTool = s.tool;
             if (s.tool && s.tool->ContextMenuID(&s.view) == 0)
                 s.tool->OnRButtonDown(&s.view, s.flags, s.pt);
         }},
        {WM_RBUTTONUP,
         [](Scope& s) {
             if (s.view.OnRButtonUpGuide(s.flags, s.pt))
                 return;
             if (HadTheDown(s)) {
                 const int id = s.tool->ContextMenuID(&s.view);
                 if (id < 1)
                     s.tool->OnRButtonUp(&s.view, s.flags, s.pt);
                 else
                     s.view.ShowContextMenu(id, s.pt);
             }
         }},
        {WM_RBUTTONDBLCLK, ToTheDownTool<&CDesignTool::OnRButtonDblClk>},
        {WM_SETCURSOR,
         [](Scope& s) {
             CWnd* wnd = CWnd::FromHandle(reinterpret_cast<HWND>(s.wp));
             const UINT hit = LOWORD(DWORD_PTR(s.lp)), mouse = HIWORD(DWORD_PTR(s.lp));
             if (s.view.CJoxView::OnSetCursor(wnd, hit, mouse)) {
                 s.r = TRUE;
                 return;
             }
             if (!s.tool || !s.tool->OnSetCursor(&s.view, wnd, hit, mouse))
                 ::SetCursor(::LoadCursorW(nullptr, MAKEINTRESOURCEW(IDC_ARROW)));
             s.r = TRUE;
         }},
        {WM_CAPTURECHANGED,
         [](Scope& s) {
             s.view.m_bReCapture = reinterpret_cast<HWND>(s.lp) != s.view.m_hWnd;
             // A guide drag without the capture would scroll for ever: it ends as a cancel.
             if (s.view.m_bGuideDrag == kGuideDragging && s.view.m_bReCapture)
                 s.view.CancelGuideDrag(0);
         }},
        {WM_KEYDOWN,
         [](Scope& s) {
             s.view.m_pDownTool = s.tool;
             if (s.tool)
                 s.tool->OnKeyDown(&s.view, UINT(s.wp), Repeat(s), KeyFlags(s));
         }},
        {WM_KEYUP,
         [](Scope& s) {
             if (HadTheDown(s))
                 s.tool->OnKeyUp(&s.view, UINT(s.wp), Repeat(s), KeyFlags(s));
         }},
        {WM_CHAR,
         [](Scope& s) {
             if (s.tool)
                 s.tool->OnChar(&s.view, UINT(s.wp), Repeat(s), KeyFlags(s));
         }},
        {WM_IDLEUPDATECMDUI,
         [](Scope& s) {
             if (s.view.m_bActive && s.tool)
                 s.tool->OnIdleUpdateCmdUI(&s.view, s.wp, s.lp);
             s.r = s.view.CJoxView::OnIdleUpdateCmdUI(s.wp, s.lp);
         }},
        {WM_CONTEXTMENU,
         [](Scope& s) {
             const int id = s.tool ? s.tool->ContextMenuID(&s.view) : 0;
             if (id >= 1)
                 s.view.ShowContextMenu(id, CPoint(0, 0));
         }},
        {WM_HSCROLL, Scroll},
        {WM_VSCROLL, Scroll},
        {WM_MOUSEWHEEL,
         [](Scope& s) {
             const short delta = short(HIWORD(s.wp));
             const UINT keys = LOWORD(s.wp);
             if (keys & MK_CONTROL)
                 s.view.ScrollLine(WM_VSCROLL, delta > 0 ? SB_LINEUP : SB_LINEDOWN);
             else if (keys & MK_SHIFT)
                 s.view.ScrollLine(WM_HSCROLL, delta > 0 ? SB_LINERIGHT : SB_LINELEFT);
             else if (s.tool)
                 s.tool->OnZoom(&s.view, delta > 0);
             s.r = TRUE;
         }},
        {WM_ERASEBKGND, [](Scope& s) { s.r = 1; }},
        {WM_PAINT, [](Scope& s) { s.view.OnPaint(); }},
        {WM_REALISE_PALETTE, [](Scope& s) { s.r = s.view.OnRealisePalette(s.wp); }},
        {WM_CONTEXT_ACTIVATED, [](Scope& s) { s.r = s.view.OnContextActivated(); }},
        {WM_CONTEXT_DEACTIVATED, [](Scope& s) { s.r = s.view.OnContextDeactivated(s.wp); }},
        {WM_RESET_CONTEXT_TOOLBARS, [](Scope& s) { s.r = s.view.OnResetContextToolbars(); }},
        {WM_ORIGIN_TO_POINT, [](Scope& s) { s.r = s.view.OnOriginToPoint(s.wp, s.lp); }},
    };
    static_assert(EachKeyOnce(kRows, &Row::msg));
};

BOOL CDesignView::RouteMessage(UINT msg, WPARAM wp, LPARAM lp, LRESULT& r) {
    const MessageRows::Row* row = MessageRows::Find(msg);
    if (!row)
        return FALSE;
    const CPoint pt(GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
    MessageRows::Scope scope{*this, msg, wp, lp, pt, UINT(wp), GetDesignTool(), r};
    row->handle(scope);
    return scope.taken;
}

LRESULT CDesignView::DefWindowProc(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_IME_STARTCOMPOSITION)
        fnOnStartComposition();
    return CJoxView::DefWindowProc(msg, wp, lp);
}
