#include "platform/display/menu_item_picture.h"

#include "platform/display/image_picture.h"
#include "platform/framework/tool_bar_images.h"

#include <QCoreApplication>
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
    return (*made)[image.pixels] = QIcon(ImagePicture(image));
}

} // namespace platform::display
