// A map from object addresses to numbers in one flat table, for the archives' object counts:
// a design of a hundred thousand articles numbers every object it writes or reads, and a
// node per entry (allocated, rehashed, freed one by one) cost more than the reading itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class PointerIndex {
public:
    // The number stored for key, or null.
    const uint32_t* Find(const void* key) const {
        if (m_count == 0)
            return nullptr;
        for (size_t i = Home(key);; i = (i + 1) & m_mask) {
            const Slot& s = m_slots[i];
            if (s.key == key)
                return &s.value;
            if (!s.key)
                return nullptr;
        }
    }

    // Sets key's number (key is never null), adding the key when it is new.
    void Set(const void* key, uint32_t value) {
        if ((m_count + 1) * 2 > m_slots.size())
            Grow();
        size_t i = Home(key);
        while (m_slots[i].key && m_slots[i].key != key)
            i = (i + 1) & m_mask;
        if (!m_slots[i].key)
            ++m_count;
        m_slots[i] = {key, value};
    }

    // Removes key when present. The entries after it in its run move back into the gap, so a
    // search never stops early at a hole and no removed marks pile up.
    bool Erase(const void* key) {
        if (m_count == 0)
            return false;
        size_t i = Home(key);
        while (m_slots[i].key != key) {
            if (!m_slots[i].key)
                return false;
            i = (i + 1) & m_mask;
        }
        for (size_t j = (i + 1) & m_mask; m_slots[j].key; j = (j + 1) & m_mask) {
            const size_t home = Home(m_slots[j].key);
            // Entry j may fill the hole at i unless its home lies cyclically in (i, j].
            const bool stays = i <= j ? (home > i && home <= j) : (home > i || home <= j);
            if (!stays) {
                m_slots[i] = m_slots[j];
                i = j;
            }
        }
        m_slots[i] = {};
        --m_count;
        return true;
    }

    size_t Size() const { return m_count; }

    void Clear() {
        m_slots.clear();
        m_slots.shrink_to_fit();
        m_mask = 0;
        m_count = 0;
    }

private:
    struct Slot {
        const void* key = nullptr;
        uint32_t value = 0;
    };

    size_t Home(const void* key) const {
        // Objects are aligned: the low bits say nothing. Objects made one after the other (as a
        // design is read or written) lie close together and keep close in the table, so a
        // lookup finds its slot in the cache; the higher bits folded in spread objects that sit
        // at the same offset in many blocks.
        const uint64_t k = uint64_t(reinterpret_cast<uintptr_t>(key));
        return size_t((k >> 4) ^ (k >> 16) ^ (k >> 32)) & m_mask;
    }

    void Grow() {
        std::vector<Slot> old;
        old.swap(m_slots);
        m_slots.assign(old.empty() ? 64 : old.size() * 2, Slot{});
        m_mask = m_slots.size() - 1;
        m_count = 0;
        for (const Slot& s : old)
            if (s.key)
                Set(s.key, s.value);
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_count = 0;
};

} // namespace platform
