#include "platform/display/band_paint.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>

namespace platform::display {

namespace {

// Pixels painted at a time along the length: a band this short is filled where it is painted.
constexpr int kBand = 32;

// The picture a painter lays its pixels on, when it paints on one.
QImage* PaintedPicture(QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || engine->type() != QPaintEngine::Raster || device->devType() != QInternal::Image)
        return nullptr;
    return static_cast<QImage*>(device);
}

} // namespace

bool PaintInBands(QPainter& painter, const QRect& rect,
                  const std::function<void(QPainter&)>& paint) {
    const bool across = rect.width() > rect.height();
    const int length = across ? rect.width() : rect.height();
    QImage* under = length > kBand ? PaintedPicture(painter) : nullptr;
    const QTransform& to = painter.deviceTransform();
    if (!under || under->devicePixelRatio() != 1.0 || to.type() > QTransform::TxTranslate ||
        to.dx() != int(to.dx()) || to.dy() != int(to.dy()) || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QRect onDevice = rect.translated(int(to.dx()), int(to.dy()));
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int at = 0; at < length; at += kBand) {
        const int n = std::min(kBand, length - at);
        const QRect part = across ? QRect(rect.left() + at, rect.top(), n, rect.height())
                                  : QRect(rect.left(), rect.top() + at, rect.width(), n);
        // Afresh for each band: the style may lift the clip for some of what it paints.
        QImage band = under->copy(onDevice);
        {
            QPainter on(&band);
            on.setRenderHints(painter.renderHints());
            on.setFont(painter.font());
            on.setBrushOrigin(painter.brushOrigin());
            on.setLayoutDirection(painter.layoutDirection());
            on.translate(-rect.left(), -rect.top());
            on.setClipRect(part);
            paint(on);
        }
        painter.drawImage(part.topLeft(), band, part.translated(-rect.topLeft()));
    }
    painter.restore();
    return true;
}

} // namespace platform::display
