// Drawing a row of siblings in order while asking ahead for what the next ones will read: the
// nodes of a long row, their items and the items' data were made one by one and lie far apart
// in memory, and each first read of one waits for it (see CTree::ReadAheadForDraw).
#pragma once

#include "pivora/tree.h"
#include "platform/core/read_ahead.h"

#include <cstddef>

class CRowReadAhead {
public:
    // The row from `first` on, the node drawn first.
    explicit CRowReadAhead(CTree* first)
        : m_next(first ? first->GetRsibling() : nullptr),
          m_after(m_next ? m_next->GetRsibling() : nullptr) {}

    // Called before each node of the row is drawn, in order: asks for the node three on, the
    // item of the one two on and the item's data of the next.
    void Step() {
        CTree* third = m_after ? m_after->GetRsibling() : nullptr;
        platform::ReadAhead(third, kNodeBytes);
        if (m_after)
            m_after->ReadAheadForDraw(1);
        if (m_next)
            m_next->ReadAheadForDraw(2);
        m_next = m_after;
        m_after = third;
    }

    // The same stages over a row already in an array: before row[i] is drawn.
    template <class Row> static void Step(const Row& row, size_t i, size_t end) {
        if (i + 3 < end)
            platform::ReadAhead(row[i + 3], kNodeBytes);
        if (i + 2 < end)
            row[i + 2]->ReadAheadForDraw(1);
        if (i + 1 < end)
            row[i + 1]->ReadAheadForDraw(2);
    }

    // The same stages for a row drawn from its back: before row[i] is drawn.
    template <class Row> static void StepBack(const Row& row, size_t i) {
        if (i >= 3)
            platform::ReadAhead(row[i - 3], kNodeBytes);
        if (i >= 2)
            row[i - 2]->ReadAheadForDraw(1);
        if (i >= 1)
            row[i - 1]->ReadAheadForDraw(2);
    }

private:
    // A node's own size is not known here: its first lines hold what drawing reads.
    static constexpr size_t kNodeBytes = 192;
    CTree* m_next;
    CTree* m_after;
};
