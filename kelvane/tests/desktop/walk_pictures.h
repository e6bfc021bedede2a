// Where things are in a picture of the screen, found as a person finds them by eye: the rows of
// a menu and the titles of a menu bar are the bands of ink against their background.
#pragma once

#include <QImage>

#include <vector>

namespace desktop {

struct InkBand {
    int from = 0, to = 0; // [from, to) across the picture
    bool line = false;    // a thin rule across nearly all of it (a menu's separator)
    int Middle() const { return (from + to) / 2; }
};

// The bands of rows (down = true) or of columns with ink against the picture's most common
// colour, `margin` pixels in from each edge; bands fewer than `join` pixels apart are one.
std::vector<InkBand> InkBands(const QImage& picture, bool down, int margin, int join);

} // namespace desktop
