#include "maltrec/import/eps_fit_ahead.h"

#include "platform/system/helper_threads.h"

#include <algorithm>
#include <utility>

CEpsFitAhead::~CEpsFitAhead() {
    Abandon();
}

bool CEpsFitAhead::Start(FitFunction fit) {
    if (m_run)
        return true;
    const int helpers = platform::HelperRun::MaxTasks();
    if (helpers <= 0)
        return false;
    m_fit = std::move(fit);
    m_nPublished = m_nTaken = m_nMade = m_nTold = 0;
    m_nWaiting = m_nBusy = 0;
    m_bEnding = false;
    m_bHold = false;
    m_bAbandon = false;
    auto run = std::make_unique<platform::HelperRun>(helpers, [this](int) { Work(); });
    if (run->Started() == 0)
        return false;
    m_run = std::move(run);
    return true;
}

void CEpsFitAhead::Publish(size_t count) {
    // The helpers are woken a batch at a time: a lock for every path would cost the run more
    // than the fits save.
    m_nMade = count;
    if (!m_run || count < m_nTold + kBatch)
        return;
    m_nTold = count;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nPublished = count;
    // A helper at work takes the next batch itself when it ends its own: one is woken only
    // when none works or the batches pile up, since each wake costs the run a system call.
    const size_t waiting = m_nPublished - m_nTaken;
    if (m_nWaiting > 0 && (m_nBusy == 0 || waiting >= 2 * kBatch))
        m_wake.notify_one();
}

void CEpsFitAhead::Hold() {
    if (!m_run)
        return;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_bHold = true;
    m_idle.wait(lock, [this] { return m_nBusy == 0; });
}

void CEpsFitAhead::Resume() {
    if (!m_run)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bHold = false;
    m_wake.notify_all();
}

void CEpsFitAhead::Work() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        ++m_nWaiting;
        m_wake.wait(lock, [this] {
            return m_bAbandon ||
                   (!m_bHold && (m_nPublished - m_nTaken >= kBatch ||
                                 (m_bEnding && m_nTaken < m_nPublished))) ||
                   (m_bEnding && m_nTaken >= m_nPublished);
        });
        --m_nWaiting;
        if (m_bAbandon || m_nTaken >= m_nPublished)
            return;
        const size_t from = m_nTaken;
        const size_t to = std::min(m_nPublished, from + kBatch);
        m_nTaken = to;
        ++m_nBusy;
        lock.unlock();
        for (size_t i = from; i < to; ++i) {
            if (m_bHold.load(std::memory_order_acquire)) {
                lock.lock();
                if (--m_nBusy == 0)
                    m_idle.notify_all();
                m_wake.wait(lock, [this] { return !m_bHold || m_bAbandon; });
                ++m_nBusy;
                lock.unlock();
            }
            if (m_bAbandon.load(std::memory_order_relaxed))
                break;
            m_fit(i);
        }
        lock.lock();
        if (--m_nBusy == 0)
            m_idle.notify_all();
    }
}

void CEpsFitAhead::Finish() {
    if (!m_run)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_nPublished = m_nMade;
        m_bEnding = true;
        m_bHold = false;
        m_wake.notify_all();
    }
    Work();
    End();
}

void CEpsFitAhead::Abandon() noexcept {
    if (!m_run)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bAbandon = true;
        m_wake.notify_all();
    }
    End();
}

void CEpsFitAhead::End() noexcept {
    // The helpers return once nothing is left to take; the run waits for them.
    m_run.reset();
    m_fit = nullptr;
}
