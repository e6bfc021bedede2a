/*
 * Reads device capabilities of the screen that shows the main window: its width in millimetres and
 * pixels, whether a given width reaches it, and its colour depth. Each query opens a display
 * context on that monitor's device and deletes it after, falling back to the main window's client
 * context when none can be made.
 */
#include "pivora/screen.h"

#include "pivora/jox_client_dc.h"
#include "platform/framework/wnd.h"
#include "platform/windowing/system_metrics.h"

namespace {

// Asks the display context of the main window's monitor, else the main window's own.
template <class F> auto WithScreenDC(F ask) {
    CWnd* main = AfxGetMainWnd();
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    HMONITOR monitor = MonitorFromWindow(main ? main->m_hWnd : nullptr, MONITOR_DEFAULTTONEAREST);
    if (monitor && GetMonitorInfoW(monitor, &info)) {
        if (HDC dc = CreateDCW(info.szDevice, info.szDevice, nullptr, nullptr)) {
            auto result = ask(dc);
            DeleteDC(dc);
            return result;
        }
    }
    CJoxClientDC dc(main, eClientDocument);
    return ask(dc.m_hDC);
}

} // namespace

void ScreenWidths(long& widthMm, long& widthPixels) {
    auto both = WithScreenDC([](HDC dc) {
        return std::pair<long, long>(GetDeviceCaps(dc, HORZSIZE), GetDeviceCaps(dc, HORZRES));
    });
    widthMm = both.first;
    widthPixels = both.second;
}

bool IsScreenLowRes(long width) {
    // True when the given width is at least the screen's pixel width, e.g. 1024 on a 1024-pixel
    // screen.
    return width >= WithScreenDC([](HDC dc) { return long(GetDeviceCaps(dc, HORZRES)); });
}

int ScreenColours() {
    // Bits per pixel times planes, e.g. 32 and 1 give 32.
    return WithScreenDC(
        [](HDC dc) { return GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES); });
}
