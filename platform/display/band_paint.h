// A long control painted a band at a time, each band on a copy of the pixels beneath it: Qt
// hands a fill of a hundred spans or more (a cosmetic line comes a span a pixel) to its thread
// pool in parts, and waking those threads costs several times the fill.
#pragma once

#include <QRect>

#include <functional>

class QPainter;

namespace platform::display {

// Paints the long `rect` band by band, each band painted whole on a copy of the pixels beneath
// and clipped to the band, then laid back in place: each pixel comes out as painted at once,
// the lines that cross a band's edge as they are (cut at a picture's edge instead, their ends
// would be shaded apart). False, with nothing painted, where the painter does more than move
// what it paints onto a picture of single pixels, or `rect` is short: paint it as ever.
bool PaintInBands(QPainter& painter, const QRect& rect,
                  const std::function<void(QPainter&)>& paint);

} // namespace platform::display
