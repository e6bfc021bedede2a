// Whether an import still fits in what the system can give without swapping. A reader that keeps
// a file's drawing in memory asks before it reads and as it grows, and stops with
// kImportNeedsMemory, so a file too big for the machine is refused instead of making it swap.
// When the system does not tell its figures nothing is refused.
#pragma once

#include "maltrec/import_result.h"
#include "platform/core/types.h"

// What an import leaves free for the rest of the desktop and for the program's own work after
// it (the undo records, the first paint): a floor for small machines, a share of the total on
// large ones, where the kernel's estimate of what it can give is coarser.
constexpr ULONGLONG kImportReserveFloor = ULONGLONG(256) << 20;
constexpr ULONGLONG kImportReservePercent = 5;
// The figures are read at most this often while an import runs.
constexpr ULONGLONG kImportMemoryCheckMs = 100;

// The larger of the floor and the share of totalBytes.
ULONGLONG FnImportMemoryReserve(ULONGLONG totalBytes);
// Bytes an import may still take and leave the reserve free; all when the figures are unknown.
ULONGLONG FnImportMemoryRoom();
// True when moreBytes still fit (0: whether the reserve is still free).
bool FnImportMemoryAllows(ULONGLONG moreBytes = 0);

// Asks FnImportMemoryAllows at most every kImportMemoryCheckMs of the program's clock, so a
// reader's loop can ask often; the first question is always answered afresh.
class CImportMemoryWatch {
public:
    bool Enough();

private:
    bool m_bAsked = false;
    bool m_bEnough = true;
    ULONGLONG m_nAskedAt = 0;
};
