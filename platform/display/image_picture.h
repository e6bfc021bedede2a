// The pixmap of a registered button picture (platform/framework/tool_bar_images.h), shared by
// the toolbars and the menus.
#pragma once

#include "platform/framework/tool_bar_images.h"

#include <QPixmap>

namespace platform::display {

QPixmap ImagePicture(const ToolBarImage& image);

} // namespace platform::display
