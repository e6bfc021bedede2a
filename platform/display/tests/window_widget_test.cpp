/*
 * Tests the Qt widget that stands for a model window, from both sides. Qt input events sent to the
 * widget must reach the window procedure as the matching messages with their arguments. Model
 * calls such as InvalidateRect, ShowWindow, DestroyWindow and activation must show on the widget.
 * Band and BandProc record a drag and draw its XOR rectangle through GetDC, FillProc paints a
 * whole client area in one colour, and Shot takes pictures in one format so they compare. Received
 * yields the logged messages of the listed kinds in order, each with its window, message and
 * arguments.
 */
#include "platform/display/window_widget.h"

#include "display_fixture.h"
#include "platform/graphics/surface.h"
#include "platform/windowing/icon.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPixmap>
#include <QTest>
#include <QWheelEvent>

namespace {

// The rubber band of a drag: an XOR rectangle drawn on a client context, as the views do.
struct Band {
    HWND hwnd = nullptr;
    // anchor is the press point and last the corner drawn most recently, both in client
    // coordinates taken from lParam.
    POINT anchor{0, 0}, last{0, 0};
    // True while a rectangle is on screen, so the next move or the release XORs it off first.
    bool shown = false;
    // Every point received, in order, for the test to check counts and positions.
    std::vector<POINT> downs, moves, ups;
} g_band;

// Draws the outline with an XOR pen and a hollow brush, so drawing the same rectangle twice
// restores the pixels; the old pen and brush are selected back before the pen is deleted.
void DrawBand(HWND h) {
    HDC dc = GetDC(h);
    SetROP2(dc, R2_XORPEN);
    // Light grey, so each pixel the outline crosses becomes its colour XOR 0xC0C0C0, which the
    // test checks.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0xC0, 0xC0, 0xC0));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    // Rectangle leaves out the right and bottom edges, so the outline spans anchor.x to last.x - 1
    // and anchor.y to last.y - 1.
    Rectangle(dc, g_band.anchor.x, g_band.anchor.y, g_band.last.x, g_band.last.y);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    ReleaseDC(h, dc);
}

LRESULT BandProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // Only meaningful for the mouse messages; every other message goes to DefWindowProcW
    // untouched.
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    switch (msg) {
    case WM_LBUTTONDOWN:
        g_band.downs.push_back(p);
        // Capture marks a drag in progress; moves without it are ignored below.
        SetCapture(h);
        g_band.anchor = g_band.last = p;
        return 0;
    case WM_MOUSEMOVE:
        if (GetCapture() != h)
            return 0;
        g_band.moves.push_back(p);
        // The previous band is erased before the new one is drawn, otherwise the old outline would
        // stay XORed on the window.
        if (g_band.shown)
            DrawBand(h);
        g_band.last = p;
        DrawBand(h);
        g_band.shown = true;
        return 0;
    case WM_LBUTTONUP:
        g_band.ups.push_back(p);
        // The release erases the last band, so the window returns exactly to its look before the
        // drag.
        if (g_band.shown)
            DrawBand(h);
        g_band.shown = false;
        ReleaseCapture();
        return 0;
    default:
        return DefWindowProcW(h, msg, wp, lp);
    }
}

// RGB32 gives every picture the same format, so pictures compare pixel by pixel and with ==.
QImage Shot(QWidget* w) {
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

using WindowWidgetTest = DisplayTest;

TEST_F(WindowWidgetTest, DragDeliversButtonsAndMovesAndItsBandIsAnExactXor) {
    HWND frame = MakeWindow(300, 200);
    HWND view = CreateWindowExW(0, kRecordingClass, L"", WS_CHILD | WS_VISIBLE, 20, 10, 240, 160,
                                frame, nullptr, nullptr, nullptr);
    m_windows.push_back(view);
    // The view's messages go to the band's procedure.
    platform::SetWindowHook(view, nullptr, [](void*, HWND h, UINT m, WPARAM w, LPARAM l) {
        return m == WM_PAINT || m == WM_ERASEBKGND
                   ? CallWindowProcW(platform::GetClassProc(h), h, m, w, l)
                   : BandProc(h, m, w, l);
    });
    // Resets the global record, which otherwise keeps points from an earlier test.
    g_band = Band{};
    Pump();
    QWidget* w = Widget(view);
    ASSERT_NE(w, nullptr);
    // The child's widget sits at the child's place in its parent, 20,10 and 240 by 160.
    EXPECT_EQ(w->geometry(), QRect(20, 10, 240, 160));
    const QImage before = Shot(w);

    Mouse(w, QEvent::MouseButtonPress, {30, 40}, Qt::LeftButton, Qt::LeftButton);
    for (QPoint p : {QPoint(60, 70), QPoint(120, 90), QPoint(150, 130)})
        Mouse(w, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton);
    Pump();
    const QImage during = Shot(w);
    // Columns 30 to 149 and rows 40 to 129 give a 120 by 90 outline: 2 * 120 + 2 * 90 pixels, less
    // the 4 corners counted twice, is 416 changed pixels.
    int changed = 0;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x) {
            QRgb a = before.pixel(x, y) & 0xFFFFFF, b = during.pixel(x, y) & 0xFFFFFF;
            if (a == b)
                continue;
            ++changed;
            // ASSERT stops at the first wrong pixel instead of reporting thousands.
            ASSERT_EQ(b, a ^ 0xC0C0C0u) << "at " << x << "," << y;
        }
    // The band from (30,40) to (150,130) without its last row and column.
    EXPECT_EQ(changed, 2 * (120 + 90) - 4);

    Mouse(w, QEvent::MouseButtonRelease, {150, 130}, Qt::LeftButton, Qt::NoButton);
    Pump();
    EXPECT_EQ(Shot(w), before);
    ASSERT_EQ(g_band.downs.size(), 1u);
    EXPECT_EQ(g_band.downs[0].x, 30);
    EXPECT_EQ(g_band.downs[0].y, 40);
    // Three moves are recorded: the press draws nothing, and each move under capture adds one
    // point.
    ASSERT_EQ(g_band.moves.size(), 3u);
    EXPECT_EQ(g_band.moves[2].x, 150);
    EXPECT_EQ(g_band.moves[2].y, 130);
    ASSERT_EQ(g_band.ups.size(), 1u);
    // BandProc released the capture on the button-up.
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowWidgetTest, ResizeGivesWmSizeAndABufferOfTheNewSize) {
    HWND h = MakeWindow(200, 100);
    QWidget* w = Widget(h);
    ASSERT_NE(w, nullptr);
    // The resize starts on the Qt side and must reach the model as a WM_SIZE and as a window
    // surface of the new size.
    w->resize(320, 240);
    Pump();
    auto sizes = Received({WM_SIZE});
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(LOWORD(DWORD(sizes.back().lp)), 320);
    EXPECT_EQ(HIWORD(DWORD(sizes.back().lp)), 240);
    platform::Surface* buffer = platform::GetWindowSurface(h);
    EXPECT_EQ(buffer->Width(), 320);
    EXPECT_EQ(buffer->Height(), 240);
    // The newly exposed part shows what the window painted there.
    COLORREF c = buffer->Pixel(300, 200);
    // COLORREF keeps red in its low byte, so the channels are taken apart and rebuilt as a QRgb;
    // alpha is masked off on both sides.
    EXPECT_EQ(Shot(w).pixel(300, 200) & 0xFFFFFF,
              qRgb(GetRValue(c), GetGValue(c), GetBValue(c)) & 0xFFFFFFu);
}

// A window that paints its whole client area in one colour, as a dialog's background is.
COLORREF g_fill = RGB(0xF0, 0xF0, 0xF0);

// Fills the whole client rectangle rather than only ps.rcPaint, so every paint with one colour
// gives the same picture.
LRESULT FillProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != WM_PAINT)
        return DefWindowProcW(h, msg, wp, lp);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT client;
    GetClientRect(h, &client);
    HBRUSH brush = CreateSolidBrush(g_fill);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    EndPaint(h, &ps);
    return 0;
}

TEST_F(WindowWidgetTest, AWindowPaintedAgainInTheColourItShowsIsNotPaintedAgain) {
    // The static registers the class once, so repeated runs in one process do not register it
    // again.
    static const bool registered = [] {
        WNDCLASSW cls{};
        cls.lpfnWndProc = FillProc;
        cls.lpszClassName = L"FillTestWindow";
        return RegisterClassW(&cls) != FALSE;
    }();
    ASSERT_TRUE(registered);
    // Reset because an earlier run of this test leaves the second colour in the global.
    g_fill = RGB(0xF0, 0xF0, 0xF0);
    HWND h = CreateWindowExW(0, L"FillTestWindow", L"fill", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40,
                             30, 200, 100, nullptr, nullptr, nullptr, nullptr);
    m_windows.push_back(h);
    Pump();
    QWidget* w = Widget(h);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    Pump();
    // Counting starts only after the first paint has been shown.
    PaintCounter counter(w);
    // The model paints again in the colour it already shows; the widget must get no paint event
    // for it.
    InvalidateRect(h, nullptr, TRUE);
    Pump();
    EXPECT_EQ(counter.paints, 0);
    // Another colour is a change to show; a picture taken of the window meanwhile does not
    // count as what it shows.
    g_fill = RGB(0x20, 0x40, 0x80);
    InvalidateRect(h, nullptr, TRUE);
    // UpdateWindow paints the model at once, so the grab below sees the new colour before any
    // pump.
    UpdateWindow(h);
    EXPECT_EQ(Shot(w).pixel(100, 50) & 0xFFFFFFu, qRgb(0x20, 0x40, 0x80) & 0xFFFFFFu);
    // Reset after the grab, whose painting does not count; the pump must then give exactly one
    // paint for the change.
    counter.paints = 0;
    Pump();
    EXPECT_EQ(counter.paints, 1);
}

TEST_F(WindowWidgetTest, MouseButtonsWheelAndDoubleClickArriveWithTheirArguments) {
    HWND h = MakeWindow(200, 100);
    QWidget* w = Widget(h);
    // The release reports NoButton as held because no button stays down after it.
    Mouse(w, QEvent::MouseButtonPress, {5, 6}, Qt::RightButton, Qt::RightButton);
    Mouse(w, QEvent::MouseButtonRelease, {5, 6}, Qt::RightButton, Qt::NoButton);
    Mouse(w, QEvent::MouseButtonDblClick, {7, 8}, Qt::LeftButton, Qt::LeftButton);
    // One wheel notch backwards with Control held, given in QWheelEvent's order: position, global
    // position, pixel delta, angle delta, buttons, modifiers, phase, inverted.
    QWheelEvent wheel(QPointF(10, 11), w->mapToGlobal(QPointF(10, 11)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
    Pump();
    // Filtered to these four kinds, so moves or other messages the events cause are not counted.
    auto got = Received({WM_RBUTTONDOWN, WM_RBUTTONUP, WM_LBUTTONDBLCLK, WM_MOUSEWHEEL});
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].msg, WM_RBUTTONDOWN);
    EXPECT_EQ(got[0].wp, WPARAM(MK_RBUTTON));
    EXPECT_EQ(got[0].lp, MAKELPARAM(5, 6));
    EXPECT_EQ(got[1].msg, WM_RBUTTONUP);
    EXPECT_EQ(got[2].msg, WM_LBUTTONDBLCLK);
    EXPECT_EQ(got[2].lp, MAKELPARAM(7, 8));
    EXPECT_EQ(got[3].msg, WM_MOUSEWHEEL);
    // The wheel delta is signed in the high word, so it is read back through short as -120.
    EXPECT_EQ(short(HIWORD(DWORD(got[3].wp))), -120);
    EXPECT_EQ(LOWORD(DWORD(got[3].wp)), MK_CONTROL);
    // The wheel's point is in screen coordinates of the model.
    EXPECT_EQ(got[3].lp, MAKELPARAM(50, 41));
}

TEST_F(WindowWidgetTest, KeysBecomeVirtualKeysAndCharacters) {
    HWND h = MakeWindow(200, 100);
    QWidget* w = Widget(h);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, QStringLiteral("A"));
    QApplication::sendEvent(w, &a);
    // Key state is set as the event is sent, before any pump: both Shift and A read as down, with
    // the high bit making the value negative.
    EXPECT_TRUE(GetKeyState(VK_SHIFT) < 0);
    EXPECT_TRUE(GetKeyState('A') < 0);
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
    // "\x7f" is the text for Delete, yet no WM_CHAR may follow it: only four messages arrive, the
    // last being Delete's key-down.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(w, &del);
    Pump();
    auto got = Received({WM_KEYDOWN, WM_KEYUP, WM_CHAR});
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].msg, WM_KEYDOWN);
    EXPECT_EQ(got[0].wp, WPARAM('A'));
    // The character comes right after its key-down and before the key-up.
    EXPECT_EQ(got[1].msg, WM_CHAR);
    EXPECT_EQ(got[1].wp, WPARAM(L'A'));
    EXPECT_EQ(got[2].msg, WM_KEYUP);
    EXPECT_EQ(got[3].msg, WM_KEYDOWN);
    EXPECT_EQ(got[3].wp, WPARAM(VK_DELETE));
    EXPECT_FALSE(GetKeyState('A') < 0);
    // Delete was pressed but never released, so its key state is cleared by hand for the tests
    // after this one.
    platform::SetKeyDown(VK_DELETE, false);
}

TEST_F(WindowWidgetTest, ActivatingAnotherWindowTellsBothModelWindows) {
    HWND a = MakeWindow(120, 80), b = MakeWindow(120, 80);
    QWidget *wa = Widget(a), *wb = Widget(b);
    ASSERT_TRUE(wa && wb);
    wa->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(wa));
    Pump();
    EXPECT_EQ(GetActiveWindow(), a);
    // Clears the log so only the switch from a to b is counted.
    Log().clear();
    wb->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(wb));
    Pump();
    EXPECT_EQ(GetActiveWindow(), b);
    auto seen = Received({WM_ACTIVATE});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].hwnd, a);
    // a learns it lost activation to b, then b learns it gained it from a; lParam names the other
    // window each time.
    EXPECT_EQ(LOWORD(DWORD(seen[0].wp)), WA_INACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(seen[0].lp), b);
    EXPECT_EQ(seen[1].hwnd, b);
    EXPECT_EQ(LOWORD(DWORD(seen[1].wp)), WA_ACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(seen[1].lp), a);
}

TEST_F(WindowWidgetTest, ClosingAsksTheModelWhichDecides) {
    HWND h = MakeWindow(200, 100);
    QWidget* w = Widget(h);
    // Qt's close is refused, and the request goes to the model as a WM_CLOSE.
    EXPECT_FALSE(w->close()); // the widget stays until the model destroys the window
    EXPECT_TRUE(IsWindow(h));
    Pump();
    ASSERT_EQ(Received({WM_CLOSE}).size(), 1u);
    EXPECT_FALSE(IsWindow(h)); // the default handling destroyed it
}

TEST_F(WindowWidgetTest, AWindowDestroyedWithInputStillQueuedCrashesNothing) {
    HWND h = MakeWindow(200, 100);
    QWidget* w = Widget(h);
    Mouse(w, QEvent::MouseButtonPress, {5, 6}, Qt::LeftButton, Qt::LeftButton);
    // The window goes while its widget still exists and then gets a release and a repaint request.
    DestroyWindow(h);
    Mouse(w, QEvent::MouseButtonRelease, {5, 6}, Qt::LeftButton, Qt::NoButton);
    w->update();
    Pump();
    // Not even the press sent before the destruction reaches the log, since it was still queued
    // when the window went.
    EXPECT_TRUE(Received({WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
    // The destroyed handle no longer maps to a widget.
    EXPECT_EQ(Widget(h), nullptr);
}

TEST_F(WindowWidgetTest, TheMinimisedStateGoesBothWaysBetweenModelAndWidget) {
    HWND h = MakeWindow(200, 100);
    QWidget* w = Widget(h);
    // Shown normally first, so the minimise changes the state of a visible window.
    ShowWindow(h, SW_SHOWNORMAL);
    ShowWindow(h, SW_MINIMIZE);
    Pump();
    EXPECT_TRUE(w->isMinimized());
    // A minimised window still counts as visible for Qt.
    EXPECT_TRUE(w->isVisible());
    ShowWindow(h, SW_RESTORE);
    Pump();
    EXPECT_FALSE(w->isMinimized());
    // The person minimises the window, then brings it back.
    w->setWindowState(w->windowState() | Qt::WindowMinimized);
    Pump();
    // IsIconic reads the model's state, which the widget's change reached during the pump.
    EXPECT_TRUE(IsIconic(h));
    w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    Pump();
    EXPECT_FALSE(IsIconic(h));
    EXPECT_FALSE(w->isMinimized());
}

} // namespace
