// The last two answers of a lookup and what they were for. A design's paths often alternate
// between two styles (a filled shape, then an outline), and one remembered answer missed on
// every article then, sending each to the hash table.
#pragma once

template <class Key, class Value> class RecentTwo {
public:
    // The answer kept for `key`, null when neither entry holds it.
    Value* Find(const Key& key) {
        if (m_value[0] && m_key[0] == key) {
            m_newer = 0;
            return m_value[0];
        }
        if (m_value[1] && m_key[1] == key) {
            m_newer = 1;
            return m_value[1];
        }
        return nullptr;
    }
    // Keeps `value` for `key` in place of the entry used less lately.
    void Keep(const Key& key, Value* value) {
        const int slot = m_value[0] && m_value[1] ? 1 - m_newer : (m_value[0] ? 1 : 0);
        m_key[slot] = key;
        m_value[slot] = value;
        m_newer = slot;
    }

private:
    Key m_key[2]{};
    Value* m_value[2] = {nullptr, nullptr};
    int m_newer = 0;
};
