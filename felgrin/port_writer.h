// How an output reaches the port: collected into blocks, and every block written under the one
// retry policy of every transport. A cutter that takes nothing for a whole write time-out, or
// whose connection is gone, gets the operator asked at once; errors that may pass are retried
// up to the retry limit. The waits are cut into slices with the driver's wait run between them,
// so a Cancel is seen promptly. The writer asks nobody itself: the driver, which talks to the
// person, does it through the hooks.
#pragma once

#include "felgrin/cutter_port.h"
#include "platform/core/types.h"

#include <functional>
#include <string>

// The retry limit of a device write outside the first command of an output.
constexpr int CUTTER_WRITE_RETRIES = 50;

// An output is written in blocks: when this much has been collected, or when the first byte
// collected is this old, so that a slow cutter starts at once.
constexpr size_t CUTTER_OUTPUT_BLOCK_BYTES = 32768;
constexpr ULONGLONG CUTTER_OUTPUT_HOLD_MS = 50;

class CPortWriter {
public:
    // What the writer needs of the driver.
    struct SHooks {
        // Dispatches messages; false once the cut is cancelled.
        std::function<bool()> keepWaiting;
        // Asks the operator whether to try the port again (true) or give up.
        std::function<bool(const CCutterPort&)> askRetry;
        // The operator gave up: the cut is cancelled.
        std::function<void()> cancel;
        // Tells what the port found (a write lost for good).
        std::function<void()> tellNotices;
    };

    explicit CPortWriter(SHooks hooks) : m_hooks(std::move(hooks)) {}

    // The bytes the port took: all of them, or fewer when the cut was cancelled, the operator
    // gave up or the port lost them. Nothing is written to a closed port or a cancelled cut.
    DWORD Write(CCutterPort* port, const BYTE* data, DWORD length, bool cancelled);

    // Adds to the block being collected; true when it is due to be written.
    bool Collect(const BYTE* data, DWORD length);
    // The collected block, which is then empty.
    std::string TakeBlock();

    // The next write asks at its first failure (an output start, an extents request).
    void AskAtFirstFailure() { m_nRetries = 1; }
    // The next write pushes what it wrote to its medium.
    void FlushAfterWrite() { m_bFlushAfterWrite = 1; }
    // How long one write may wait for the cutter to take a byte.
    void SetTimeout(DWORD ms) { m_nTimeoutMs = ms; }
    DWORD Timeout() const { return m_nTimeoutMs; }

private:
    // Whether to ask the operator after a failed try, counting it.
    bool DueToAsk(int result, DWORD wait);
    void Reset();

    // The failures of the write going on: in a row, errors that are no time-out, and how long
    // the cutter has taken nothing.
    struct SFailures {
        int inRow = 0;
        int errors = 0;
        DWORD stalledMs = 0;
    };

    SHooks m_hooks;
    int m_nRetries = CUTTER_WRITE_RETRIES;
    int m_bFlushAfterWrite = 0;
    DWORD m_nTimeoutMs = 10000;
    SFailures m_failures;
    // The bytes of the output not yet written, and when the first of them came.
    std::string m_strPending;
    ULONGLONG m_tPendingSince = 0;
};
