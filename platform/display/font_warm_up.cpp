#include "platform/display/font_warm_up.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QStringList>

#include <system_error>
#include <thread>

namespace platform::display {

namespace {

// Never destroyed: a thread still joinable at exit would end the process.
std::thread& WarmUp() {
    static std::thread* thread = new std::thread;
    return *thread;
}

} // namespace

void StartFontWarmUp() {
    if (WarmUp().joinable() || !QCoreApplication::instance())
        return;
    try {
        // Qt lists the fonts once for the whole process, under a lock of its own.
        WarmUp() = std::thread([] { QFontDatabase::families(); });
    } catch (const std::system_error&) {
        // Without a thread the first text lists them, as it always could.
        return;
    }
    // However the application object goes, the look-up has ended by then.
    qAddPostRoutine(EndFontWarmUp);
}

void EndFontWarmUp() {
    if (WarmUp().joinable())
        WarmUp().join();
}

} // namespace platform::display
