/*
 * Implements the frame window. It creates its client from a create context, tracks the active view
 * and refreshes its title lazily through m_bTitleStale on idle. It lays out its control bars
 * around the pane child and shows command prompts in the status bar. Commands are routed from the
 * view to the bars' show or hide items, then to the window, then to the application. Closing asks
 * the documents to save first, and destroying the window releases its menu and detaches it from
 * the application as main window.
 */
#include "platform/framework/frame_wnd.h"

#include "platform/framework/cmd_ui.h"
#include "platform/framework/control_bar.h"
#include "platform/framework/create_context.h"
#include "platform/framework/dock_layout.h"
#include "platform/framework/document.h"
#include "platform/framework/view.h"
#include "platform/framework/win_app.h"
#include "platform/windowing/icon.h"
#include "platform/windowing/menu.h"
#include "platform/windowing/menu_bar_messages.h"
#include "platform/windowing/ui_notify.h"

#include <algorithm>
#include <string>

IMPLEMENT_DYNAMIC(CFrameWnd, CWnd)

namespace {

// The application forgets a main window that goes, so that nothing (an idle update) follows it.
void ForgetAsMainWindow(CFrameWnd* frame) {
    // Both the global main-window pointer and the application's m_pMainWnd are checked, since
    // either may still point at this frame.
    if (AfxGetMainWnd() == frame)
        AfxSetMainWnd(nullptr);
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == frame)
        app->m_pMainWnd = nullptr;
}

} // namespace

CFrameWnd::~CFrameWnd() {
    // The bars outlive the frame's list, so their back pointers are cleared to stop them reaching
    // a destroyed frame.
    for (CControlBar* bar : m_bars)
        bar->m_pDockSite = nullptr;
    ForgetAsMainWindow(this);
}

BOOL CFrameWnd::Create(LPCWSTR className, LPCWSTR title, DWORD style, const RECT& rect,
                       CWnd* parent, LPCWSTR, DWORD exStyle, CCreateContext* context) {
    m_strTitle = title ? title : L"";
    // The context is kept only for the length of CreateEx, so that OnCreate, which runs inside it,
    // can pass it to OnCreateClient.
    m_pCreateContext = context;
    BOOL ok = CreateEx(exStyle, className, title, style, rect, parent, 0, context);
    m_pCreateContext = nullptr;
    return ok;
}

BOOL CFrameWnd::LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context) {
    CString title;
    if (AfxLoadString(resourceId, title)) {
        // A string "My App\nDoc" gives the title "My App".
        int nl = title.Find(L'\n');
        if (nl >= 0)
            title = title.Left(nl);
    }
    if (!Create(nullptr, title, style, CRect(0, 0, 800, 600), parent, nullptr, 0, context))
        return FALSE;
    if (HMENU menu = LoadMenuW(nullptr, resourceId)) {
        m_hMenuDefault = menu;
        // A child frame does not show the menu itself, but it is still kept as m_hMenuDefault.
        if (!(style & WS_CHILD))
            ::SetMenu(m_hWnd, menu);
    }
    m_hAccelTable = LoadAcceleratorsW(nullptr, resourceId);
    // The resource's icon, as the frame's window class would carry it.
    if (HICON icon = LoadIconW(nullptr, MAKEINTRESOURCEW(resourceId))) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
    // Without a context no views were made, so the children get their first update here, through
    // the WM_INITIALUPDATE case of OnWndMsg.
    if (!context)
        SendMessage(WM_INITIALUPDATE);
    return TRUE;
}

int CFrameWnd::OnCreate(CREATESTRUCTW* cs) {
    // The default processing runs first, and a -1 from either step makes window creation fail.
    if (Default() == -1)
        return -1;
    if (!OnCreateClient(cs, m_pCreateContext))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(CREATESTRUCTW*, CCreateContext* context) {
    if (context && context->m_pNewViewClass)
        return CreateView(context) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
    if (!context || !context->m_pNewViewClass)
        return nullptr;
    CObject* made = context->m_pNewViewClass->CreateObject();
    // An object of the view class that is not a CView is deleted, and so is a view whose window
    // could not be made, so on failure nothing is left behind.
    auto* view = dynamic_cast<CView*>(made);
    if (!view) {
        delete made;
        return nullptr;
    }
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, id,
                      context)) {
        delete view;
        return nullptr;
    }
    return view;
}

CDocument* CFrameWnd::GetActiveDocument() {
    CView* view = GetActiveView();
    return view ? view->GetDocument() : nullptr;
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
    CView* previous = m_pViewActive;
    if (view == previous)
        return;
    m_pViewActive = view;
    // The old view hears that it lost activation before the new one hears that it gained it, and a
    // view whose window is gone is skipped.
    if (notify && previous && ::IsWindow(previous->m_hWnd))
        previous->OnActivateView(FALSE, view, previous);
    if (notify && view && ::IsWindow(view->m_hWnd))
        view->OnActivateView(TRUE, view, previous);
    // The title is not rebuilt at once; OnIdleUpdateCmdUI refreshes it on the next idle pass.
    m_bTitleStale = true;
}

void CFrameWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    CWnd::OnActivate(state, other, minimized);
    if (state == WA_INACTIVE || minimized)
        return;
    CView* view = GetActiveView();
    // A frame with no view of its own, such as an MDI frame, uses the active frame's view instead.
    if (!view)
        if (CFrameWnd* frame = GetActiveFrame())
            view = frame->GetActiveView();
    if (view && ::IsWindow(view->m_hWnd))
        view->OnActivateView(TRUE, view, view);
}

void CFrameWnd::InitialUpdateFrame(CDocument* doc, BOOL makeVisible) {
    CView* view = GetActiveView();
    if (!view)
        view = dynamic_cast<CView*>(
            CWnd::FromHandlePermanent(::GetDlgItem(m_hWnd, int(AFX_IDW_PANE_FIRST))));
    if (view && !GetActiveView())
        SetActiveView(view, FALSE);
    // Every view of this frame gets its first update.
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
        ::SendMessageW(h, WM_INITIALUPDATE, 0, 0);
    if (view)
        view->OnActivateView(TRUE, view, nullptr);
    (void)doc;
    OnUpdateFrameTitle(TRUE);
    if (makeVisible)
        ActivateFrame();
}

void CFrameWnd::ActivateFrame(int cmdShow) {
    ShowWindow(cmdShow == -1 ? SW_SHOW : cmdShow);
    ::SetActiveWindow(m_hWnd);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL addToTitle) {
    CDocument* doc = GetActiveDocument();
    if (addToTitle && (GetStyle() & FWS_ADDTOTITLE) && doc)
        UpdateFrameTitleForDocument(doc->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCWSTR docName) {
    CString text = m_strTitle;
    if (docName && *docName) {
        // Title "App" and document "Doc1" give "App - Doc1"; an empty frame title gives just
        // "Doc1".
        text = m_strTitle.IsEmpty() ? CString(docName) : m_strTitle + L" - " + docName;
    }
    CString current;
    GetWindowText(current);
    // The window text is set, and the display told, only when the text really changes.
    if (current != text) {
        SetWindowText(text);
        platform::NotifyUi(platform::UiChange::FrameTitle, m_hWnd, this);
    }
    m_bTitleStale = false;
}

void CFrameWnd::AddControlBar(CControlBar* bar) {
    // A bar already in the list is ignored, so a bar appears only once.
    if (bar && std::find(m_bars.begin(), m_bars.end(), bar) == m_bars.end()) {
        m_bars.push_back(bar);
        bar->m_pDockSite = this;
    }
}

void CFrameWnd::RemoveControlBar(CControlBar* bar) {
    // Every entry of the bar is removed; its m_pDockSite is left as it is.
    m_bars.erase(std::remove(m_bars.begin(), m_bars.end(), bar), m_bars.end());
}

CControlBar* CFrameWnd::GetControlBar(UINT id) const {
    for (CControlBar* bar : m_bars)
        if (UINT(bar->GetDlgCtrlID()) == id)
            return bar;
    return nullptr;
}

void CFrameWnd::RecalcLayout(BOOL notify) {
    if (!m_hWnd)
        return;
    CRect client;
    GetClientRect(&client);
    // Bars share rows (or columns) in the order of the list while they fit.
    std::vector<CControlBar*> shown;
    std::vector<platform::DockedBar> sizes;
    for (CControlBar* bar : m_bars) {
        // Bars that are hidden or have no window take no space, and they get no rectangle either.
        if (!::IsWindow(bar->m_hWnd) || !bar->IsWindowVisible())
            continue;
        const DWORD style = bar->GetBarStyle();
        platform::DockedBar d;
        // The bottom flag is checked first, then left, then right, so a bar with several alignment
        // flags gets the first match and a bar with none docks at the top.
        d.side = style & CBRS_ALIGN_BOTTOM  ? platform::DockSide::Bottom
                 : style & CBRS_ALIGN_LEFT  ? platform::DockSide::Left
                 : style & CBRS_ALIGN_RIGHT ? platform::DockSide::Right
                                            : platform::DockSide::Top;
        d.size = bar->CalcFixedLayout(FALSE, bar->IsHorizontal());
        shown.push_back(bar);
        sizes.push_back(d);
    }
    const platform::DockLayout layout = platform::LayoutDockedBars(client, sizes);
    // shown and sizes are filled together, so layout.bars[i] is used as the rectangle of shown[i].
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i]->MoveWindow(&layout.bars[i]);
    const CRect& rest = layout.rest;
    // The pane child, whether a view or the MDI client, gets whatever space the bars leave.
    if (HWND pane = ::GetDlgItem(m_hWnd, int(AFX_IDW_PANE_FIRST)))
        ::MoveWindow(pane, rest.left, rest.top, rest.Width(), rest.Height(), TRUE);
    if (notify)
        platform::NotifyUi(platform::UiChange::FrameLayout, m_hWnd, this);
}

CWnd* CFrameWnd::GetMessageBar() {
    return GetControlBar(AFX_IDW_STATUS_BAR);
}

void CFrameWnd::SetMessageText(LPCWSTR text) {
    CWnd* bar = GetMessageBar();
    if (!bar)
        return;
    CString idle;
    // A null text stands for the idle prompt; idle is declared in the function so that it outlives
    // the call below.
    if (!text) {
        AfxLoadString(AFX_IDS_IDLEMESSAGE, idle);
        text = idle;
    }
    bar->SetWindowText(text);
}

void CFrameWnd::SetMessageText(UINT id) {
    CString text;
    GetMessageString(id, text);
    SetMessageText(text);
}

void CFrameWnd::GetMessageString(UINT id, CString& prompt) const {
    prompt.Empty();
    CString text;
    if (!AfxLoadString(id, text))
        return;
    const int cut = text.Find(L'\n');
    // "Opens a file\nOpen" gives the prompt "Opens a file"; a missing string leaves prompt empty.
    prompt = cut < 0 ? text : text.Left(cut);
}

void CFrameWnd::OnMenuSelect(UINT item, UINT flags, HMENU menu) {
    // The menus closing (the closed flag with no menu) restores the idle prompt, and a popup or
    // separator clears the pane.
    if (flags == kMenuSelectClosed && !menu)
        SetMessageText(static_cast<LPCWSTR>(nullptr));
    else if (flags & (MF_POPUP | MF_SEPARATOR))
        SetMessageText(L"");
    else
        SetMessageText(item);
}

void CFrameWnd::OnInitMenuPopup(HMENU popup, UINT, BOOL sysMenu) {
    if (sysMenu || !IsMenu(popup))
        return;
    // The recent-file items are refreshed first, so the command update below also covers them.
    if (CWinApp* app = AfxGetApp())
        app->UpdateRecentFileMenu(popup);
    CCmdUI ui;
    ui.m_pMenu = popup;
    ui.m_nIndexMax = UINT(GetMenuItemCount(popup));
    for (ui.m_nIndex = 0; ui.m_nIndex < ui.m_nIndexMax; ++ui.m_nIndex) {
        ui.m_nID = GetMenuItemID(popup, int(ui.m_nIndex));
        if (ui.m_nID == 0 || ui.m_nID == 0xFFFFFFFF)
            continue; // separators and sub-menus
        ui.m_pSubMenu = nullptr;
        ui.DoUpdate(this, TRUE);
    }
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    if (CView* view = GetActiveView(); view && view->OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    // The bars' items: checked while the bar shows; the command shows or hides it.
    if (id == AFX_IDW_STATUS_BAR || id == AFX_IDW_TOOLBAR) {
        // A bar that does not exist is left unhandled, so the item is not handled here either.
        HWND bar = ::GetDlgItem(m_hWnd, int(id));
        if (!bar)
            return FALSE;
        if (CCmdUI* ui = UpdateUI(code, extra)) {
            // A query (IsQuery) only reports that the command is handled, and neither changes the
            // check nor the bar.
            if (!IsQuery(handlerInfo))
                ui->SetCheck(::IsWindowVisible(bar) ? 1 : 0);
            return TRUE;
        }
        if (code != CN_COMMAND)
            return FALSE;
        if (!IsQuery(handlerInfo)) {
            ::ShowWindow(bar, ::IsWindowVisible(bar) ? SW_HIDE : SW_SHOW);
            // The layout is recomputed so that the pane grows into or gives up the space of the
            // toggled bar.
            RecalcLayout();
        }
        return TRUE;
    }
    if (CWnd::OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra, handlerInfo);
}

BOOL CFrameWnd::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    // Every message handled here reports a result of 0.
    LRESULT r = 0;
    switch (msg) {
    case WM_IDLEUPDATECMDUI:
        OnIdleUpdateCmdUI();
        break;
    case WM_SETMESSAGESTRING:
        // A string in lp takes priority over a string resource id in wp.
        if (lp)
            SetMessageText(reinterpret_cast<LPCWSTR>(lp));
        else
            SetMessageText(UINT(wp));
        break;
    case WM_MENUSELECT:
        OnMenuSelect(LOWORD(DWORD(wp)), HIWORD(DWORD(wp)), reinterpret_cast<HMENU>(lp));
        break;
    case WM_INITMENUPOPUP:
        // lp carries the popup's index in its low word and the system-menu flag in its high word.
        OnInitMenuPopup(reinterpret_cast<HMENU>(wp), LOWORD(DWORD_PTR(lp)), HIWORD(DWORD_PTR(lp)));
        break;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wp));
        break;
    case WM_INITIALUPDATE:
        // A frame made without a document: its bars and views get their first update.
        for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h; h = ::GetWindow(h, GW_HWNDNEXT))
            ::SendMessageW(h, WM_INITIALUPDATE, 0, 0);
        break;
    default:
        return CWnd::OnWndMsg(msg, wp, lp, result);
    }
    if (result)
        *result = r;
    return TRUE;
}

void CFrameWnd::OnDropFiles(HDROP drop) {
    // Passing 0xFFFFFFFF as the index asks for the number of dropped files.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    std::vector<std::wstring> paths;
    for (UINT i = 0; i < count; ++i) {
        // The first call gives the length without its terminator; the string is sized to that, and
        // the fill is allowed one more character so the terminator fits.
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
        DragQueryFileW(drop, i, path.data(), UINT(path.size() + 1));
        paths.push_back(std::move(path));
    }
    // Freed before opening: an open may run a modal message box.
    DragFinish(drop);
    if (CWinApp* app = AfxGetApp())
        for (const std::wstring& path : paths)
            app->OpenDocumentFile(path.c_str());
}

HACCEL CFrameWnd::GetDefaultAccelerator() {
    if (CDocument* doc = GetActiveDocument())
        if (HACCEL table = doc->GetDefaultAccelerator())
            return table;
    return m_hAccelTable;
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    // Only key messages are offered to the accelerators; everything else passes on.
    if (!msg ||
        (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN && msg->message != WM_CHAR))
        return FALSE;
    HACCEL table = GetDefaultAccelerator();
    return table ? TranslateAcceleratorW(m_hWnd, table, msg) : FALSE;
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    RecalcLayout();
}

void CFrameWnd::OnClose() {
    CWinApp* app = AfxGetApp();
    if (app && AfxGetMainWnd() == this) {
        if (!app->SaveAllModified())
            return;
        // Closing the documents can destroy this frame already, so DestroyWindow is called only if
        // the window still exists.
        app->CloseAllDocuments(FALSE);
        if (!::IsWindow(m_hWnd))
            return;
    } else if (CDocument* doc = GetActiveDocument()) {
        // For a frame that is not the main window, only its active document is asked; a refused
        // save keeps the frame open.
        if (!doc->SaveModified())
            return;
    }
    DestroyWindow();
}

void CFrameWnd::OnDestroy() {
    m_pViewActive = nullptr;
    // The window's own menu goes with the window; a default menu it does not show (a child
    // frame's, or one swapped out) would be left behind.
    if (m_hMenuDefault && ::IsMenu(m_hMenuDefault) && ::GetMenu(m_hWnd) != m_hMenuDefault)
        ::DestroyMenu(m_hMenuDefault);
    m_hMenuDefault = nullptr;
    // Destroying the main frame ends the message loop.
    if (AfxGetMainWnd() == this)
        ::PostQuitMessage(0);
    ForgetAsMainWindow(this);
    CWnd::OnDestroy();
}

void CFrameWnd::OnIdleUpdateCmdUI() {
    // The title is rebuilt only when something marked it stale, so idle passes with nothing
    // changed do no work.
    if (m_bTitleStale)
        OnUpdateFrameTitle(TRUE);
}
