// A picture written as PNG with its pixels stored as they are: no row filters, no compression.
// A screenshot is written the moment the program is ready to be looked at; the general writer
// tries every row filter on every row, which costs more than drawing a busy design.
#pragma once

#include <string>

class QImage;

namespace platform::display {

// Writes `image` to `path` (8-bit RGB, or RGBA when it has alpha); false when it could not.
bool SaveStoredPng(const QImage& image, const std::string& path);

} // namespace platform::display
