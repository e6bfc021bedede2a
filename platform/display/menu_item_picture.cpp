#include "platform/display/menu_item_picture.h"

#include "platform/framework/tool_bar_images.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmap>
#include <QPointer>

#include <map>

namespace platform::display {

QIcon MenuItemIcon(UINT cmd) {
    ToolBarImage image;
    if (!FindMenuImage(cmd, &image))
        return {};
    // Made once per registered picture and application: menus are filled again each time they
    // open. Kept for the process, so no picture outlives the application that made it.
    static auto* made = new std::map<const uint32_t*, QIcon>;
    static QPointer<QCoreApplication> madeBy;
    if (madeBy != QCoreApplication::instance()) {
        made->clear();
        madeBy = QCoreApplication::instance();
    }
    auto it = made->find(image.pixels);
    if (it != made->end())
        return it->second;
    QImage picture(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(picture.scanLine(y));
        const uint32_t* from = image.pixels + size_t(y) * size_t(image.stride);
        for (int x = 0; x < image.width; ++x)
            line[x] = from[x];
    }
    return (*made)[image.pixels] = QIcon(QPixmap::fromImage(picture));
}

} // namespace platform::display
