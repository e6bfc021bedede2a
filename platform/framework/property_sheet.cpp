#include "platform/framework/property_sheet.h"

#include "platform/windowing/tab_control.h"

#include <algorithm>
#include <string>

IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

namespace {

constexpr short kMargin = 7;
constexpr short kButtonRow = 14;
constexpr short kButtonWidth = 60;
constexpr short kGap = 4;
// The strip of the tabs above the page, and the page's room inside the tab control's frame.
constexpr short kTabRow = 14;
constexpr short kPageInset = 3;

CString LoadText(UINT id) {
    wchar_t buffer[512] = {};
    return LoadStringW(nullptr, id, buffer, 511) > 0 ? CString(buffer) : CString();
}

} // namespace

CPropertySheet::CPropertySheet(UINT captionId, CWnd* parent, UINT selectPage)
    : CPropertySheet(static_cast<LPCWSTR>(LoadText(captionId)), parent, selectPage) {}

CPropertySheet::CPropertySheet(LPCWSTR caption, CWnd* parent, UINT selectPage)
    : CDialog(kSheetTemplateId, parent), m_strCaption(caption ? caption : L"") {
    m_psh.nStartPage = selectPage;
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    if (!page || GetPageIndex(page) >= 0)
        return;
    page->m_pSheet = this;
    m_pages.push_back(page);
}

CPropertyPage* CPropertySheet::GetPage(int i) const {
    return i >= 0 && i < GetPageCount() ? m_pages[size_t(i)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* page) const {
    auto it = std::find(m_pages.begin(), m_pages.end(), page);
    return it == m_pages.end() ? -1 : int(it - m_pages.begin());
}

int CPropertySheet::GetActiveIndex() const {
    if (m_nActive >= 0)
        return m_nActive;
    return int(m_psh.nStartPage) < GetPageCount() ? int(m_psh.nStartPage) : 0;
}

CSize CPropertySheet::PageUnits() const {
    short cx = 0, cy = 0;
    for (CPropertyPage* p : m_pages)
        if (const DialogTemplate* t = platform::FindDialogTemplate(p->m_nIDHelp)) {
            cx = std::max(cx, t->cx);
            cy = std::max(cy, t->cy);
        }
    return CSize(std::max<short>(cx, 4 * (kButtonWidth + kGap)), cy);
}

DialogTemplate CPropertySheet::BuildTemplate() const {
    const CSize page = PageUnits();
    const short cx = short(page.cx), cy = short(page.cy);
    const short tabsWidth = short(cx + 2 * kPageInset);
    const short tabsHeight = short(kTabRow + cy + 2 * kPageInset);
    DialogTemplate t{kSheetTemplateId,
                     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                     short(tabsWidth + 2 * kMargin),
                     short(tabsHeight + kButtonRow + 3 * kMargin),
                     nullptr,
                     L"MS Sans Serif",
                     8,
                     {}};
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    // First in the template, so the pages made later lie above it.
    t.controls.push_back({kTabControlId, WC_TABCONTROL, nullptr, kChild | WS_TABSTOP, kMargin,
                          kMargin, tabsWidth, tabsHeight});
    const bool help = (m_psh.dwFlags & PSH_HASHELP) ||
                      std::any_of(m_pages.begin(), m_pages.end(), [](CPropertyPage* p) {
                          return (p->m_psp.dwFlags & PSP_HASHELP) != 0;
                      });
    const bool apply = !(m_psh.dwFlags & PSH_NOAPPLYNOW);
    std::vector<int> buttons{IDOK, IDCANCEL};
    if (apply)
        buttons.push_back(ID_APPLY_NOW);
    if (help)
        buttons.push_back(IDHELP);
    const short y = short(t.cy - kMargin - kButtonRow);
    short x = short(t.cx - kMargin - short(buttons.size()) * (kButtonWidth + kGap) + kGap);
    for (int id : buttons) {
        const wchar_t* text = id == IDOK       ? L"OK"
                              : id == IDCANCEL ? L"Cancel"
                              : id == IDHELP   ? L"Help"
                                               : L"Apply";
        DWORD style = kChild | WS_TABSTOP | (id == IDOK ? BS_DEFPUSHBUTTON : 0);
        if (id == ID_APPLY_NOW)
            style |= WS_DISABLED; // nothing changed yet
        t.controls.push_back({id, WC_BUTTON, text, style, x, y, kButtonWidth, kButtonRow});
        x = short(x + kButtonWidth + kGap);
    }
    return t;
}

INT_PTR CPropertySheet::DoModal() {
    if (m_pages.empty())
        return -1;
    DialogTemplate t = BuildTemplate();
    t.caption = m_strCaption;
    // The template lives only for this run; a nested sheet sets its own in its place.
    const DialogTemplate* previous = platform::FindDialogTemplate(kSheetTemplateId);
    DialogTemplate saved = previous ? *previous : DialogTemplate{};
    platform::RegisterDialogTemplate(t);
    m_nActive = -1;
    INT_PTR r = CDialog::DoModal();
    if (previous)
        platform::RegisterDialogTemplate(saved);
    for (CPropertyPage* p : m_pages) {
        if (p->m_hWnd)
            p->DestroyWindow();
        p->m_bFirstSetActive = true;
    }
    return r;
}

BOOL CPropertySheet::OnInitDialog() {
    if (HWND tabs = GetTabControl())
        for (int i = 0; i < GetPageCount(); ++i) {
            std::wstring title(m_pages[size_t(i)]->GetPageTitle().GetString());
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = title.data();
            ::SendMessageW(tabs, TCM_INSERTITEMW, WPARAM(i), reinterpret_cast<LPARAM>(&item));
        }
    ShowPage(GetActiveIndex());
    return TRUE;
}

HWND CPropertySheet::GetTabControl() const {
    return m_hWnd ? ::GetDlgItem(m_hWnd, kTabControlId) : nullptr;
}

void CPropertySheet::ShowActiveTab() {
    if (HWND tabs = GetTabControl())
        ::SendMessageW(tabs, TCM_SETCURSEL, WPARAM(m_nActive), 0);
}

void CPropertySheet::ShowPage(int i) {
    CPropertyPage* page = GetPage(i);
    if (!page)
        return;
    if (!page->m_hWnd) {
        if (!page->CreatePage(this))
            return;
        // Every page fills the room of the largest, as the tabs frame it.
        const CSize units = PageUnits();
        const int left = kMargin + kPageInset, top = kMargin + kTabRow + kPageInset;
        RECT r{left, top, left + units.cx, top + units.cy};
        ::MapDialogRect(m_hWnd, &r);
        page->SetWindowPos(nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                           SWP_NOZORDER);
    }
    if (CPropertyPage* old = GetPage(m_nActive); old && old != page && old->m_hWnd)
        old->ShowWindow(SW_HIDE);
    m_nActive = i;
    ShowActiveTab();
    page->ShowWindow(SW_SHOW);
    page->OnSetActive();
}

BOOL CPropertySheet::SetActivePage(int i) {
    if (!GetPage(i))
        return FALSE;
    if (!m_hWnd) {
        m_psh.nStartPage = UINT(i);
        return TRUE;
    }
    if (i == m_nActive)
        return TRUE;
    if (CPropertyPage* old = GetPage(m_nActive); old && old->m_hWnd && !old->OnKillActive()) {
        ShowActiveTab();
        return FALSE;
    }
    ShowPage(i);
    return TRUE;
}

void CPropertySheet::OnOK() {
    if (CPropertyPage* active = GetPage(m_nActive);
        active && active->m_hWnd && !active->OnKillActive())
        return;
    for (CPropertyPage* p : m_pages)
        if (p->m_hWnd)
            p->OnOK();
    EndDialog(IDOK);
}

void CPropertySheet::OnCancel() {
    for (CPropertyPage* p : m_pages)
        if (p->m_hWnd)
            p->OnCancel();
    EndDialog(IDCANCEL);
}

BOOL CPropertySheet::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
    if (msg != WM_NOTIFY || !hdr || hdr->hwndFrom != GetTabControl())
        return CDialog::OnWndMsg(msg, wp, lp, result);
    LRESULT r = 0;
    if (hdr->code == TCN_SELCHANGING) {
        // The page leaving saves first; one that cannot keeps its tab.
        CPropertyPage* old = GetPage(m_nActive);
        r = old && old->m_hWnd && !old->OnKillActive() ? TRUE : FALSE;
    } else if (hdr->code == TCN_SELCHANGE) {
        const int chosen = int(::SendMessageW(hdr->hwndFrom, TCM_GETCURSEL, 0, 0));
        if (GetPage(chosen) && chosen != m_nActive)
            ShowPage(chosen);
    }
    if (result)
        *result = r;
    return TRUE;
}
