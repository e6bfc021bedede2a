/*
 * CRescale is the rescale dialog: width and height shown as a size and as a percentage, plus check
 * boxes for aspect, selection only, percentage mode and centre scale. Its layout is registered
 * once during static initialisation. OnInitDialog settles the flags first and then calls
 * TakeOrigExtents, which fills every box. Typing or spinning changes one value, after which
 * ShowPartners rewrites the boxes that depend on it. m_bWriting is set around every write the code
 * makes itself, so that OnCommand ignores the EN_CHANGE those writes cause. OnOK closes only when
 * CalculateNewExtents reports eSizeOk, and only then stores the aspect and percentage choices.
 */
#include "design/document/rescale.h"

#include "design/design_page.h"
#include "design/design_view.h"
#include "design/document/dialog_numbers.h"
#include "pivora/app_params.h"
#include "platform/framework/data_exchange.h"
#include "platform/windowing/edit_control.h"
#include "platform/windowing/message_box.h"
#include "platform/windowing/up_down_control.h"
#include "qvutils/qv_utils.h"

IMPLEMENT_DYNAMIC(CRescale, CTavrinDialog)

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kEdit = kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr DWORD kSpin = kChild | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
constexpr DWORD kCheck = kChild | WS_TABSTOP | BS_AUTOCHECKBOX;
// Labels that no code addresses share the id -1.
constexpr int kStatic = -1;

// The constructor names kRegistered so the variable counts as used.
const bool kRegistered = [] {
    using D = CRescale;
    platform::RegisterDialogTemplate(DialogTemplate{
        D::IDD,
        WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
        200,
        150,
        L"Rescale",
        L"MS Sans Serif",
        8,
        {{kStatic, WC_STATIC, L"Width:", kChild, 7, 9, 40, 8},
         {D::IDC_WIDTH, WC_EDIT, L"", kEdit, 50, 7, 50, 12},
         {D::IDC_WIDTH_SPIN, UPDOWN_CLASS, L"", kSpin, 100, 7, 10, 12},
         {IDC_UNIT_LABEL_FIRST, WC_STATIC, L"mm", kChild, 114, 9, 20, 8},
         {D::IDC_WIDTH_PERCENT, WC_EDIT, L"", kEdit, 136, 7, 40, 12},
         {D::IDC_WIDTH_PERCENT_SPIN, UPDOWN_CLASS, L"", kSpin, 176, 7, 10, 12},
         {kStatic, WC_STATIC, L"%", kChild, 188, 9, 8, 8},
         {kStatic, WC_STATIC, L"Height:", kChild, 7, 27, 40, 8},
         {D::IDC_HEIGHT, WC_EDIT, L"", kEdit, 50, 25, 50, 12},
         {D::IDC_HEIGHT_SPIN, UPDOWN_CLASS, L"", kSpin, 100, 25, 10, 12},
         {IDC_UNIT_LABEL_FIRST + 1, WC_STATIC, L"mm", kChild, 114, 27, 20, 8},
         {D::IDC_HEIGHT_PERCENT, WC_EDIT, L"", kEdit, 136, 25, 40, 12},
         {D::IDC_HEIGHT_PERCENT_SPIN, UPDOWN_CLASS, L"", kSpin, 176, 25, 10, 12},
         {kStatic, WC_STATIC, L"%", kChild, 188, 27, 8, 8},
         {D::IDC_KEEP_ASPECT, WC_BUTTON, L"Maintain Aspect Ratio", kCheck, 7, 47, 120, 10},
         {D::IDC_SELECTED_ONLY, WC_BUTTON, L"Selected Objects Only", kCheck, 7, 61, 120, 10},
         {D::IDC_PERCENTAGE_MODE, WC_BUTTON, L"Percentage Rescale", kCheck, 7, 75, 120, 10},
         {D::IDC_CENTRE_SCALE, WC_BUTTON, L"Centre Scale", kCheck, 7, 89, 120, 10},
         {IDOK, WC_BUTTON, L"OK", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON | WS_GROUP, 40, 124, 50,
          14},
         {IDCANCEL, WC_BUTTON, L"Cancel", kChild | WS_TABSTOP, 110, 124, 50, 14}}});
    return true;
}();

// Sizes show two decimals, so 12.5 becomes "12.50".
CString Size(float v) {
    return FormatString(L"%.2f", double(v));
}

// Percentages show one decimal, so 100 becomes "100.0".
CString PercentText(float v) {
    return FormatString(L"%.1f", double(v));
}

} // namespace

CRescale::CRescale(CWnd* parent) : CTavrinDialog(IDD, parent) {
    (void)kRegistered;
    // OnInitDialog overwrites these defaults for aspect, percentage mode and, when there is a
    // selection, selected only.
    m_bAspect = 1;
    m_bSelected = 0;
    m_bPercentageMode = 0;
    m_bCentreScale = 0;
    m_bInches = QvGetInchDisplayOn();
}

void CRescale::DoDataExchange(CDataExchange* dx) {
    CTavrinDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_WIDTH, m_strWidth);
    DDX_Text(dx, IDC_HEIGHT, m_strHeight);
    DDX_Text(dx, IDC_WIDTH_PERCENT, m_strWidthPercentage);
    DDX_Text(dx, IDC_HEIGHT_PERCENT, m_strHeightPercentage);
    DDX_Check(dx, IDC_KEEP_ASPECT, m_bAspect);
    DDX_Check(dx, IDC_SELECTED_ONLY, m_bSelected);
    DDX_Check(dx, IDC_PERCENTAGE_MODE, m_bPercentageMode);
    DDX_Check(dx, IDC_CENTRE_SCALE, m_bCentreScale);
}

BOOL CRescale::OnInitDialog() {
    CTavrinDialog::OnInitDialog();
    // The stored aspect and percentage choices replace the constructor defaults. OnOK writes them
    // back only after a successful rescale.
    m_bAspect = QvGetSetAppParam(kAspectParam, 0);
    m_bPercentageMode = QvGetSetAppParam(kPercentageParam, 0);
    CDesignPage* page = m_pView ? m_pView->GetDocument() : nullptr;
    // When anything is selected, the dialog starts in selected-only mode.
    if (page && page->GetObjectSelectionCount() > 0)
        m_bSelected = 1;
    // EnableBoxes works from the member flags, which the check boxes only show after
    // TakeOrigExtents calls UpdateData(FALSE).
    EnableBoxes();
    if (CWnd* box = GetDlgItem(IDC_SELECTED_ONLY))
        box->EnableWindow(!QvGetSetAppParam(kDisableSelectionParam, 0) && m_bSelected == 1);
    for (int id : {IDC_WIDTH, IDC_HEIGHT, IDC_WIDTH_PERCENT, IDC_HEIGHT_PERCENT})
        SendDlgItemMessageW(m_hWnd, id, EM_LIMITTEXT, kEditLimit, 0);
    // This must come last, because it writes every member, including the final flags, to the
    // controls.
    TakeOrigExtents();
    return TRUE;
}

// In percentage mode the size boxes are greyed; otherwise the percentage boxes are greyed. Centre
// Scale needs both percentage mode and selected only.
void CRescale::EnableBoxes() {
    for (int id : {IDC_WIDTH, IDC_HEIGHT, IDC_WIDTH_SPIN, IDC_HEIGHT_SPIN})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(!m_bPercentageMode);
    for (int id :
         {IDC_WIDTH_PERCENT, IDC_HEIGHT_PERCENT, IDC_WIDTH_PERCENT_SPIN, IDC_HEIGHT_PERCENT_SPIN})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(m_bPercentageMode != 0);
    if (CWnd* w = GetDlgItem(IDC_CENTRE_SCALE))
        w->EnableWindow(m_bPercentageMode && m_bSelected);
}

void CRescale::TakeOrigExtents() {
    CDesignPage* page = m_pView ? m_pView->GetDocument() : nullptr;
    CWindow e = CWindow::EmptyExtent();
    // With no page the empty extent is used. Otherwise the extent is that of the selection or of
    // the whole page, as selected only decides.
    if (page)
        e = m_bSelected ? page->ObjectSelectionExtents(nullptr) : page->Extents();
    SetOrigExtents(e);
    // New extents start from the original size.
    m_fWidthPercentage = m_fHeightPercentage = 100.0f;
    // The size boxes show m_fWidth and m_fHeight as SetOrigExtents left them.
    m_strWidth = Size(m_fWidth);
    m_strHeight = Size(m_fHeight);
    m_strWidthPercentage = PercentText(m_fWidthPercentage);
    m_strHeightPercentage = PercentText(m_fHeightPercentage);
    // Without the flag, UpdateData(FALSE) would trigger EN_CHANGE, and OnCommand would parse the
    // written text back and rewrite the partner boxes.
    m_bWriting = true;
    UpdateData(FALSE);
    m_bWriting = false;
}

void CRescale::SetBox(int id, const CString& text) {
    CString now;
    GetDlgItemText(id, now);
    // Equal text is not rewritten, so an unchanged box raises no EN_CHANGE and keeps its caret.
    if (now == text)
        return;
    m_bWriting = true;
    SetDlgItemTextW(m_hWnd, id, text.GetString());
    m_bWriting = false;
}

// When aspect is kept, one change can move all four values, so every box except the edited one is
// refreshed. Without aspect, only the other box of the same dimension is refreshed; typing a width
// updates just the width percentage.
void CRescale::ShowPartners(int changed) {
    auto width = [&] { SetBox(IDC_WIDTH, Size(m_fWidth)); };
    auto height = [&] { SetBox(IDC_HEIGHT, Size(m_fHeight)); };
    auto widthPct = [&] { SetBox(IDC_WIDTH_PERCENT, PercentText(m_fWidthPercentage)); };
    auto heightPct = [&] { SetBox(IDC_HEIGHT_PERCENT, PercentText(m_fHeightPercentage)); };
    if (m_bAspect) {
        if (changed != IDC_WIDTH)
            width();
        if (changed != IDC_HEIGHT)
            height();
        if (changed != IDC_WIDTH_PERCENT)
            widthPct();
        if (changed != IDC_HEIGHT_PERCENT)
            heightPct();
        return;
    }
    switch (changed) {
    case IDC_WIDTH:
        widthPct();
        break;
    case IDC_HEIGHT:
        heightPct();
        break;
    case IDC_WIDTH_PERCENT:
        width();
        break;
    case IDC_HEIGHT_PERCENT:
        height();
        break;
    default:
        break;
    }
}

// The buttons are read directly rather than through UpdateData, so the edit strings are left
// alone.
void CRescale::ReadChecks() {
    m_bAspect = IsDlgButtonChecked(m_hWnd, IDC_KEEP_ASPECT) == BST_CHECKED;
    m_bSelected = IsDlgButtonChecked(m_hWnd, IDC_SELECTED_ONLY) == BST_CHECKED;
    m_bPercentageMode = IsDlgButtonChecked(m_hWnd, IDC_PERCENTAGE_MODE) == BST_CHECKED;
    m_bCentreScale = IsDlgButtonChecked(m_hWnd, IDC_CENTRE_SCALE) == BST_CHECKED;
}

BOOL CRescale::OnCommand(WPARAM wp, LPARAM lp) {
    const int id = LOWORD(wp), code = HIWORD(wp);
    if (code == EN_CHANGE && (id == IDC_WIDTH || id == IDC_HEIGHT || id == IDC_WIDTH_PERCENT ||
                              id == IDC_HEIGHT_PERCENT)) {
        // This change came from the code's own write and needs no handling.
        if (m_bWriting)
            return TRUE;
        // UpdateData(TRUE) reads all four strings and the checks, and then only the edited string
        // is parsed into its value.
        UpdateData(TRUE);
        switch (id) {
        case IDC_WIDTH:
            UpdateWidth(float(dialog_numbers::Parse(m_strWidth)));
            break;
        case IDC_HEIGHT:
            UpdateHeight(float(dialog_numbers::Parse(m_strHeight)));
            break;
        case IDC_WIDTH_PERCENT:
            UpdateWidthPercentage(float(dialog_numbers::Parse(m_strWidthPercentage)));
            break;
        default:
            UpdateHeightPercentage(float(dialog_numbers::Parse(m_strHeightPercentage)));
            break;
        }
        ShowPartners(id);
        return TRUE;
    }
    if (code == BN_CLICKED) {
        switch (id) {
        case IDC_KEEP_ASPECT:
            ReadChecks();
            return TRUE;
        // A change of scope takes the extents again, which resets all boxes to 100% of the new
        // extent. Ticking the box also clears Centre Scale.
        case IDC_SELECTED_ONLY:
            ReadChecks();
            TakeOrigExtents();
            if (m_bSelected) {
                m_bCentreScale = 0;
                CheckDlgButton(m_hWnd, IDC_CENTRE_SCALE, BST_UNCHECKED);
            }
            EnableBoxes();
            return TRUE;
        case IDC_PERCENTAGE_MODE:
            ReadChecks();
            // Leaving percentage mode clears Centre Scale, and EnableBoxes then greys it.
            if (!m_bPercentageMode) {
                m_bCentreScale = 0;
                CheckDlgButton(m_hWnd, IDC_CENTRE_SCALE, BST_UNCHECKED);
            }
            EnableBoxes();
            return TRUE;
        case IDC_CENTRE_SCALE:
            ReadChecks();
            return TRUE;
        default:
            break;
        }
    }
    // Everything else, OK and Cancel included, goes to the base dialog.
    return CTavrinDialog::OnCommand(wp, lp);
}

BOOL CRescale::OnWndMsg(UINT msg, WPARAM wp, LPARAM lp, LRESULT* result) {
    if (msg == WM_NOTIFY && lp) {
        const auto* n = reinterpret_cast<const NMUPDOWN*>(lp);
        // Only the NMHDR part is read before the code is known to be UDN_DELTAPOS; iDelta is read
        // only for that code.
        const int spin = int(n->hdr.idFrom);
        int edit = 0;
        if (n->hdr.code == UDN_DELTAPOS) {
            switch (spin) {
            case IDC_WIDTH_SPIN:
                UpdateDeltaWidth(n->iDelta);
                edit = IDC_WIDTH;
                break;
            case IDC_HEIGHT_SPIN:
                UpdateDeltaHeight(n->iDelta);
                edit = IDC_HEIGHT;
                break;
            case IDC_WIDTH_PERCENT_SPIN:
                UpdateDeltaWidthPercentage(n->iDelta);
                edit = IDC_WIDTH_PERCENT;
                break;
            case IDC_HEIGHT_PERCENT_SPIN:
                UpdateDeltaHeightPercentage(n->iDelta);
                edit = IDC_HEIGHT_PERCENT;
                break;
            default:
                break;
            }
        }
        // edit stays 0 for other notifications and other spins, which then go to the base class.
        if (edit) {
            switch (edit) {
            case IDC_WIDTH:
                SetBox(IDC_WIDTH, Size(m_fWidth));
                break;
            case IDC_HEIGHT:
                SetBox(IDC_HEIGHT, Size(m_fHeight));
                break;
            case IDC_WIDTH_PERCENT:
                SetBox(IDC_WIDTH_PERCENT, PercentText(m_fWidthPercentage));
                break;
            default:
                SetBox(IDC_HEIGHT_PERCENT, PercentText(m_fHeightPercentage));
                break;
            }
            ShowPartners(edit);
            // A result of 0 lets the up-down control accept the step.
            if (result)
                *result = 0;
            return TRUE;
        }
    }
    return CTavrinDialog::OnWndMsg(msg, wp, lp, result);
}

void CRescale::OnOK() {
    UpdateData(TRUE);
    ReadChecks();
    // Each failure shows a message and returns, which keeps the dialog open with the entered
    // values.
    switch (CalculateNewExtents()) {
    case eNothingToRescale:
        AfxMessageBox(L"There is nothing with a width and a height to rescale.",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    case eSizeTooSmall:
        AfxMessageBox(L"Please enter a width and a height greater than 0.",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    case eSizeTooLarge:
        AfxMessageBox(L"The new size reaches past the largest design the system can hold.",
                      MB_OK | MB_ICONEXCLAMATION);
        return;
    case eSizeOk:
        break;
    }
    QvSetAppParam(kAspectParam, m_bAspect);
    QvSetAppParam(kPercentageParam, m_bPercentageMode);
    CTavrinDialog::OnOK();
}
