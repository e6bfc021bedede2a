/*
 * Every change goes to the map and, for a word of one or two bytes, to its table slot, removals
 * included as kNone.
 */
#include "maltrec/import/eps_vocabulary.h"

void CEpsVocabulary::Clear() {
    m_Words.clear();
    m_Short.assign(kShortSlots, kNone);
}

void CEpsVocabulary::Set(std::string_view word, int16_t code) {
    if (code == kNone)
        m_Words.erase(word);
    else
        m_Words[word] = code;
    if (word.empty() || word.size() > 2)
        return;
    if (m_Short.empty())
        m_Short.assign(kShortSlots, kNone);
    m_Short[ShortSlot(word)] = code;
}
