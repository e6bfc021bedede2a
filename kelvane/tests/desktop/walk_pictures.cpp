#include "kelvane/tests/desktop/walk_pictures.h"

#include <cstdlib>
#include <map>

namespace desktop {

namespace {

QRgb Background(const QImage& picture) {
    std::map<QRgb, long> count;
    for (int y = 0; y < picture.height(); y += 2)
        for (int x = 0; x < picture.width(); x += 2)
            ++count[picture.pixel(x, y) & 0xFFFFFF];
    QRgb most = 0;
    long best = -1;
    for (const auto& [colour, n] : count)
        if (n > best) {
            best = n;
            most = colour;
        }
    return most;
}

bool Ink(QRgb p, QRgb background) {
    return std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
               std::abs(qBlue(p) - qBlue(background)) >
           36;
}

} // namespace

std::vector<InkBand> InkBands(const QImage& picture, bool down, int margin, int join) {
    std::vector<InkBand> bands;
    if (picture.isNull())
        return bands;
    const QRgb background = Background(picture);
    const int along = down ? picture.height() : picture.width();
    const int across = down ? picture.width() : picture.height();
    const int span = across - 2 * margin;
    int last = -1000;
    for (int i = margin; i < along - margin; ++i) {
        int ink = 0;
        for (int j = margin; j < across - margin; ++j)
            ink += Ink(down ? picture.pixel(j, i) : picture.pixel(i, j), background);
        if (ink == 0)
            continue;
        if (bands.empty() || i - last > join) {
            bands.push_back({i, i + 1, true});
        } else {
            bands.back().to = i + 1;
        }
        // A rule is inked across nearly all of its few rows.
        bands.back().line = bands.back().line && ink > span * 6 / 10;
        last = i;
    }
    for (InkBand& b : bands)
        b.line = b.line && b.to - b.from <= 2;
    return bands;
}

} // namespace desktop
