#include "platform/display/display_style.h"

#include "platform/display/band_paint.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>

#include <future>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

namespace platform::display {

namespace {

struct Picture {
    const char* file;
    QIcon::Mode mode = QIcon::Normal;
    QIcon::State state = QIcon::Off;
};
using Pictures = std::vector<Picture>;

QString PicturePath(const Picture& picture) {
    return QStringLiteral(":/qt-project.org/styles/commonstyle/images/") +
           QLatin1String(picture.file);
}

// The pictures Qt's common style gives for an icon, from its own resources, in order; empty when
// one cannot be read. Reentrant: read on any thread.
std::vector<QImage> Read(const Pictures& pictures) {
    std::vector<QImage> images;
    for (const Picture& picture : pictures) {
        QImageReader reader(PicturePath(picture), "png");
        // Told the format and not to guess, the reader takes Qt's built-in decoder at once.
        reader.setAutoDetectImageFormat(false);
        images.push_back(reader.read());
        if (images.back().isNull())
            return {};
    }
    return images;
}

using ReadPictures = std::shared_future<std::vector<QImage>>;

// The pictures read on a thread of their own from now on: reading the first one has Qt list
// the image plugins on the disk, which no window then waits for. Not valid without a thread.
ReadPictures ReadAhead(const Pictures& pictures) {
    try {
        return std::async(std::launch::async, [pictures] { return Read(pictures); }).share();
    } catch (const std::system_error&) {
        return {};
    }
}

// The icon of those pictures, read ahead when they were; null when one cannot be read.
QIcon Decoded(const Pictures& pictures, const ReadPictures& ahead) {
    const std::vector<QImage> images = ahead.valid() ? ahead.get() : Read(pictures);
    if (images.size() != pictures.size())
        return QIcon();
    QIcon icon;
    for (size_t i = 0; i < images.size(); ++i)
        icon.addPixmap(QPixmap::fromImage(images[i]), pictures[i].mode, pictures[i].state);
    return icon;
}

// An icon of those pictures decoded when first shown: the menu bar makes its overflow chevron
// with the frame, and most frames never overflow.
class DecodedWhenShown : public QIconEngine {
public:
    DecodedWhenShown(Pictures pictures, ReadPictures ahead)
        : m_pictures(std::move(pictures)), m_ahead(std::move(ahead)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return Icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Icon().availableSizes(mode, state);
    }
    // Asked before it is shown (making a button asks): its pictures are there, which is what
    // is known until they are read.
    bool isNull() override { return m_decoded && m_icon.isNull(); }
    QIconEngine* clone() const override { return new DecodedWhenShown(*this); }

private:
    const QIcon& Icon() {
        if (!m_decoded) {
            m_icon = Decoded(m_pictures, m_ahead);
            m_decoded = true;
            m_ahead = {};
        }
        return m_icon;
    }

    Pictures m_pictures;
    ReadPictures m_ahead;
    QIcon m_icon;
    bool m_decoded = false;
};

// The icon, to be decoded when shown (read from now on, with `ahead`), where every picture of
// it is there; else null, and the style's own way is taken (another Qt).
QIcon WhenShown(const Pictures& pictures, bool ahead = false) {
    for (const Picture& picture : pictures)
        if (!QFile::exists(PicturePath(picture)))
            return QIcon();
    return QIcon(new DecodedWhenShown(pictures, ahead ? ReadAhead(pictures) : ReadPictures()));
}

const Pictures kClose = {{"standardbutton-closetab-16.png"},
                         {"standardbutton-closetab-32.png"},
                         {"standardbutton-closetab-down-16.png", QIcon::Normal, QIcon::On},
                         {"standardbutton-closetab-down-32.png", QIcon::Normal, QIcon::On},
                         {"standardbutton-closetab-hover-16.png", QIcon::Active},
                         {"standardbutton-closetab-hover-32.png", QIcon::Active}};

class DisplayStyle : public QProxyStyle {
public:
    // Every design window's tab shows the close button: its pictures are read from the start.
    DisplayStyle() : m_close(WhenShown(kClose, true)) {}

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

    // So is a progress bar: a long import moves it a hundred times.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_ProgressBar && option && painter &&
            PaintInBands(*painter, option->rect, [&](QPainter& on) {
                QProxyStyle::drawControl(element, option, &on, widget);
            }))
            return;
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        QIcon icon;
        if (which == SP_ToolBarHorizontalExtensionButton) {
            const bool rtl = option ? option->direction == Qt::RightToLeft
                                    : QGuiApplication::layoutDirection() == Qt::RightToLeft;
            icon = rtl ? Kept(m_chevronRtl, {{"toolbar-ext-h-rtl-8.png"},
                                             {"toolbar-ext-h-rtl-16.png"},
                                             {"toolbar-ext-h-rtl-32.png"}})
                       : Kept(m_chevron, {{"toolbar-ext-h-8.png"},
                                          {"toolbar-ext-h-16.png"},
                                          {"toolbar-ext-h-32.png"}});
        } else if (which == SP_TabCloseButton) {
            icon = m_close;
        }
        return icon.isNull() ? QProxyStyle::standardIcon(which, option, widget) : icon;
    }

private:
    // Made once: a tab bar asks for its close buttons' icon at every paint.
    static const QIcon& Kept(std::optional<QIcon>& kept, const Pictures& pictures) {
        if (!kept)
            kept = WhenShown(pictures);
        return *kept;
    }

    mutable std::optional<QIcon> m_chevron, m_chevronRtl;
    const QIcon m_close;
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
