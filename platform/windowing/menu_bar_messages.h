// A right button released on a window's menu bar reaches the window as a non-client release
// with the menu hit code and the point on the screen (x low 16 bits, y high 16). An item
// highlighted in a menu is told to the menu's owner as a selection: the item's command (or a
// sub-menu's position, with MF_POPUP) in the low word, its flags in the high word and the menu
// in lp; the menus closing as flags 0xFFFF without a menu.
#pragma once

#include "platform/core/types.h"

constexpr UINT WM_NCRBUTTONUP = 0x00A5;
constexpr UINT HTMENU = 5;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT MF_HILITE = 0x0080;
constexpr UINT kMenuSelectClosed = 0xFFFF;
