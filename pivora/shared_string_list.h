// CSharedStringList: a string list that many owners hold and none changes, counted by its
// holders. Half the size of a shared pointer: every article has one.
#pragma once

#include "platform/core/string_array.h"

#include <atomic>
#include <utility>

class CSharedStringList {
public:
    CSharedStringList() = default;
    CSharedStringList(const CSharedStringList& other) : m_p(other.m_p) {
        if (m_p)
            m_p->refs.fetch_add(1, std::memory_order_relaxed);
    }
    CSharedStringList(CSharedStringList&& other) noexcept
        : m_p(std::exchange(other.m_p, nullptr)) {}
    CSharedStringList& operator=(CSharedStringList other) noexcept {
        std::swap(m_p, other.m_p);
        return *this;
    }
    ~CSharedStringList() { reset(); }

    // A new list holding a copy of list.
    static CSharedStringList Of(const CStringArray& list) {
        CSharedStringList made;
        made.m_p = new Block;
        made.m_p->list.Copy(list);
        return made;
    }

    void reset() {
        Block* p = std::exchange(m_p, nullptr);
        if (p && p->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete p;
    }
    explicit operator bool() const { return m_p != nullptr; }
    const CStringArray& operator*() const { return m_p->list; }

private:
    struct Block {
        std::atomic<int> refs{1};
        CStringArray list;
    };
    Block* m_p = nullptr;
};
