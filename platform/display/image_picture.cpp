/*
 * Copies a registered picture's pixels row by row into an ARGB32 image, then converts that image
 * to a pixmap.
 */
#include "platform/display/image_picture.h"

#include <QImage>

#include <cstdint>

namespace platform::display {

QPixmap ImagePicture(const ToolBarImage& image) {
    QImage picture(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(picture.scanLine(y));
        // The stride counts pixels, not bytes: row 2 with stride 16 starts at pixel 32.
        const uint32_t* from = image.pixels + size_t(y) * size_t(image.stride);
        for (int x = 0; x < image.width; ++x)
            line[x] = from[x];
    }
    return QPixmap::fromImage(picture);
}

} // namespace platform::display
