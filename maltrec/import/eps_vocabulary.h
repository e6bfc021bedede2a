// CEpsVocabulary: the words an EPS run knows and the code each stands for (an action, or what a
// procedure of the file's own was found to be). Most operators are one or two characters: those
// are found by their bytes in a table beside the map, which every change keeps in step with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

class CEpsVocabulary {
public:
    static constexpr int16_t kNone = INT16_MIN;

    // Knows no word.
    void Clear();
    // The word stands for code from now on; kNone takes it out. The text must outlive the
    // vocabulary's use (the keyword tables, or the file's bytes).
    void Set(std::string_view word, int16_t code);
    // The code of word, or kNone.
    int16_t Find(std::string_view word) const {
        if (!word.empty() && word.size() <= 2)
            return m_Short.empty() ? kNone : m_Short[ShortSlot(word)];
        const auto it = m_Words.find(word);
        return it == m_Words.end() ? kNone : it->second;
    }

private:
    // One byte b: slot b; two bytes: 256 + 256 * first + second.
    static constexpr size_t kShortSlots = 256 + 256 * 256;
    static size_t ShortSlot(std::string_view w) {
        const size_t a = static_cast<unsigned char>(w[0]);
        return w.size() == 1 ? a : 256 + 256 * a + static_cast<unsigned char>(w[1]);
    }

    std::unordered_map<std::string_view, int16_t> m_Words;
    std::vector<int16_t> m_Short;
};
