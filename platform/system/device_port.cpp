#include "platform/system/device_port.h"

#include "platform/system/serial_port.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace platform {

std::unique_ptr<CDevicePort> CDevicePort::Open(const std::string& path, OpenMode mode,
                                               std::string* error) {
    int flags = O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
    if (mode == OpenMode::Create)
        flags |= O_CREAT | O_TRUNC;
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) {
        if (error)
            *error = std::strerror(errno);
        return nullptr;
    }
    // Not shared: a second writer would interleave commands on the cutter.
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    struct stat st = {};
    ::fstat(fd, &st);
    if (S_ISREG(st.st_mode) && ::fcntl(fd, F_SETLK, &lock) < 0) {
        if (error)
            *error = "in use by another program";
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<CDevicePort> port(new CDevicePort(fd, path));
    port->m_charDevice = S_ISCHR(st.st_mode);
    port->m_terminal = ::isatty(fd) == 1;
    return port;
}

CDevicePort::CDevicePort(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}

CDevicePort::~CDevicePort() {
    Close();
}

namespace {

// What one try of a transfer came to when it moved no bytes.
constexpr int kTryAgain = INT32_MIN;

// Under the DTR/DSR handshake: the most written before the line is looked at again (a cutter
// that drops DSR keeps room for a little more), and how often a low DSR is looked at.
constexpr size_t kDsrPieceBytes = 64;
constexpr long long kDsrLookMs = 5;

} // namespace

// The one wait of reads and writes: the try runs until it moves bytes or ends the transfer, and
// between tries the device is polled for `ready` until the time-out. A poll that sees only
// `gone` (a hang-up, an error) gives goneResult.
template <class Try>
int CDevicePort::Transfer(size_t length, DWORD timeoutMs, short ready, short gone, int goneResult,
                          Try&& attempt) {
    if (m_fd < 0) {
        m_lastError = EBADF;
        return -1;
    }
    if (length == 0)
        return 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (int r = attempt(); r != kTryAgain)
            return r;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0)
            return 0;
        pollfd p = {m_fd, ready, 0};
        int r = ::poll(&p, 1, int(left));
        if (r < 0 && errno != EINTR) {
            m_lastError = errno;
            return -1;
        }
        if (r > 0 && (p.revents & gone) && !(p.revents & ready)) {
            if (goneResult == -1)
                m_lastError = EIO;
            return goneResult;
        }
    }
}

int CDevicePort::Failed() {
    m_lastError = errno;
    return -1;
}

int CDevicePort::WaitForDsr(std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        int held = 0;
        if (::ioctl(m_fd, TIOCOUTQ, &held) != 0)
            held = 0; // a line that cannot tell has nothing held that we could wait for
        int lines = 0;
        if (!GetModemLines(m_fd, &lines))
            return Failed();
        if (held == 0 && (lines & TIOCM_DSR))
            return 1;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        if (left <= 0)
            return 0;
        // TIOCMIWAIT has no time-out and sees no drained queue: look again shortly.
        ::poll(nullptr, 0, int(std::min<long long>(left, kDsrLookMs)));
    }
}

int CDevicePort::Write(const void* data, size_t length, DWORD timeoutMs) {
    if (m_holdOnDsr && m_fd >= 0 && length > 0) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        if (int r = WaitForDsr(deadline); r <= 0)
            return r;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        length = std::min(length, kDsrPieceBytes);
        timeoutMs = DWORD(std::max<long long>(left, 1));
    }
    return Transfer(length, timeoutMs, POLLOUT, POLLERR | POLLNVAL | POLLHUP, -1, [&] {
        ssize_t n = ::write(m_fd, data, length);
        if (n > 0)
            return int(n);
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return Failed();
        return kTryAgain;
    });
}

int CDevicePort::Read(void* buffer, size_t length, DWORD timeoutMs) {
    return Transfer(length, timeoutMs, POLLIN, POLLHUP, -2, [&] {
        ssize_t n = ::read(m_fd, buffer, length);
        if (n > 0)
            return int(n);
        if (n < 0 && errno == EIO && m_terminal)
            return -2; // the far end of a terminal has gone
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return Failed();
        // A raw terminal reads 0 bytes when nothing is there; a file at its end does too.
        if (n == 0 && !m_terminal)
            return m_charDevice ? 0 : -2;
        return kTryAgain;
    });
}

void CDevicePort::PurgeReceive() {
    if (m_fd >= 0 && m_terminal)
        ::tcflush(m_fd, TCIFLUSH);
}

void CDevicePort::PurgeTransmit() {
    if (m_fd >= 0 && m_terminal)
        ::tcflush(m_fd, TCOFLUSH);
}

void CDevicePort::Flush() {
    if (m_fd >= 0 && !m_charDevice)
        ::fsync(m_fd);
}

int CDevicePort::Close() {
    if (m_fd < 0)
        return 0;
    int r = ::close(m_fd);
    m_fd = -1;
    m_lastError = r == 0 ? 0 : errno;
    return m_lastError;
}

} // namespace platform
