/*
 * Runs a private Xvfb server with openbox on it, sends it keyboard and mouse input through XTest,
 * and reads back its windows and pixels. Start gets the server's display number from a pipe, opens
 * one Xlib connection, checks for XTest, then starts openbox and waits until it owns the screen's
 * manager selection; Stop undoes this with the manager first and the server last. Each input call
 * sends a fake event and then XSync, so the server has taken it before the caller goes on. Window
 * queries walk the window tree through Collect, and the Wait methods poll it every 50 ms until a
 * deadline, calling the settle hook on success. Screen pipes xwd's output into ParseXwd, and
 * Picture reads a window's pixels with XGetImage.
 */
#include "kelvane/tests/desktop/x_desktop.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace desktop {

namespace {

// Forks and gives the parent the child's pid, or -1 when fork fails. The child adds env through
// putenv, sends stdout and stderr to /dev/null, and closes every descriptor from 3 to 1023 except
// keepFd, so it holds none of the test's pipes open. It then execs, and exits with 127 when exec
// fails.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            int keepFd = -1) {
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    for (const std::string& e : env)
        ::putenv(const_cast<char*>(e.c_str()));
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 1);
    ::dup2(null, 2);
    for (int fd = 3; fd < 1024; ++fd)
        if (fd != keepFd)
            ::close(fd);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

// Sends SIGTERM and checks waitpid up to 100 times, 20 ms apart (about 2 s), then kills with
// SIGKILL and waits. Setting pid to -1 makes any later call return at once, as when the
// destructor's Stop follows KillServer.
void EndProcess(pid_t& pid) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return;
        }
        std::this_thread::sleep_for(20ms);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

// Splits PATH on ':' and skips empty entries. It returns true for the first directory holding an
// executable program, and false when PATH is unset.
bool OnPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

// Prefers _NET_WM_NAME as UTF-8, up to 1024 longs (4096 bytes). Otherwise it falls back to WM_NAME
// through XFetchName, decoded as local 8-bit, and gives an empty title when neither is set.
QString TitleOf(Display* d, Window w) {
    const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, netName, 0, 1024, False, utf8, &type, &format, &n, &after,
                           &data) == Success &&
        data && n) {
        QString t = QString::fromUtf8(reinterpret_cast<char*>(data), int(n));
        XFree(data);
        return t;
    }
    if (data)
        XFree(data);
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        QString t = QString::fromLocal8Bit(name);
        XFree(name);
        return t;
    }
    return QString();
}

// Client windows carry WM_STATE once the manager took them.
bool IsClient(Display* d, Window w) {
    // Only the property's presence matters, so two longs are asked for; a type of None means the
    // window has no WM_STATE.
    const Atom wmState = XInternAtom(d, "WM_STATE", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    const bool has = XGetWindowProperty(d, w, wmState, 0, 2, False, AnyPropertyType, &type, &format,
                                        &n, &after, &data) == Success &&
                     type != None;
    if (data)
        XFree(data);
    return has;
}

// Returns only the instance part (res_name); the class part is freed unused. Without a class hint
// the result is empty.
std::string ClassOf(Display* d, Window w) {
    XClassHint hint{};
    if (!XGetClassHint(d, w, &hint))
        return std::string();
    std::string name = hint.res_name ? hint.res_name : "";
    XFree(hint.res_name);
    XFree(hint.res_class);
    return name;
}

// XQueryTree lists children bottom first, so out keeps stacking order. At the root, viewable
// override-redirect windows larger than 1x1 become overlays, placed by their own attributes
// because their parent is the root. Windows with WM_STATE are clients. Anything else, such as a
// manager's frame, is searched recursively, which finds the client inside the frame.
void Collect(Display* d, Window w, std::vector<ShownWindow>& out) {
    Window root, parent, *children = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &parent, &children, &n))
        return;
    for (unsigned i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(d, children[i], &a) || a.map_state != IsViewable)
            continue;
        if (w == DefaultRootWindow(d) && a.override_redirect && a.width > 1 && a.height > 1) {
            ShownWindow s;
            s.id = children[i];
            s.title = TitleOf(d, children[i]);
            s.rect = QRect(a.x, a.y, a.width, a.height);
            s.overlay = true;
            s.wmClass = ClassOf(d, children[i]);
            out.push_back(s);
        } else if (IsClient(d, children[i])) {
            ShownWindow s;
            s.id = children[i];
            s.title = TitleOf(d, children[i]);
            int x = 0, y = 0;
            Window child;
            // A reparented client's own x and y are relative to its frame, so its origin is
            // translated to root coordinates.
            XTranslateCoordinates(d, children[i], root, 0, 0, &x, &y, &child);
            s.rect = QRect(x, y, a.width, a.height);
            s.wmClass = ClassOf(d, children[i]);
            Window over = None;
            s.transient = XGetTransientForHint(d, children[i], &over) && over != None;
            out.push_back(s);
        } else {
            Collect(d, children[i], out);
        }
    }
    if (children)
        XFree(children);
}

// Windows come and go while the tree is read: a window gone by the time it is asked about is
// no failure of the test.
int IgnoreXError(Display*, XErrorEvent*) {
    // Start installs this handler for the whole process, so a failed request on any call here is
    // dropped too, not only during tree reads; callers see just that call's return value.
    return 0;
}

// Reads four bytes as a big-endian number: 00 00 01 00 gives 256.
uint32_t Big32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// A 24- or 32-bit TrueColor dump as xwd writes it.
QImage ParseXwd(const std::string& bytes) {
    // The xwd header is big-endian 32-bit words: size (0), width (4), height (5), byte order (7),
    // bits per pixel (11), bytes per line (12), color count (19). Colour entries of 12 bytes
    // follow the header, so with headerSize 112 and 256 colours the pixels start at 112 + 3072 =
    // 3184. Short input, any depth but 32 bits, or too few bytes for every row gives a null image.
    if (bytes.size() < 100)
        return QImage();
    const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
    auto field = [&](int i) { return Big32(h + 4 * i); };
    const uint32_t headerSize = field(0), width = field(4), height = field(5);
    const uint32_t byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12);
    const uint32_t ncolors = field(19);
    const size_t start = size_t(headerSize) + size_t(ncolors) * 12;
    if (bitsPerPixel != 32 || start + size_t(bytesPerLine) * height > bytes.size())
        return QImage();
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (uint32_t y = 0; y < height; ++y) {
        const auto* row = h + start + size_t(y) * bytesPerLine;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = row + 4 * x;
            // A byte order of 0 means the least significant byte comes first. The channels are
            // then taken at fixed shifts: bytes 33 22 11 00 give v = 0x00112233, which is red
            // 0x11, green 0x22 and blue 0x33.
            const uint32_t v = byteOrder == 0 ? uint32_t(p[0]) | uint32_t(p[1]) << 8 |
                                                    uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                                              : Big32(p);
            out[x] = qRgb(int(v >> 16) & 0xFF, int(v >> 8) & 0xFF, int(v) & 0xFF);
        }
    }
    return image;
}

// XStringToKeysym takes names, not characters, so the listed single punctuation characters are
// mapped to their keysym names first. Letters and digits are their own names, and longer names
// such as "Return" pass through as they are. An unknown name gives NoSymbol.
KeySym SymOf(const std::string& name) {
    if (name.size() == 1) {
        static const struct {
            char c;
            const char* sym;
        } kPunctuation[] = {{'/', "slash"},      {'.', "period"},     {'-', "minus"},
                            {'_', "underscore"}, {' ', "space"},      {':', "colon"},
                            {',', "comma"},      {'~', "asciitilde"}, {'\\', "backslash"}};
        for (const auto& p : kPunctuation)
            if (p.c == name[0])
                return XStringToKeysym(p.sym);
    }
    return XStringToKeysym(name.c_str());
}

} // namespace

XDesktop::~XDesktop() {
    Stop();
}

bool XDesktop::Start(int width, int height) {
    // Each of the three tools is needed: Xvfb for the server, openbox for the manager and xwd for
    // Screen.
    if (!OnPath("Xvfb") || !OnPath("openbox") || !OnPath("xwd")) {
        m_why = "Xvfb, openbox or xwd is not installed";
        return false;
    }
    // 1280 by 1024 gives "1280x1024x24".
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    std::string number;
    // A server started beside another may lose the display it picked and end at once: the
    // next one picks again.
    for (int attempt = 0; attempt < 3 && number.empty(); ++attempt) {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        // The server says which display it took once it listens: no race for a number.
        m_server = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen,
                          "-nolisten", "tcp", "-noreset"},
                         {}, fds[1]);
        ::close(fds[1]);
        // Each character may wait up to 20 s. Reading stops at the newline, at EOF or on a read
        // error. A server that dies closes the pipe's last write end, because the parent closed
        // its own copy above, so number stays empty and that server is reaped before the next
        // attempt.
        pollfd p{fds[0], POLLIN, 0};
        while (::poll(&p, 1, 20000) > 0) {
            char c;
            if (::read(fds[0], &c, 1) != 1 || c == '\n')
                break;
            number += c;
        }
        ::close(fds[0]);
        if (number.empty())
            EndProcess(m_server);
    }
    if (number.empty()) {
        m_why = "Xvfb did not come up";
        return false;
    }
    m_name = ":" + number;
    // Once the server is up, a failure below leaves it running until Stop or the destructor ends
    // it.
    XSetErrorHandler(IgnoreXError);
    m_display = XOpenDisplay(m_name.c_str());
    if (!m_display) {
        m_why = "cannot open " + m_name;
        return false;
    }
    int event, error, major, minor;
    if (!XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        m_why = "no XTest on " + m_name;
        return false;
    }
    // openbox learns which display to use from DISPLAY alone.
    m_manager = Spawn({"openbox"}, {"DISPLAY=" + m_name});
    // The manager is up once it owns the screen's manager selection.
    const Atom wmSelection = XInternAtom(m_display, "WM_S0", False);
    // WM_S0 is the manager selection of screen 0. The wait is up to 500 checks 20 ms apart, about
    // 10 s.
    for (int i = 0; i < 500; ++i) {
        if (XGetSelectionOwner(m_display, wmSelection) != None)
            return true;
        std::this_thread::sleep_for(20ms);
    }
    m_why = "openbox did not take the screen";
    return false;
}

// The manager ends first, while the server it works on still runs. The connection is closed before
// the server ends, so Xlib does not lose it under an open display.
void XDesktop::Stop() {
    EndProcess(m_manager);
    if (m_display) {
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
    EndProcess(m_server);
}

// Sends SIGKILL at once, with no SIGTERM grace. The manager keeps running and keeps its pid, so a
// later Stop still ends it.
void XDesktop::KillServer() {
    if (m_display) {
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
    if (m_server > 0) {
        ::kill(m_server, SIGKILL);
        ::waitpid(m_server, nullptr, 0);
        m_server = -1;
    }
}

void XDesktop::Key(const std::string& combo, std::chrono::milliseconds delay) {
    if (!m_display)
        return;
    std::vector<KeyCode> held;
    std::string rest = combo;
    // Splits off "mod+" prefixes while rest has a '+' that is not its first character and rest is
    // longer than one character. "ctrl+a" holds Control_L and leaves "a"; "+" and "ctrl++" end
    // with rest "+". Names other than ctrl, alt and shift are used as keysym names as they stand.
    for (;;) {
        const size_t plus = rest.find('+');
        if (plus == std::string::npos || plus == 0 || rest.size() == 1)
            break;
        const std::string mod = rest.substr(0, plus);
        rest = rest.substr(plus + 1);
        const char* sym = mod == "ctrl"    ? "Control_L"
                          : mod == "alt"   ? "Alt_L"
                          : mod == "shift" ? "Shift_L"
                                           : mod.c_str();
        held.push_back(XKeysymToKeycode(m_display, XStringToKeysym(sym)));
    }
    const KeySym sym = SymOf(rest);
    const KeyCode code = XKeysymToKeycode(m_display, sym);
    // A character on the shifted level of its key needs shift.
    if (XkbKeycodeToKeysym(m_display, code, 0, 0) != sym &&
        XkbKeycodeToKeysym(m_display, code, 0, 1) == sym)
        held.push_back(XKeysymToKeycode(m_display, XStringToKeysym("Shift_L")));
    // XSync makes the server take each event before the pause, so every press and release reaches
    // the program as its own step. Held keys are pressed in order and released in reverse.
    auto send = [&](KeyCode c, bool down) {
        XTestFakeKeyEvent(m_display, c, down, CurrentTime);
        XSync(m_display, False);
        std::this_thread::sleep_for(delay);
    };
    for (KeyCode c : held)
        send(c, true);
    send(code, true);
    send(code, false);
    for (auto it = held.rbegin(); it != held.rend(); ++it)
        send(*it, false);
}

// A '+' character goes through Key unsplit, because its '+' stands first.
void XDesktop::Type(const std::string& text) {
    for (char c : text)
        Key(std::string(1, c), 5ms);
}

void XDesktop::MoveTo(int x, int y) {
    if (!m_display)
        return;
    // Screen -1 tells XTest to use the current screen. The 30 ms pause gives the program time to
    // see the move before the next step.
    XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
    XSync(m_display, False);
    std::this_thread::sleep_for(30ms);
}

void XDesktop::Click(int x, int y, int button) {
    if (!m_display)
        return;
    // The pointer moves first, so the press lands at (x, y). Press and release each have a 30 ms
    // pause after them.
    MoveTo(x, y);
    XTestFakeButtonEvent(m_display, unsigned(button), True, CurrentTime);
    XSync(m_display, False);
    std::this_thread::sleep_for(30ms);
    XTestFakeButtonEvent(m_display, unsigned(button), False, CurrentTime);
    XSync(m_display, False);
    std::this_thread::sleep_for(30ms);
}

// No pause here or in MoveNow: a drag's caller sets its own pace.
void XDesktop::Button(int button, bool down) {
    if (!m_display)
        return;
    XTestFakeButtonEvent(m_display, unsigned(button), down ? True : False, CurrentTime);
    XSync(m_display, False);
}

void XDesktop::MoveNow(int x, int y) {
    if (!m_display)
        return;
    XTestFakeMotionEvent(m_display, -1, x, y, CurrentTime);
    XSync(m_display, False);
}

// Empty when no display is open.
std::vector<ShownWindow> XDesktop::Windows() const {
    std::vector<ShownWindow> out;
    if (m_display)
        Collect(m_display, DefaultRootWindow(m_display), out);
    return out;
}

// Scans from the top of the stacking order, so the topmost match wins. The do-while scans at least
// once even with a zero bound.
bool XDesktop::WaitForWindow(const QString& part, ShownWindow* found,
                             std::chrono::milliseconds bound) const {
    const auto end = std::chrono::steady_clock::now() + bound;
    do {
        const std::vector<ShownWindow> shown = Windows();
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (it->title.contains(part)) {
                if (found)
                    *found = *it;
                Settle();
                return true;
            }
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

bool XDesktop::WaitUntilGone(const QString& part, std::chrono::milliseconds bound) const {
    const auto end = std::chrono::steady_clock::now() + bound;
    do {
        if (!HasWindow(part))
            return true;
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

// Matching by id means a later window with the same title, such as a message box, does not count.
bool XDesktop::WaitUntilGone(const ShownWindow& window, std::chrono::milliseconds bound) const {
    const auto end = std::chrono::steady_clock::now() + bound;
    auto shown = [this, &window] {
        for (const ShownWindow& w : Windows())
            if (w.id == window.id)
                return true;
        return false;
    };
    do {
        if (!shown())
            return true;
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

namespace {

// Reads one WINDOW from the root's _NET_ACTIVE_WINDOW; gives None when the manager has not set it.
Window ActiveWindow(Display* display) {
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    Window w = None;
    if (XGetWindowProperty(display, DefaultRootWindow(display), active, 0, 1, False, XA_WINDOW,
                           &type, &format, &n, &after, &data) == Success &&
        data && n == 1)
        w = *reinterpret_cast<Window*>(data);
    if (data)
        XFree(data);
    return w;
}

// Whether the X server sends key presses to the window (to it or one of its own windows): the
// manager may name a window active a moment before the focus reaches it.
bool HoldsFocus(Display* display, Window top) {
    // Walks from the focus window up through its parents. It returns true on reaching top, and
    // false when focus is None or PointerRoot, when a query fails, or once the walk reaches a
    // child of the root. Since top is a client inside its frame, the walk meets it before the
    // frame.
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    for (Window w = focus; w != None && w != PointerRoot;) {
        if (w == top)
            return true;
        Window root = None, parent = None, *children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, w, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        if (parent == root)
            return false;
        w = parent;
    }
    return false;
}

} // namespace

QString XDesktop::ActiveTitle() const {
    if (!m_display)
        return QString();
    const Window w = ActiveWindow(m_display);
    return w == None ? QString() : TitleOf(m_display, w);
}

// Success needs three things at once: a window the manager names active, a title containing part,
// and keyboard focus in that window.
bool XDesktop::WaitUntilActive(const QString& part, std::chrono::milliseconds bound) const {
    const auto end = std::chrono::steady_clock::now() + bound;
    do {
        const Window w = m_display ? ActiveWindow(m_display) : None;
        if (w != None && TitleOf(m_display, w).contains(part) && HoldsFocus(m_display, w)) {
            Settle();
            return true;
        }
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

bool XDesktop::WaitUntilActive(const ShownWindow& window, std::chrono::milliseconds bound) const {
    const auto end = std::chrono::steady_clock::now() + bound;
    do {
        const Window w = m_display ? ActiveWindow(m_display) : None;
        if (w != None && w == window.id && HoldsFocus(m_display, w)) {
            Settle();
            return true;
        }
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < end);
    return false;
}

bool XDesktop::HasWindow(const QString& part) const {
    for (const ShownWindow& w : Windows())
        if (w.title.contains(part))
            return true;
    return false;
}

// A window without WM_NORMAL_HINTS counts as resizable. It is fixed only when it gives both min
// and max size and they match in both dimensions: 400x300 and 400x300 is fixed, while 400x300 and
// 800x300 is not.
bool XDesktop::Resizable(const ShownWindow& window) const {
    if (!m_display)
        return false;
    XSizeHints hints{};
    long supplied = 0;
    if (!XGetWMNormalHints(m_display, window.id, &hints, &supplied))
        return true;
    const bool bounded = (hints.flags & PMinSize) && (hints.flags & PMaxSize);
    return !bounded || hints.min_width != hints.max_width || hints.min_height != hints.max_height;
}

void XDesktop::CloseWithManager(const ShownWindow& window) {
    if (!m_display)
        return;
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window.id;
    e.xclient.message_type = XInternAtom(m_display, "_NET_CLOSE_WINDOW", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = CurrentTime;
    e.xclient.data.l[1] = 2; // a pager or the person, not the application
    // Sent to the root with these masks, so the manager, which redirects the root's substructure,
    // receives it.
    XSendEvent(m_display, DefaultRootWindow(m_display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &e);
    XSync(m_display, False);
}

std::vector<std::string> XDesktop::ClipboardTypes(std::chrono::milliseconds bound) const {
    std::vector<std::string> types;
    if (!m_display)
        return types;
    Display* d = m_display;
    const Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    const Atom targets = XInternAtom(d, "TARGETS", False);
    const Atom into = XInternAtom(d, "KELVANE_TEST_TARGETS", False);
    // The owner answers a request with a window to put the answer on.
    const Window asker = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    XConvertSelection(d, clipboard, targets, into, asker, CurrentTime);
    XFlush(d);
    XEvent e{};
    bool answered = false;
    const auto end = std::chrono::steady_clock::now() + bound;
    // Checks without blocking every 20 ms until the bound. A property of None in the answer means
    // there was no owner or it refused.
    while (!(answered = XCheckTypedWindowEvent(d, asker, SelectionNotify, &e)) &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(20ms);
    if (answered && e.xselection.property != None) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        // Reads up to 4096 atoms and deletes the property as it reads. Format-32 data comes as an
        // array of longs, which here are atoms, and each is named through XGetAtomName.
        if (XGetWindowProperty(d, asker, into, 0, 4096, True, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success &&
            data && format == 32) {
            const auto* atoms = reinterpret_cast<const Atom*>(data);
            for (unsigned long i = 0; i < count; ++i)
                if (char* name = XGetAtomName(d, atoms[i])) {
                    types.emplace_back(name);
                    XFree(name);
                }
        }
        if (data)
            XFree(data);
    }
    XDestroyWindow(d, asker);
    XFlush(d);
    return types;
}

QImage XDesktop::Screen() const {
    // Runs xwd through the shell and reads all its output in 64 KiB chunks. Empty or unusable
    // output gives a null image.
    const std::string command = "xwd -root -silent -display " + m_name;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return QImage();
    std::string bytes;
    char buffer[1 << 16];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        bytes.append(buffer, n);
    ::pclose(pipe);
    return ParseXwd(bytes);
}

QImage XDesktop::Picture(const ShownWindow& window) const {
    if (!m_display || window.rect.isEmpty())
        return QImage();
    // Reads the client window from its own origin at its recorded size. A window gone meanwhile
    // makes XGetImage fail quietly, because errors are ignored, and gives a null image.
    XImage* x = XGetImage(m_display, window.id, 0, 0, unsigned(window.rect.width()),
                          unsigned(window.rect.height()), AllPlanes, ZPixmap);
    if (!x)
        return QImage();
    QImage image(window.rect.width(), window.rect.height(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int xx = 0; xx < image.width(); ++xx) {
            const unsigned long v = XGetPixel(x, xx, y);
            image.setPixel(xx, y, qRgb(int(v >> 16) & 0xFF, int(v >> 8) & 0xFF, int(v) & 0xFF));
        }
    XDestroyImage(x);
    return image;
}

// Compares RGB values and ignores alpha. Different sizes or null pictures give 0. For example,
// 9,900 equal pixels in 100x100 give 0.99.
double SameFraction(const QImage& a, const QImage& b) {
    if (a.size() != b.size() || a.isNull())
        return 0;
    long same = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            same += (a.pixel(x, y) & 0xFFFFFF) == (b.pixel(x, y) & 0xFFFFFF);
    return double(same) / (double(a.width()) * a.height());
}

// A null picture counts as black. The test is strict: a 100x100 picture needs 9,501 black pixels,
// not 9,500.
bool MostlyBlack(const QImage& image) {
    if (image.isNull())
        return true;
    long black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            black += (image.pixel(x, y) & 0xFFFFFF) == 0;
    return black > long(0.95 * double(image.width()) * image.height());
}

double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The name in brackets may hold blanks: the fields after it are counted from there.
    const size_t close = text.rfind(')');
    if (close == std::string::npos)
        return -1;
    // Skipping ") " makes the first field read field 3, the state. Fields 14 and 15 are user and
    // system time in clock ticks: 150 and 50 at 100 ticks per second give 2.0 s.
    std::istringstream fields(text.substr(close + 2));
    std::string f;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14)
            utime = std::stoull(f);
        if (i == 15)
            stime = std::stoull(f);
    }
    return double(utime + stime) / double(::sysconf(_SC_CLK_TCK));
}

} // namespace desktop
