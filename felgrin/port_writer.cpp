#include "felgrin/port_writer.h"

#include "platform/system/clock.h"

namespace {

// Other write errors (not a time-out) are retried at most this many times in a row before the
// operator is asked, so a vanished device cannot spin the program forever.
constexpr int kOtherErrorLimit = 50;

// The longest a write waits for the device without pumping messages.
constexpr DWORD kWriteWaitSliceMs = 250;

} // namespace

void CPortWriter::Reset() {
    m_nRetries = CUTTER_WRITE_RETRIES;
    m_bFlushAfterWrite = 0;
}

bool CPortWriter::DueToAsk(int result, DWORD wait) {
    if (result == PORT_WRITE_TIMEOUT) {
        m_failures.stalledMs += wait;
        return m_failures.stalledMs >= m_nTimeoutMs;
    }
    if (result == PORT_WRITE_GONE)
        return true;
    // A device error is not a time-out, but it is bounded too, or a pulled cable would keep
    // the program busy for ever.
    return ++m_failures.errors >= kOtherErrorLimit || ++m_failures.inRow >= m_nRetries;
}

DWORD CPortWriter::Write(CCutterPort* port, const BYTE* data, DWORD length, bool cancelled) {
    if (cancelled || !port || !port->IsOpen()) {
        Reset();
        return 0;
    }
    m_hooks.keepWaiting();
    DWORD written = 0;
    m_failures = SFailures();
    while (written < length) {
        DWORD wait = m_nTimeoutMs < kWriteWaitSliceMs ? m_nTimeoutMs : kWriteWaitSliceMs;
        int n = port->Write(data + written, length - written, wait);
        if (n > 0) {
            written += DWORD(n);
            m_failures = SFailures();
            if (!m_hooks.keepWaiting())
                break;
            continue;
        }
        if (n == PORT_WRITE_LOST) {
            m_hooks.tellNotices();
            break;
        }
        bool ask = DueToAsk(n, wait);
        if (port->IsCharacterDevice() && n < 0)
            port->PurgeReceive();
        if (ask) {
            if (!m_hooks.askRetry(*port)) {
                m_hooks.cancel();
                if (port->IsCharacterDevice())
                    port->PurgeTransmit();
                break;
            }
            m_failures = SFailures();
        }
        if (!m_hooks.keepWaiting())
            break;
    }
    if (m_bFlushAfterWrite)
        port->Flush();
    Reset();
    return written;
}

bool CPortWriter::Collect(const BYTE* data, DWORD length) {
    ULONGLONG now = GetTickCount64();
    if (m_strPending.empty())
        m_tPendingSince = now;
    m_strPending.append(reinterpret_cast<const char*>(data), length);
    return m_strPending.size() >= CUTTER_OUTPUT_BLOCK_BYTES ||
           now - m_tPendingSince >= CUTTER_OUTPUT_HOLD_MS;
}

std::string CPortWriter::TakeBlock() {
    std::string block;
    if (m_strPending.empty())
        return block;
    block.swap(m_strPending);
    // The next block reuses the room this one took.
    m_strPending.reserve(block.capacity());
    return block;
}
