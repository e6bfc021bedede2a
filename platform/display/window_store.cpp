#include "platform/display/window_store.h"

#include "platform/system/fault_in.h"

#include <QBackingStore>
#include <QImage>
#include <QWidget>

namespace platform::display {

void ReadyWindowStore(QWidget* window) {
    if (!window || !window->isWindow() || !window->isVisible() || window->size().isEmpty())
        return;
    QBackingStore* store = window->backingStore();
    if (!store || store->size() == window->size())
        return;
    // Sized as the first paint would size it; the paint then finds it so.
    store->resize(window->size());
    if (auto* pixels = dynamic_cast<QImage*>(store->paintDevice()); pixels && !pixels->isNull())
        FaultInAhead(pixels->bits(), size_t(pixels->sizeInBytes()));
}

} // namespace platform::display
