// A top-level window's icon (WM_GETICON, the big one before the small) as its widget's window
// icon, which the window manager shows in the title bar and the task list; without one, the icon
// of the window it belongs to.
#pragma once

#include "platform/windowing/window.h"

class QWidget;

namespace platform::display {

void SyncWindowIcon(HWND hwnd, QWidget* widget);

} // namespace platform::display
