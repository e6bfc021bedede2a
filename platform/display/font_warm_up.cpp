#include "platform/display/font_warm_up.h"

#include "platform/graphics/raster_text.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QString>
#include <QStringList>

#include <cwchar>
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
    // The fonts the first windows set text in: the application's (labels, menus, dialogs) and
    // the face the program's own records name most (the rulers). Their match among the
    // installed fonts, and the fonts that stand in for missing characters, are kept for the
    // whole process; each thread still opens the font itself. Passed as text, so the thread
    // shares no font with this one. Mapping the program's faces (in ToQFont) is done here, as
    // the thread reads the map.
    LOGFONTW named{};
    named.lfHeight = 12;
    std::wcscpy(named.lfFaceName, L"Arial");
    const QStringList fonts = {QApplication::font().toString(),
                               platform::detail::ToQFont(&named).toString()};
    try {
        // Qt lists the fonts once for the whole process, under a lock of its own.
        WarmUp() = std::thread([fonts] {
            QFontDatabase::families();
            for (const QString& description : fonts) {
                QFont font;
                if (font.fromString(description))
                    QFontMetrics(font).horizontalAdvance(QStringLiteral("0123456789%"));
            }
        });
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
