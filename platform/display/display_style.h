// The application's widget style: the desktop's own, except that the pictures the first frame
// shows (the menu bar's overflow chevron, the tabs' close buttons) are decoded as the PNG files
// they are, the close buttons' on a thread of their own from the start. The style's own way of
// reading them has Qt probe, and so load, every image-format plugin, which nothing else at
// start-up needs. A long scroll bar or progress bar is painted a band at a time,
// each pixel as the desktop's style paints it, so that Qt does not wake its thread pool to fill
// it.
#pragma once

namespace platform::display {

// Makes the desktop's style (or the one asked for with -style) the application's, with the
// pictures above; done once, before the first widget.
void InstallDisplayStyle();

} // namespace platform::display
