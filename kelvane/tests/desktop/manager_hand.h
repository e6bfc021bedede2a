// What a person does with the window manager's own controls (maximise, restore, move and
// size a window; press, drag and release the mouse), and what the manager tells of a window.
#pragma once

#include "kelvane/tests/desktop/x_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <functional>
#include <thread>

namespace desktop {

// Through a connection of its own to the test's display.
class ManagerHand {
public:
    explicit ManagerHand(const std::string& display) : m_d(XOpenDisplay(display.c_str())) {}
    ~ManagerHand() {
        if (m_d)
            XCloseDisplay(m_d);
    }
    ManagerHand(const ManagerHand&) = delete;
    ManagerHand& operator=(const ManagerHand&) = delete;

    bool Maximised(const ShownWindow& w) const {
        const ::Atom state = Named("_NET_WM_STATE");
        Atom type;
        int format;
        unsigned long n = 0, after;
        unsigned char* data = nullptr;
        int found = 0;
        if (XGetWindowProperty(m_d, w.id, state, 0, 64, False, XA_ATOM, &type, &format, &n, &after,
                               &data) == Success &&
            data) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            for (unsigned long i = 0; i < n; ++i)
                found += atoms[i] == Named("_NET_WM_STATE_MAXIMIZED_VERT") ||
                         atoms[i] == Named("_NET_WM_STATE_MAXIMIZED_HORZ");
        }
        if (data)
            XFree(data);
        return found == 2;
    }

    // The manager's Maximise and Restore, as a pager or its window menu asks for them.
    void Maximise(const ShownWindow& w, bool on) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w.id;
        e.xclient.message_type = Named("_NET_WM_STATE");
        e.xclient.format = 32;
        e.xclient.data.l[0] = on ? 1 : 0; // add, remove
        e.xclient.data.l[1] = long(Named("_NET_WM_STATE_MAXIMIZED_VERT"));
        e.xclient.data.l[2] = long(Named("_NET_WM_STATE_MAXIMIZED_HORZ"));
        e.xclient.data.l[3] = 2; // a pager or the person, not the application
        Send(e);
    }

    // The manager moves and sizes the window (its client area) on its own.
    void MoveResize(const ShownWindow& w, const QRect& to) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w.id;
        e.xclient.message_type = Named("_NET_MOVERESIZE_WINDOW");
        e.xclient.format = 32;
        // North-west gravity, x, y, width and height given, from a pager.
        e.xclient.data.l[0] = 1 | 0xF00 | (2 << 12);
        e.xclient.data.l[1] = to.x();
        e.xclient.data.l[2] = to.y();
        e.xclient.data.l[3] = to.width();
        e.xclient.data.l[4] = to.height();
        Send(e);
    }

    // The mouse's buttons held and let go, and the wheel turned (4 up, 5 down).
    void Press(int x, int y, int button = 1) {
        Move(x, y);
        XTestFakeButtonEvent(m_d, unsigned(button), True, CurrentTime);
        Flush();
    }
    void Release(int button = 1) {
        XTestFakeButtonEvent(m_d, unsigned(button), False, CurrentTime);
        Flush();
    }
    void Move(int x, int y) {
        XTestFakeMotionEvent(m_d, -1, x, y, CurrentTime);
        Flush();
    }
    // A drag in steps, as a hand moves; settle (the program catching up) after the press and
    // before the release.
    void Drag(QPoint from, QPoint to, const std::function<void()>& settle = {}, int steps = 12) {
        Press(from.x(), from.y());
        if (settle)
            settle();
        for (int i = 1; i <= steps; ++i)
            Move(from.x() + (to.x() - from.x()) * i / steps,
                 from.y() + (to.y() - from.y()) * i / steps);
        if (settle)
            settle();
        Release();
    }
    void DoubleClick(int x, int y) {
        for (int i = 0; i < 2; ++i) {
            Press(x, y);
            Release();
        }
    }
    void Wheel(int x, int y, int button) {
        Press(x, y, button);
        Release(button);
    }

private:
    ::Atom Named(const char* name) const { return XInternAtom(m_d, name, False); }
    void Send(XEvent& e) {
        XSendEvent(m_d, DefaultRootWindow(m_d), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &e);
        Flush();
    }
    void Flush() {
        XSync(m_d, False);
        std::this_thread::sleep_for(20ms);
    }

    _XDisplay* m_d;
};

} // namespace desktop
