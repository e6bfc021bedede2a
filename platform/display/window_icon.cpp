#include "platform/display/window_icon.h"

#include "platform/windowing/icon.h"
#include "platform/windowing/message.h"

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

namespace platform::display {

namespace {

// The icon the widget shows, kept on it so an unchanged icon costs nothing.
constexpr const char* kShownIcon = "kelvaneIcon";

QIcon IconPicture(HICON icon) {
    SIZE size{};
    const uint32_t* pixels = GetIconPixels(icon);
    if (!pixels || !GetIconSize(icon, &size))
        return {};
    QImage picture(int(size.cx), int(size.cy), QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = pixels[size_t(y) * size_t(size.cx) + size_t(x)];
    }
    return QIcon(QPixmap::fromImage(picture));
}

HICON OwnIcon(HWND hwnd) {
    auto icon = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0));
    return icon ? icon : reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0));
}

} // namespace

void SyncWindowIcon(HWND hwnd, QWidget* widget) {
    if (!IsWindow(hwnd) || !widget)
        return;
    // A window without an icon of its own (a dialog of the class library's) shows the one of the
    // window it belongs to, so every dialog of the program carries the program's icon.
    constexpr int kOwnersLooked = 16;
    HICON icon = OwnIcon(hwnd);
    HWND owner = GetWindow(hwnd, GW_OWNER);
    for (int i = 0; !icon && owner && i < kOwnersLooked; ++i, owner = GetWindow(owner, GW_OWNER))
        icon = OwnIcon(owner);
    const auto key = qulonglong(reinterpret_cast<uintptr_t>(icon));
    const QVariant shown = widget->property(kShownIcon);
    if (shown.isValid() && shown.toULongLong() == key)
        return;
    widget->setProperty(kShownIcon, key);
    if (icon)
        widget->setWindowIcon(IconPicture(icon));
}

} // namespace platform::display
