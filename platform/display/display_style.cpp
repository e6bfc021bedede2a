#include "platform/display/display_style.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

#include <algorithm>
#include <functional>
#include <initializer_list>

namespace platform::display {

namespace {

struct Picture {
    const char* file;
    QIcon::Mode mode = QIcon::Normal;
    QIcon::State state = QIcon::Off;
};

// The pictures Qt's common style gives for an icon, from its own resources; null when one is
// missing (another Qt), and the style's own way is taken.
QIcon Decoded(std::initializer_list<Picture> pictures) {
    QIcon icon;
    for (const Picture& picture : pictures) {
        QImageReader reader(QStringLiteral(":/qt-project.org/styles/commonstyle/images/") +
                                QLatin1String(picture.file),
                            "png");
        // Told the format and not to guess, the reader takes Qt's built-in decoder at once.
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (image.isNull())
            return QIcon();
        icon.addPixmap(QPixmap::fromImage(image), picture.mode, picture.state);
    }
    return icon;
}

// Rows of a tall scroll bar painted at a time. Qt hands a fill of a hundred spans or more (a
// cosmetic line comes a span a row) to its thread pool in parts, and waking those threads costs
// several times the fill; a band this short is filled where it is painted.
constexpr int kBandRows = 32;

// The picture a painter lays its pixels on, when it paints on one.
QImage* PaintedPicture(QPainter& painter) {
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || engine->type() != QPaintEngine::Raster || device->devType() != QInternal::Image)
        return nullptr;
    return static_cast<QImage*>(device);
}

// Paints the tall `rect` band by band, each band painted whole on a copy of the pixels beneath
// and clipped to the band, then laid back in place: each pixel comes out as painted at once. (A
// wide one is left whole: its lines' corners come out shaded apart where bands cut them.) False,
// with nothing painted, where the painter does more than move what it paints onto a picture of
// single pixels.
bool PaintInBands(QPainter& painter, const QRect& rect,
                  const std::function<void(QPainter&)>& paint) {
    QImage* under = rect.height() > kBandRows && rect.height() > rect.width()
                        ? PaintedPicture(painter)
                        : nullptr;
    const QTransform& to = painter.deviceTransform();
    if (!under || under->devicePixelRatio() != 1.0 || to.type() > QTransform::TxTranslate ||
        to.dx() != int(to.dx()) || to.dy() != int(to.dy()) || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QRect onDevice = rect.translated(int(to.dx()), int(to.dy()));
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (int y = rect.top(); y <= rect.bottom(); y += kBandRows) {
        const QRect part(rect.left(), y, rect.width(), std::min(kBandRows, rect.bottom() + 1 - y));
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

class DisplayStyle : public QProxyStyle {
public:
    // A scroll bar is tall and painted often.
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override {
        if (control == CC_ScrollBar && option && painter &&
            PaintInBands(*painter, option->rect, [&](QPainter& on) {
                QProxyStyle::drawComplexControl(control, option, &on, widget);
            }))
            return;
        QProxyStyle::drawComplexControl(control, option, painter, widget);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        QIcon icon;
        if (which == SP_ToolBarHorizontalExtensionButton) {
            const bool rtl = option ? option->direction == Qt::RightToLeft
                                    : QGuiApplication::layoutDirection() == Qt::RightToLeft;
            icon = rtl ? Decoded({{"toolbar-ext-h-rtl-8.png"},
                                  {"toolbar-ext-h-rtl-16.png"},
                                  {"toolbar-ext-h-rtl-32.png"}})
                       : Decoded({{"toolbar-ext-h-8.png"},
                                  {"toolbar-ext-h-16.png"},
                                  {"toolbar-ext-h-32.png"}});
        } else if (which == SP_TabCloseButton) {
            icon = Decoded({{"standardbutton-closetab-16.png"},
                            {"standardbutton-closetab-32.png"},
                            {"standardbutton-closetab-down-16.png", QIcon::Normal, QIcon::On},
                            {"standardbutton-closetab-down-32.png", QIcon::Normal, QIcon::On},
                            {"standardbutton-closetab-hover-16.png", QIcon::Active},
                            {"standardbutton-closetab-hover-32.png", QIcon::Active}});
        }
        return icon.isNull() ? QProxyStyle::standardIcon(which, option, widget) : icon;
    }
};

} // namespace

void InstallDisplayStyle() {
    // Asking for the application's style would make the default one only to replace it.
    static QPointer<QStyle> installed;
    if (installed)
        return;
    installed = new DisplayStyle;
    QApplication::setStyle(installed);
}

} // namespace platform::display
