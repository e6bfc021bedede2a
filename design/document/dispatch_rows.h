// Lookup in a table of dispatch rows (the design view's commands and messages), each row keyed
// by an id.
#pragma once

#include <cstddef>

// The row of key, or null.
template <class Row, size_t N, class Key>
constexpr const Row* FindRow(const Row (&rows)[N], Key Row::*field, Key key) {
    for (const Row& row : rows)
        if (row.*field == key)
            return &row;
    return nullptr;
}

// A second row for a key would never be reached: the first one found answers.
template <class Row, size_t N, class Key>
constexpr bool EachKeyOnce(const Row (&rows)[N], Key Row::*field) {
    for (size_t i = 0; i < N; ++i)
        for (size_t j = i + 1; j < N; ++j)
            if (rows[i].*field == rows[j].*field)
                return false;
    return true;
}
