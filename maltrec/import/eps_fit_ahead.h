// CEpsFitAhead: fits the paths a large EPS run makes on kept helper threads while the run goes
// on making more, so that their fits cost little time beyond the run's own. The run numbers its
// paths and publishes how many are made; the helpers take them in batches, and each fit touches
// its own path alone. While the run lets the program in (a paint, a cancel check) the helpers are
// held between paths.
#pragma once

#include "platform/system/helper_threads.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>

class CEpsFitAhead {
public:
    // Fits path i; it marks what it fitted itself and throws nothing.
    using FitFunction = std::function<void(size_t i)>;
    // Paths a helper takes at a time: neighbours made together share cache lines.
    static constexpr size_t kBatch = 256;

    CEpsFitAhead() = default;
    // Ends the helpers as Abandon does.
    ~CEpsFitAhead();
    CEpsFitAhead(const CEpsFitAhead&) = delete;
    CEpsFitAhead& operator=(const CEpsFitAhead&) = delete;

    // Starts the helpers; false when none can be had (a run of them is under way, or the
    // process has one processor).
    bool Start(FitFunction fit);
    bool Running() const { return m_run != nullptr; }
    // Paths below count are made: from here on only their fit touches them, until Finish or
    // Abandon (or while held).
    void Publish(size_t count);
    // Holds the helpers between paths until Resume.
    void Hold();
    void Resume();
    // Fits the paths published and not yet taken (the caller helps) and ends the helpers.
    void Finish();
    // Ends the helpers after the path each is on; what they did not take stays unfitted.
    void Abandon() noexcept;

private:
    void Work();
    void End() noexcept;

    FitFunction m_fit;
    std::unique_ptr<platform::HelperRun> m_run;
    // The run's own: what it published last, told to the helpers a batch at a time, and what
    // it told them last. Apart from what the helpers write, so that the run reads its own line.
    alignas(64) size_t m_nMade = 0;
    size_t m_nTold = 0;
    alignas(64) std::mutex m_mutex;
    std::condition_variable m_wake, m_idle;
    size_t m_nPublished = 0;
    size_t m_nTaken = 0;
    int m_nWaiting = 0;
    int m_nBusy = 0;
    bool m_bEnding = false;
    std::atomic<bool> m_bHold{false};
    std::atomic<bool> m_bAbandon{false};
};

// Holds the helpers of a CEpsFitAhead for its life, when asked to.
class CEpsFitHold {
public:
    CEpsFitHold(CEpsFitAhead& fits, bool hold) : m_pFits(hold ? &fits : nullptr) {
        if (m_pFits)
            m_pFits->Hold();
    }
    ~CEpsFitHold() {
        if (m_pFits)
            m_pFits->Resume();
    }
    CEpsFitHold(const CEpsFitHold&) = delete;
    CEpsFitHold& operator=(const CEpsFitHold&) = delete;

private:
    CEpsFitAhead* m_pFits;
};
