#include "platform/display/display_style.h"

#include "platform/display/band_paint.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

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

class DisplayStyle : public QProxyStyle {
public:
    // A scroll bar is long and painted often.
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
