/*
 * Sets up an open serial terminal through termios and drives its modem lines through ioctls. A
 * test can swap in function-local statics that stand in for the modem-line ioctls and see every
 * requested set-up. ApplySerialSettings starts from raw mode and applies each field. It gathers
 * every refusal into one comma-separated list while still applying the rest, then reads the state
 * back.
 */
#include "platform/system/serial_port.h"

#include <cerrno>
#include <cstring>
#include <sys/ioctl.h>
#include <termios.h>

namespace platform {
namespace {

SerialSettingsObserver& Observer() {
    static SerialSettingsObserver observer;
    return observer;
}

// Only the listed rates are accepted; any other, such as 14400, returns false and leaves `speed`
// untouched.
bool SpeedOf(int baud, speed_t& speed) {
    static const struct {
        int baud;
        speed_t speed;
    } table[] = {{300, B300},     {600, B600},       {1200, B1200},     {2400, B2400},
                 {4800, B4800},   {9600, B9600},     {19200, B19200},   {38400, B38400},
                 {57600, B57600}, {115200, B115200}, {230400, B230400}, {460800, B460800}};
    for (const auto& row : table) {
        if (row.baud == baud) {
            speed = row.speed;
            return true;
        }
    }
    return false;
}

ModemLineAccess& Access() {
    static ModemLineAccess access;
    return access;
}

bool ChangeModemLines(int fd, int bits, bool raise) {
    if (Access().change)
        return Access().change(fd, bits, raise);
    return ::ioctl(fd, raise ? TIOCMBIS : TIOCMBIC, &bits) == 0;
}

void Add(std::string& list, const std::string& what) {
    if (!list.empty())
        list += ", ";
    list += what;
}

} // namespace

bool ClaimSerialLine(int fd) {
    return ::ioctl(fd, TIOCEXCL) == 0;
}

bool SetModemLines(int fd, bool dtr, bool rts) {
    // Each line lands in exactly one mask. For dtr=true, rts=false, raise is DTR and drop is RTS.
    // Both calls are tried even when the first fails.
    int raise = (dtr ? TIOCM_DTR : 0) | (rts ? TIOCM_RTS : 0);
    int drop = (dtr ? 0 : TIOCM_DTR) | (rts ? 0 : TIOCM_RTS);
    bool ok = true;
    if (raise && !ChangeModemLines(fd, raise, true))
        ok = false;
    if (drop && !ChangeModemLines(fd, drop, false))
        ok = false;
    return ok;
}

bool GetModemLines(int fd, int* bits) {
    if (Access().read)
        return Access().read(fd, bits);
    return ::ioctl(fd, TIOCMGET, bits) == 0;
}

void SetModemLineAccess(ModemLineAccess access) {
    Access() = std::move(access);
}

void PurgeSerialLine(int fd) {
    ::tcflush(fd, TCIOFLUSH);
}

bool CanReadSerialState(int fd) {
    termios t = {};
    return fd >= 0 && ::tcgetattr(fd, &t) == 0;
}

void SetSerialSettingsObserver(SerialSettingsObserver observer) {
    Observer() = std::move(observer);
}

bool ApplySerialSettings(int fd, const SerialSettings& s, std::string* refused) {
    if (Observer())
        Observer()(s);
    std::string bad;
    termios t = {};
    if (::tcgetattr(fd, &t) != 0) {
        if (refused)
            *refused = std::string("cannot read the line state: ") + std::strerror(errno);
        return false;
    }
    ::cfmakeraw(&t);
    // When the rate is refused, the line keeps the speed it already had; this B9600 is never
    // applied.
    speed_t speed = B9600;
    if (!SpeedOf(s.baudRate, speed))
        Add(bad, "baud rate " + std::to_string(s.baudRate));
    else {
        ::cfsetispeed(&t, speed);
        ::cfsetospeed(&t, speed);
    }
    // Clears size, parity, stop bits and RTS/CTS first so each is set below only from the request.
    // CLOCAL ignores the modem status lines and CREAD enables the receiver.
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= CREAD | CLOCAL;
    switch (s.dataBits) {
    case 5:
        t.c_cflag |= CS5;
        break;
    case 6:
        t.c_cflag |= CS6;
        break;
    case 7:
        t.c_cflag |= CS7;
        break;
    case 8:
        t.c_cflag |= CS8;
        break;
    // An unknown size is reported but still leaves a valid 8-bit frame.
    default:
        t.c_cflag |= CS8;
        Add(bad, "data bits " + std::to_string(s.dataBits));
    }
    // Parity 1 is odd (PARENB|PARODD) and 2 is even (PARENB alone). Other values leave parity off
    // and are reported. Input parity checking follows only for odd or even.
    if (s.parity == 1)
        t.c_cflag |= PARENB | PARODD;
    else if (s.parity == 2)
        t.c_cflag |= PARENB;
    else if (s.parity != 0)
        Add(bad, "parity " + std::to_string(s.parity));
    if (s.parity == 1 || s.parity == 2)
        t.c_iflag |= INPCK;
    if (s.stopBits == 2)
        t.c_cflag |= CSTOPB;
    else if (s.stopBits != 0)
        Add(bad, "stop bits " + std::to_string(s.stopBits));
    if (s.rtsCts)
        t.c_cflag |= CRTSCTS;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (s.xonXoff) {
        t.c_iflag |= IXON | IXOFF;
        t.c_cc[VSTART] = s.xonChar;
        t.c_cc[VSTOP] = s.xoffChar;
    }
    // With VMIN and VTIME both 0, read returns at once with whatever has arrived, possibly
    // nothing.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &t) != 0)
        Add(bad, std::string("line settings: ") + std::strerror(errno));
    else {
        // tcsetattr succeeds when any part was taken: read back what matters to the cutter.
        termios back = {};
        // Only size, parity, stop bits and output speed are compared; if the read-back fails,
        // nothing is checked.
        if (::tcgetattr(fd, &back) == 0) {
            if ((back.c_cflag & CSIZE) != (t.c_cflag & CSIZE))
                Add(bad, "data bits " + std::to_string(s.dataBits));
            if ((back.c_cflag & (PARENB | PARODD)) != (t.c_cflag & (PARENB | PARODD)))
                Add(bad, "parity " + std::to_string(s.parity));
            if ((back.c_cflag & CSTOPB) != (t.c_cflag & CSTOPB))
                Add(bad, "stop bits");
            if (::cfgetospeed(&back) != ::cfgetospeed(&t))
                Add(bad, "baud rate " + std::to_string(s.baudRate));
        }
    }
    if (s.dtrDsr && !ChangeModemLines(fd, TIOCM_DTR, true))
        Add(bad, std::string("DTR/DSR handshake: ") + std::strerror(errno));
    // On success `refused` receives an empty string, so callers need not clear it first.
    if (refused)
        *refused = bad;
    return bad.empty();
}

} // namespace platform
