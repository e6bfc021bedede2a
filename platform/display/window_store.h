// A shown top-level window's store on the display, sized and faulted in before its first paint
// fills it: the paint then writes pages ready to take its pixels (a frame's worth of page
// faults is a millisecond or two of the thread that paints).
#pragma once

class QWidget;

namespace platform::display {

// For a top-level widget just shown whose store is not yet its size.
void ReadyWindowStore(QWidget* window);

} // namespace platform::display
