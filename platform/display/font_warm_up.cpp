#include "platform/display/font_warm_up.h"

#include <QFontDatabase>
#include <QStringList>

#include <system_error>
#include <thread>

namespace platform::display {

namespace {

std::thread& WarmUp() {
    static std::thread thread;
    return thread;
}

} // namespace

void StartFontWarmUp() {
    if (WarmUp().joinable())
        return;
    try {
        // Qt lists the fonts once for the whole process, under a lock of its own.
        WarmUp() = std::thread([] { QFontDatabase::families(); });
    } catch (const std::system_error&) {
        // Without a thread the first text lists them, as it always could.
    }
}

void EndFontWarmUp() {
    if (WarmUp().joinable())
        WarmUp().join();
}

} // namespace platform::display
