#include "maltrec/import/import_memory.h"

#include "platform/system/clock.h"
#include "platform/system/system_memory.h"

#include <algorithm>
#include <limits>

ULONGLONG FnImportMemoryReserve(ULONGLONG totalBytes) {
    return std::max(kImportReserveFloor, totalBytes / 100 * kImportReservePercent);
}

ULONGLONG FnImportMemoryRoom() {
    const std::optional<platform::SystemMemory> m = platform::QuerySystemMemory();
    if (!m)
        return std::numeric_limits<ULONGLONG>::max();
    const ULONGLONG reserve = FnImportMemoryReserve(m->totalBytes);
    return m->availableBytes > reserve ? m->availableBytes - reserve : 0;
}

bool FnImportMemoryAllows(ULONGLONG moreBytes) {
    const ULONGLONG room = FnImportMemoryRoom();
    return moreBytes == 0 ? room > 0 : moreBytes <= room;
}

bool CImportMemoryWatch::Enough() {
    const ULONGLONG now = platform::GetClock().NowMs();
    if (m_bAsked && now - m_nAskedAt < kImportMemoryCheckMs)
        return m_bEnough;
    m_bAsked = true;
    m_nAskedAt = now;
    m_bEnough = FnImportMemoryAllows();
    return m_bEnough;
}
