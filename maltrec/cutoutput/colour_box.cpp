/*
 * Lists one row per vector style of the current view's design whose palette index the default
 * palette holds. Each row is labelled "Col n" and carries the style index as item data, held
 * either in the toolbar button that hosts the combo or in the combo itself. DrawItem paints each
 * row's text beside a swatch of that style's colour. SetSelectedStatus fills the list if it is
 * short and returns the palette index that every selected vector shares. Enter, Escape and
 * selection changes become posted commands or a focus change.
 */
#include "maltrec/colour_box.h"

#include "maltrec/mfc_tool_bar_colour_box.h"

#include "design/design_page.h"
#include "design/design_view.h"
#include "pivora/colour_palette.h"
#include "pivora/jox_win_app_ex.h"
#include "pivora/select.h"
#include "platform/graphics/dc.h"
#include "toolbars/custom_tool_bar.h"
#include "vector/vector_article.h"
#include "vector/vector_style.h"
#include "vector/vector_style_pb.h"

#include <string>

IMPLEMENT_DYNAMIC(CColourBox, CComboBox)

namespace {

// The swatch: from 30 pixels before the right edge to 2 before it, 2 in from top and bottom.
constexpr int kSwatchFromRight = 30;
constexpr int kSwatchInset = 2;
constexpr int kTextIndent = 2;
constexpr int kExtraRowWidth = 20;
constexpr int kLargeButtons = 2;

CVectorStylePB* StyleTable(CDesignPage* page) {
    return page ? dynamic_cast<CVectorStylePB*>(page->FindParam(CParamBlk::kVectorStyleId))
                : nullptr;
}

CColourPalette* Palette(CDesignPage* page) {
    return page ? page->GetColourPalette(false, eColourPaletteDefault) : nullptr;
}

} // namespace

CDesignPage* CColourBox::Page() const {
    return m_pView ? m_pView->GetDocument() : nullptr;
}

void CColourBox::Init(CDesignView* view, CMFCToolBarColourBox* button,
                      CMFCPropertyGridProperty* property) {
    m_pView = view;
    m_pButton = button;
    m_pProperty = property;
    if (auto* app = dynamic_cast<CJoxWinAppEx*>(AfxGetApp()))
        if (CFont* font = app->AppFont())
            SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font->m_hObject), TRUE);
    EnableWindow(TRUE);
}

// With refill set, the rows are rebuilt from the new view's page; a null view empties the list.
void CColourBox::SetView(CDesignView* view, int refill) {
    m_pView = view;
    if (refill)
        ResetListFromVectorStylePB(m_pProperty);
}

// Style 0 gives "Col 1  " and style 9 gives "Col 10  "; a negative style gives an empty string.
CString CColourBox::GetPaletteValue(int style) {
    // "Col %d  " without the formatter: a design's list holds a row for each of its styles, and
    // an imported one has a thousand.
    return style < 0 ? CString() : CString((L"Col " + std::to_wstring(style + 1) + L"  ").c_str());
}

// Prefers the button's rows, then the combo's own; the count is zero when there is neither a
// button nor a window.
int CColourBox::RowCount() const {
    return m_pButton ? m_pButton->GetCount() : (m_hWnd ? GetCount() : 0);
}

// Item data is the style index, so skipped styles leave gaps. With four styles where the third's
// palette index lies past the palette, the rows read Col 1, Col 2, Col 4 with data 0, 1, 3.
void CColourBox::ResetListFromVectorStylePB(CMFCPropertyGridProperty*) {
    // No property grid hosts the list, so the host is the button or the combo itself.
    if (m_pButton)
        m_pButton->RemoveAllItems();
    else if (m_hWnd)
        ResetContent();
    if (!m_pView)
        return;
    CDesignPage* page = Page();
    CVectorStylePB* styles = StyleTable(page);
    CColourPalette* palette = Palette(page);
    if (!styles || !palette)
        return;
    for (int i = 0; i < styles->fnGetSize(); ++i) {
        CVectorStyle* style = styles->fnMap2VectorStyle(i);
        if (!style || style->fnGetColPalIdx() >= palette->ColourCount())
            continue;
        if (m_pButton)
            m_pButton->AddItem(GetPaletteValue(i), DWORD_PTR(i));
        else if (m_hWnd)
            SetItemData(AddString(GetPaletteValue(i)), DWORD_PTR(i));
    }
    SetSelectedStatus();
}

// Rebuilds only when the list is empty or short by two or more rows: with 10 styles, 8 rows cause
// a rebuild and 9 rows do not.
void CColourBox::CheckReset() {
    CVectorStylePB* styles = StyleTable(Page());
    const int rows = RowCount();
    if (rows == 0 || (styles && rows < styles->fnGetSize() - 1))
        ResetListFromVectorStylePB(m_pProperty);
}

int CColourBox::VectorsSelected() {
    CDesignPage* page = Page();
    if (!page)
        return 0;
    int n = 0;
    for (POSITION pos = page->GetFirstObjectSelection(nullptr); pos;)
        if (CSelect* s = page->GetNextObjectSelection(pos, nullptr))
            n += IsCVectorArticle(s->Article(), false) ? 1 : 0;
    return n;
}

// Returns -1 before the view or window exists and when no vector is selected; the list is refilled
// first if it is short.
int CColourBox::SetSelectedStatus() {
    if (!m_pView || !m_hWnd)
        return -1;
    CheckReset();
    return VectorsSelected() > 0 ? GetSelectedColour() : -1;
}

// Walks the selection and skips non-vector articles. Two vectors with index 3 give 3, vectors with
// 3 and 5 give -1, and a selection with no vectors gives -1.
int CColourBox::GetSelectedColour() {
    CDesignPage* page = Page();
    if (!page || !StyleTable(page))
        return -1;
    int found = -1;
    for (POSITION pos = page->GetFirstObjectSelection(nullptr); pos;) {
        CSelect* s = page->GetNextObjectSelection(pos, nullptr);
        auto* v = s ? DynamicDowncast<CVectorArticle>(s->Article()) : nullptr;
        if (!v)
            continue;
        int index = -1;
        v->GetPaletteIndex(index);
        if (found >= 0 && index != found)
            return -1;
        found = index;
    }
    return found;
}

// A missing table, palette or style, or an index outside the table, gives 0.
COLORREF CColourBox::GetColourRef(CDesignView* view, int style) {
    CDesignPage* page = view ? view->GetDocument() : nullptr;
    CVectorStylePB* styles = StyleTable(page);
    CColourPalette* palette = Palette(page);
    if (!styles || !palette || style < 0 || style >= styles->fnGetSize())
        return 0;
    CVectorStyle* s = styles->fnMap2VectorStyle(style);
    return s ? palette->GetColour(s->fnGetColPalIdx()) : 0;
}

// Row -1 is the empty combo's draw and paints nothing.
void CColourBox::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (!dis || dis->itemID == UINT(-1) || !m_pView || !StyleTable(Page()) || !Palette(Page()))
        return;
    CString text;
    GetLBText(int(dis->itemID), text);
    const COLORREF colour = GetColourRef(m_pView, int(GetItemData(int(dis->itemID))));
    CDC* dc = CDC::FromHandle(dis->hDC);
    const CRect r(dis->rcItem);
    if (dis->itemState & ODS_FOCUS)
        dc->DrawFocusRect(&r);
    const bool selected = dis->itemState & ODS_SELECTED;
    dc->FillSolidRect(&r, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    dc->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    dc->SetBkMode(TRANSPARENT);
    CFont* old = nullptr;
    if (auto* app = dynamic_cast<CJoxWinAppEx*>(AfxGetApp()))
        if (CFont* font = app->AppFont())
            old = dc->SelectObject(font);
    dc->TextOut(r.left + kTextIndent, r.top, text);
    if (old)
        dc->SelectObject(old);
    // For a row 100 pixels wide starting at x 0, the swatch spans x 70 to 98. The old brush is put
    // back before brush is destroyed, because a GDI object still selected into a DC is not
    // deleted.
    CBrush brush(colour);
    CBrush* oldBrush = dc->SelectObject(&brush);
    dc->Rectangle(r.right - kSwatchFromRight, r.top + kSwatchInset, r.right - kSwatchInset,
                  r.bottom - kSwatchInset);
    dc->SelectObject(oldBrush);
}

// Each row is the combo's width plus 20 pixels, so a 120-pixel combo gives 140. The height follows
// the toolbar's button style.
void CColourBox::MeasureItem(LPMEASUREITEMSTRUCT mis) {
    if (!mis)
        return;
    CRect r;
    if (m_hWnd)
        GetWindowRect(&r);
    mis->itemWidth = UINT(r.Width() + kExtraRowWidth);
    mis->itemHeight =
        CCustomToolBar::fnGetButtonStyle() == kLargeButtons ? kRowHeightLarge : kRowHeight;
}

// Enter posts ID_COLOUR_LIST to the combo itself and Escape moves focus to the main window. Both
// keys are consumed, so the combo never sees them.
BOOL CColourBox::PreTranslateMessage(MSG* msg) {
    if (msg && msg->message == WM_KEYDOWN) {
        if (msg->wParam == WPARAM(VK_RETURN)) {
            PostMessage(WM_COMMAND, ID_COLOUR_LIST, 0);
            return TRUE;
        }
        if (msg->wParam == WPARAM(VK_ESCAPE)) {
            if (CWnd* main = AfxGetMainWnd())
                main->SetFocus();
            return TRUE;
        }
    }
    return CComboBox::PreTranslateMessage(msg);
}

// The command is posted rather than sent, so the view applies the colour after the combo has
// finished its own selection change.
void CColourBox::OnSelchange() {
    if (m_pView && m_pView->m_hWnd)
        ::PostMessageW(m_pView->m_hWnd, WM_COMMAND, ID_APPLY_COLOUR, 0);
}
