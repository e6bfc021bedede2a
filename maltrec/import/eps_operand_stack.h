// CEpsOperandStack: the numbers waiting for an operator. No operator takes more than six, so
// only the newest matter: past its room the oldest goes as each new one comes, in a ring that
// never allocates.
#pragma once

#include <cstddef>

template <size_t Room> class CEpsOperandStack {
    static_assert(Room > 0 && (Room & (Room - 1)) == 0, "the room is a power of two");

public:
    void Clear() { m_nCount = 0; }
    size_t Size() const { return m_nCount; }
    void Push(float v) {
        m_Values[m_nTop] = v;
        m_nTop = (m_nTop + 1) & (Room - 1);
        if (m_nCount < Room)
            ++m_nCount;
    }
    // The newest, taken off; only while Size() is above 0.
    float Pop() {
        m_nTop = (m_nTop - 1) & (Room - 1);
        --m_nCount;
        return m_Values[m_nTop];
    }

    // The value fromTop places below the newest (0 is the newest); only below Size().
    float& At(size_t fromTop) { return m_Values[(m_nTop - 1 - fromTop) & (Room - 1)]; }

private:
    float m_Values[Room] = {};
    size_t m_nTop = 0;
    size_t m_nCount = 0;
};
