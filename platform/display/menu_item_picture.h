// The picture a menu item shows beside its text: its command's image from the image
// collection (platform/framework/tool_bar_images.h), or none.
#pragma once

#include "platform/core/types.h"

#include <QIcon>

namespace platform::display {

QIcon MenuItemIcon(UINT cmd);

} // namespace platform::display
