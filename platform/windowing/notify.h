// WM_NOTIFY: how a common control tells its parent what happened, with the header every
// notification starts with.
#pragma once

#include "platform/windowing/window.h"

constexpr UINT WM_NOTIFY = 0x004E;

struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
