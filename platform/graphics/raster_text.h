// Text on the raster surface: the GUI application fonts need, and the program's font records
// as Qt fonts.
#pragma once

#include "platform/graphics/gdi.h"

#include <QtGui/QFont>

namespace platform::detail {

// Fonts need the GUI application; a headless program gets an offscreen one on first use.
void EnsureGuiApplication();
// The font record as a Qt font, with the faces the program names mapped to installed ones.
QFont ToQFont(const LOGFONTW* lf);

} // namespace platform::detail
