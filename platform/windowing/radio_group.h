// Radio buttons in groups. A group starts at a control with WS_GROUP and runs, in the order of
// the dialog's controls, up to the next control with WS_GROUP; checking an automatic radio
// button unchecks the others of its group only.
#pragma once

#include "platform/windowing/window.h"

#include <vector>

// Checks `check` and unchecks the other buttons whose ids lie in [first, last].
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);

namespace platform {

// The radio buttons of the group that holds `button`, in control order.
std::vector<HWND> RadioGroupOf(HWND button);
// The id of the checked radio button with an id in [first, last], or 0.
int GetCheckedRadioButton(HWND dialog, int first, int last);
// An arrow key on a radio button: the focus goes to the next (Down, Right) or previous (Up,
// Left) enabled, visible button of its group, round its ends; an automatic one is also
// checked, as a click does. Returns the button stepped to, or null when the key is no arrow.
HWND StepRadioGroup(HWND button, UINT key);
// The button of the group that Tab stops at: the checked one, else the first; either only while
// it is shown and enabled (else the first that is). The group is one Tab stop.
HWND RadioGroupTabStop(HWND button);

} // namespace platform
