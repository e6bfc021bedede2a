#include "platform/display/menu_item_picture.h"

#include "platform/framework/tool_bar_images.h"

#include <QImage>
#include <QPixmap>

#include <map>

namespace platform::display {

QIcon MenuItemIcon(UINT cmd) {
    ToolBarImage image;
    if (!FindMenuImage(cmd, &image))
        return {};
    // Made once per registered picture: menus are filled again each time they open.
    static std::map<const uint32_t*, QIcon> made;
    auto it = made.find(image.pixels);
    if (it != made.end())
        return it->second;
    QImage picture(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(picture.scanLine(y));
        const uint32_t* from = image.pixels + size_t(y) * size_t(image.stride);
        for (int x = 0; x < image.width; ++x)
            line[x] = from[x];
    }
    return made[image.pixels] = QIcon(QPixmap::fromImage(picture));
}

} // namespace platform::display
