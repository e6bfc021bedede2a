// Owner-drawn controls: the owner is asked for each row's height (WM_MEASUREITEM) and draws
// each row itself (WM_DRAWITEM) into the context it is handed.
#pragma once

#include "platform/windowing/window.h"

#include <cstdint>
#include <vector>

constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_MEASUREITEM = 0x002C;

// Combo box styles of owner-drawn lists.
constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
constexpr DWORD CBS_OWNERDRAWVARIABLE = 0x0020;
constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
constexpr DWORD CBS_HASSTRINGS = 0x0200;

constexpr UINT ODT_COMBOBOX = 3;
// What to draw, and the row's state.
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_FOCUS = 0x0010;
// The row is drawn in the closed combo box's field, not in its open list.
constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID; // (UINT)-1 for no row
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

namespace platform {

// What the display asks of an owner-drawn combo box's owner (the combo's parent).
// True for a combo box whose rows its owner draws.
bool IsOwnerDrawnCombo(HWND combo);
// The height the owner gives the combo's rows; 0 when it gives none.
int MeasureOwnerDrawnRow(HWND combo, int row);
// The owner draws row (-1: none) with the ODS_ state into a picture of width x height, first
// filled with the window colour (the face colour when disabled): its pixels 0xAARRGGBB row by
// row, empty for a size that is not positive.
std::vector<uint32_t> DrawOwnerDrawnRow(HWND combo, int row, UINT state, int width, int height);

} // namespace platform
