// An open device or file that a cutter is written to: a serial or parallel port, a direct
// printer-class device or a plain file. Every read and write waits at most its time-out.
#pragma once

#include "platform/core/types.h"

#include <chrono>
#include <memory>
#include <string>

namespace platform {

class CDevicePort {
public:
    enum class OpenMode {
        Existing, // the path must exist (devices)
        Create,   // created anew, old content dropped (the output file)
    };

    // Null on failure; `error` receives the reason.
    static std::unique_ptr<CDevicePort> Open(const std::string& path, OpenMode mode,
                                             std::string* error = nullptr);
    ~CDevicePort();
    CDevicePort(const CDevicePort&) = delete;
    CDevicePort& operator=(const CDevicePort&) = delete;

    int Fd() const { return m_fd; }
    const std::string& Path() const { return m_path; }
    // A terminal or other character device (serial, parallel), not a plain file.
    bool IsCharDevice() const { return m_charDevice; }
    bool IsTerminal() const { return m_terminal; }

    // Bytes written (> 0), 0 when the device took nothing within the time-out, -1 on an error
    // (LastError() has the errno).
    int Write(const void* data, size_t length, DWORD timeoutMs);
    // The DTR/DSR handshake of a serial line: the terminal layer has no DSR output flow, so
    // writes go in small pieces, each only once the line has sent what it held and DSR is up.
    void HoldOutputOnDsr(bool hold) { m_holdOnDsr = hold; }
    // Bytes read (> 0), 0 when nothing came within the time-out, -1 on an error, -2 when the
    // far side has closed.
    int Read(void* buffer, size_t length, DWORD timeoutMs);
    // Drops what was received and not yet read, or what was written and not yet sent.
    void PurgeReceive();
    void PurgeTransmit();
    // Pushes file data to the disk; terminal output is left to drain on its own, because a
    // cutter that sent XOFF would otherwise block the caller forever.
    void Flush();
    // 0 on success, else the errno of the close.
    int Close();
    int LastError() const { return m_lastError; }

private:
    CDevicePort(int fd, std::string path);
    template <class Try>
    int Transfer(size_t length, DWORD timeoutMs, short ready, short gone, int goneResult,
                 Try&& attempt);
    // -1, with the errno of the call that just failed kept.
    int Failed();
    // Waits until the line has sent what it held and DSR is up: 1, 0 at the deadline, -1 when
    // the modem lines cannot be read.
    int WaitForDsr(std::chrono::steady_clock::time_point deadline);
    bool m_holdOnDsr = false;
    int m_fd;
    std::string m_path;
    bool m_charDevice = false;
    bool m_terminal = false;
    int m_lastError = 0;
};

} // namespace platform
