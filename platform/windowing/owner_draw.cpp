#include "platform/windowing/owner_draw.h"

#include "platform/graphics/gdi.h"
#include "platform/graphics/surface.h"
#include "platform/windowing/list_controls.h"
#include "platform/windowing/message.h"

#include <cwctype>

namespace platform {

namespace {

// Past this a row is no row a combo shows: a picture of it would only cost memory.
constexpr int kMaxRowSide = 4096;

bool IsComboBoxWindow(HWND hwnd) {
    wchar_t name[32] = {};
    const int n = GetClassNameW(hwnd, name, 32);
    const wchar_t* combo = WC_COMBOBOX;
    for (int i = 0; i < n; ++i)
        if (!combo[i] || std::towlower(wint_t(name[i])) != std::towlower(wint_t(combo[i])))
            return false;
    return n > 0 && combo[n] == 0;
}

ULONG_PTR RowData(HWND combo, int row) {
    return row < 0 ? 0 : ULONG_PTR(SendMessageW(combo, CB_GETITEMDATA, WPARAM(row), 0));
}

} // namespace

bool IsOwnerDrawnCombo(HWND combo) {
    if (!IsWindow(combo) || !IsComboBoxWindow(combo))
        return false;
    const DWORD style = DWORD(GetWindowLongPtrW(combo, GWL_STYLE));
    return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

int MeasureOwnerDrawnRow(HWND combo, int row) {
    const HWND owner = IsWindow(combo) ? GetParent(combo) : nullptr;
    if (!owner)
        return 0;
    MEASUREITEMSTRUCT mis{ODT_COMBOBOX,       UINT(GetDlgCtrlID(combo)), UINT(row), 0, 0,
                          RowData(combo, row)};
    SendMessageW(owner, WM_MEASUREITEM, WPARAM(mis.CtlID), reinterpret_cast<LPARAM>(&mis));
    return mis.itemHeight <= UINT(kMaxRowSide) ? int(mis.itemHeight) : 0;
}

std::vector<uint32_t> DrawOwnerDrawnRow(HWND combo, int row, UINT state, int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxRowSide || height > kMaxRowSide)
        return {};
    RasterSurface surface(width, height,
                          GetSysColor((state & ODS_DISABLED) ? COLOR_BTNFACE : COLOR_WINDOW));
    const HWND owner = IsWindow(combo) ? GetParent(combo) : nullptr;
    if (owner) {
        HDC dc = CreateSurfaceDC(&surface);
        DRAWITEMSTRUCT dis{ODT_COMBOBOX,
                           UINT(GetDlgCtrlID(combo)),
                           UINT(row),
                           ODA_DRAWENTIRE,
                           state,
                           combo,
                           dc,
                           RECT{0, 0, width, height},
                           RowData(combo, row)};
        SendMessageW(owner, WM_DRAWITEM, WPARAM(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
        DeleteDC(dc);
    }
    surface.Flush();
    return surface.Pixels();
}

} // namespace platform
